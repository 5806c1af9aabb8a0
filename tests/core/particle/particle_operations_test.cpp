// The particle operations run on a small stack machine: each case pushes its arguments as
// literals, runs the operation with the stack discipline and compares what it leaves on
// the stack and in the particle.
#include "core/particle/particle_operations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "tests/support/log_capture.h"

namespace {

using Floats = std::vector<float>;

// A particle of three members (widths 2, 1, 4: 7 floats) and a stack to run on.
class Machine {
 public:
  Machine() {
    stack_.Clear();
    state_.stack = &stack_;
    state_.random = &random_;
    particle_.data = floats_;
    particle_.memberWidths = widths_;
    particle_.memberOffsets = offsets_;
    particle_.memberCount = 3;
    for (int i = 0; i < 7; ++i) floats_[i] = 10.0f + static_cast<float>(i);
  }

  // Pushes a literal of 1 to 4 floats.
  void PushLiteral(const Floats& v) { Run(Literal(v), 0); }
  static TParticleStreamItem Literal(const Floats& v) {
    TParticleStreamItem item;
    switch (v.size()) {
      case 1: item.operation = std::make_shared<FPush<float>>(v[0]); break;
      case 2: item.operation = std::make_shared<FPush<TVec2>>(TVec2(v[0], v[1])); break;
      case 3: item.operation = std::make_shared<FPush<TVec3>>(TVec3(v[0], v[1], v[2])); break;
      default: item.operation = std::make_shared<FPush<TVec4>>(TVec4(v[0], v[1], v[2], v[3])); break;
    }
    return item;
  }
  bool Run(TParticleStreamItem item, int argc) {
    item.argc = static_cast<uint8_t>(argc);
    return RunParticleItem(item, particle_, state_);
  }
  // Pushes the arguments, runs `operation` over them and answers whether it succeeded.
  bool Apply(const std::shared_ptr<TParticleFunction>& operation, const std::vector<Floats>& args) {
    for (const Floats& a : args) PushLiteral(a);
    TParticleStreamItem item;
    item.operation = operation;
    return Run(item, static_cast<int>(args.size()));
  }
  // The top slot's floats.
  Floats Top() const {
    if (state_.depth == 0) return {};
    const int slot = state_.depth - 1;
    return Floats(stack_.data + stack_.offsets[slot], stack_.data + stack_.offsets[slot] + stack_.widths[slot]);
  }

  TParticleStack stack_;
  TParticleEvalState state_;
  TParticleRecord particle_;
  TRandom random_;
  float floats_[7] = {};
  uint8_t widths_[3] = {2, 1, 4};
  int offsets_[4] = {0, 2, 3, 7};
};

void ExpectFloats(const Floats& expected, const Floats& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] == actual[i]) continue;  // also infinities
    EXPECT_NEAR(expected[i], actual[i], 1e-5f) << "component " << i;
  }
}

struct OperationCase {
  const char* name;
  TParticleFunctionCreator create;
  std::vector<Floats> args;
  bool succeeds;
  Floats pushed;  // the top of the stack afterwards; empty for none
  int depth;      // slots in use afterwards
};

TEST(ParticleOperationsTest, OperationsOnLiteralArguments) {
  const OperationCase cases[] = {
      {"add vectors", FAdd::Create, {{1, 2}, {10, 20}}, true, {11, 22}, 1},
      {"sub vectors", FSub::Create, {{1, 2, 3}, {1, 1, 1}}, true, {0, 1, 2}, 1},
      {"mul vector by scalar", FMul::Create, {{1, 2}, {3}}, true, {3, 6}, 1},
      {"mul scalar by vector fails", FMul::Create, {{3}, {1, 2}}, false, {1, 2}, 2},
      {"div vector by scalar", FDiv::Create, {{2, 4}, {2}}, true, {1, 2}, 1},
      {"div by a vector fails", FDiv::Create, {{2, 4}, {2, 2}}, false, {2, 2}, 2},
      {"div by zero is IEEE", FDiv::Create, {{1}, {0}}, true, {INFINITY}, 1},
      {"unm", FUnm::Create, {{1, -2, 3, 0}}, true, {-1, 2, -3, 0}, 1},
      {"unm of two operands fails", FUnm::Create, {{1}, {2}}, false, {2}, 2},
      {"lt true", FLt::Create, {{1}, {2}}, true, {1}, 1},
      {"lt equal", FLt::Create, {{2}, {2}}, true, {0}, 1},
      {"le equal", FLe::Create, {{2}, {2}}, true, {1}, 1},
      {"lt of vectors fails", FLt::Create, {{1, 2}, {2}}, false, {2}, 2},
      {"vec of three scalars", FVec::Create, {{1}, {2}, {3}}, true, {1, 2, 3}, 1},
      {"vec lays arguments end to end", FVec::Create, {{1, 2}, {3}}, true, {1, 2}, 1},
      {"vec of five fails", FVec::Create, {{1}, {2}, {3}, {4}, {5}}, false, {5}, 5},
      {"distance", FDistance::Create, {{0, 0}, {3, 4}}, true, {5}, 1},
      {"alpha of a colour", FAlpha::Create, {{0.1f, 0.2f, 0.3f, 0.9f}, {0.5f}}, true, {0.1f, 0.2f, 0.3f, 0.5f}, 1},
      {"alpha of an rgb colour", FAlpha::Create, {{0.1f, 0.2f, 0.3f}, {0.5f}}, true, {0.1f, 0.2f, 0.3f, 0.5f}, 1},
      {"alpha of a pair fails", FAlpha::Create, {{0.1f, 0.2f}, {0.5f}}, false, {0.5f}, 2},
      {"rotation", F2dRotation::Create, {{0}}, true, {1, 0}, 1},
      {"expire 0 keeps", FExpire::Create, {{0}}, true, {0}, 1},
      {"expire of a vector fails", FExpire::Create, {{1, 1}}, false, {1, 1}, 1},
      {"fade halfway", FFade::Create, {{500}, {0}, {1000}, {1}}, true, {0.5f}, 1},
      {"fade at the end", FFade::Create, {{1000}, {0}, {1000}, {1}}, true, {1}, 1},
      {"fade beyond the end", FFade::Create, {{5000}, {0}, {1000}, {1}}, true, {1}, 1},
      {"fade before the start", FFade::Create, {{-20}, {0}, {1000}, {1}}, true, {0}, 1},
      {"fade of vectors, second segment", FFade::Create, {{150}, {0, 0}, {100}, {10, 20}, {100}, {20, 40}}, true,
       {15, 30}, 1},
      {"fade ignores a trailing duration", FFade::Create, {{150}, {0}, {100}, {10}, {100}}, true, {10}, 1},
      {"fade of one value holds it", FFade::Create, {{3}, {7, 8}}, true, {7, 8}, 1},
      {"range of equal bounds", FRange::Create, {{2, 3}, {2, 3}}, true, {2, 3}, 1},
      {"range of unequal widths fails", FRange::Create, {{2, 3}, {2}}, false, {2}, 2},
      {"pick of one", FPick::Create, {{4, 5, 6}}, true, {4, 5, 6}, 1},
      {"radius needs a scalar", F2dRadius::Create, {{1, 1}}, false, {1, 1}, 1},
      {"radius with a second pair", F2dRadius::Create, {{0}, {5, 5}}, true, {0, 0}, 1},
      {"radius with a second scalar fails", F2dRadius::Create, {{1}, {5}}, false, {5}, 2},
      {"debug pushes nothing", FDebug::Create, {{1}, {2, 3}}, true, {}, 0},
  };
  test_support::LogCapture log;
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Machine m;
    EXPECT_EQ(c.succeeds, m.Apply(c.create(), c.args));
    EXPECT_EQ(c.depth, m.state_.depth);
    ExpectFloats(c.pushed, m.Top());
  }
}

TEST(ParticleOperationsTest, ResultWidthsAtCompileTime) {
  struct Case {
    const char* name;
    TParticleFunctionCreator create;
    std::vector<uint8_t> widths;
    int expected;
  };
  const Case cases[] = {
      {"add takes the first width", FAdd::Create, {3, 3}, 3}, {"mul", FMul::Create, {2, 1}, 2},
      {"assign", FAssign::Create, {2, 1, 1}, 0},              {"lt", FLt::Create, {1, 1}, 1},
      {"vec counts arguments", FVec::Create, {1, 1, 1}, 3},   {"alpha", FAlpha::Create, {3, 1}, 4},
      {"fade takes the first value's", FFade::Create, {1, 2, 1, 2}, 2},
      {"pick", FPick::Create, {3, 3}, 3},                     {"radius", F2dRadius::Create, {1}, 2},
      {"debug", FDebug::Create, {1, 2}, 0},                   {"open cycle", FOpenCycle::Create, {2, 2, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.create()->ResultWidth(static_cast<uint8_t>(c.widths.size()), c.widths.data()));
  }
  EXPECT_EQ(4, FPush<TVec4>(TVec4()).ResultWidth(0, nullptr));
  EXPECT_EQ(3, FGetParticleParam(5, 3).ResultWidth(0, nullptr));
}

TEST(ParticleOperationsTest, ClassIdsAreTheCreatorsAndPushesAnswerTheBaseName) {
  const std::shared_ptr<TParticleFunction> add = FAdd::Create();
  EXPECT_STREQ("FAdd", add->GetClassName());
  EXPECT_TRUE(add->IsKindOf(ParticleClassIdOf(&FAdd::Create)));
  EXPECT_TRUE(add->IsKindOf(TParticleFunction::ClassId()));
  EXPECT_FALSE(add->IsKindOf(FSub::ClassId()));
  EXPECT_STREQ("FClosedCycle", FClosedCycle::Create()->GetClassName());
  EXPECT_FALSE(FClosedCycle::Create()->IsKindOf(FOpenCycle::ClassId()));
  EXPECT_STREQ("TParticleFunction", FPush<float>(1).GetClassName());
  EXPECT_STREQ("TParticleFunction", FGetParticleParam(0, 1).GetClassName());
  EXPECT_EQ(0, add->name.length());
}

// Reading and writing the particle's floats.
TEST(ParticleOperationsTest, MembersAreReadAndWrittenInsideTheParticleOnly) {
  test_support::LogCapture log;
  {
    SCOPED_TRACE("member push from a handle");
    Machine m;
    TParticleStreamItem item;
    item.operation = FGetParticleParam::FromHandle((4u << 16) | 3u);
    EXPECT_TRUE(m.Run(item, 0));
    ExpectFloats({13, 14, 15, 16}, m.Top());
  }
  {
    SCOPED_TRACE("assign a pair at float 3");
    Machine m;
    EXPECT_TRUE(m.Apply(FAssign::Create(), {{1, 2}, {3}, {4}}));
    EXPECT_EQ(0, m.state_.depth);
    ExpectFloats({10, 11, 12, 1, 2, 15, 16}, Floats(m.floats_, m.floats_ + 7));
  }
  {
    SCOPED_TRACE("assign stops at the particle's end");
    Machine m;
    EXPECT_TRUE(m.Apply(FAssign::Create(), {{1, 2, 3, 4}, {5}, {4}}));
    ExpectFloats({10, 11, 12, 13, 14, 1, 2}, Floats(m.floats_, m.floats_ + 7));
  }
  {
    SCOPED_TRACE("assign at a negative offset fails");
    Machine m;
    EXPECT_FALSE(m.Apply(FAssign::Create(), {{1}, {-1}, {1}}));
    EXPECT_FLOAT_EQ(10, m.floats_[0]);
  }
  {
    SCOPED_TRACE("index of the alpha of a colour at 3");
    Machine m;
    EXPECT_TRUE(m.Apply(FIndex::Create(), {{3}, {4}}));
    ExpectFloats({16}, m.Top());
  }
  {
    SCOPED_TRACE("newindex writes and pushes the value");
    Machine m;
    EXPECT_TRUE(m.Apply(FNewIndex::Create(), {{3}, {2}, {99}}));
    ExpectFloats({99}, m.Top());
    EXPECT_FLOAT_EQ(99, m.floats_[4]);
  }
  {
    SCOPED_TRACE("newindex past the particle writes nothing");
    Machine m;
    EXPECT_FALSE(m.Apply(FNewIndex::Create(), {{3}, {5}, {99}}));
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(10.0f + static_cast<float>(i), m.floats_[i]);
  }
  {
    SCOPED_TRACE("offsets and keys beyond any int stay outside the particle");
    for (float wild : {1e30f, -1e30f, INFINITY, -INFINITY}) {
      Machine m;
      EXPECT_FALSE(m.Apply(FIndex::Create(), {{0}, {wild}})) << wild;
      Machine n;
      n.Apply(FAssign::Create(), {{1, 2}, {wild}, {2}});
      for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(10.0f + static_cast<float>(i), n.floats_[i]) << wild;
    }
  }
  EXPECT_FALSE(log.Contains("Out of range parameter index [0]"));
  {
    SCOPED_TRACE("index with key 0 at offset 0 is out of range");
    Machine m;
    EXPECT_FALSE(m.Apply(FIndex::Create(), {{0}, {0}}));
    EXPECT_TRUE(log.Contains("Out of range parameter index [0]"));
  }
}

TEST(ParticleOperationsTest, ScriptFloatsTruncateToIntsSafely) {
  const std::pair<float, int> cases[] = {{2.9f, 2},         {-2.9f, -2}, {NAN, 0},
                                         {1e30f, INT32_MAX}, {-1e30f, INT32_MIN}, {-INFINITY, INT32_MIN}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(expected, ParticleFloatToInt(value)) << value;
}

TEST(ParticleOperationsTest, TimeAndExpiry) {
  Machine m;
  m.particle_.milliseconds = 0;
  EXPECT_TRUE(m.Apply(FTimeScale::Create(), {{10, 20}}));
  ExpectFloats({0, 0}, m.Top());
  Machine age;
  EXPECT_TRUE(age.Apply(FAge::Create(), {}));
  ExpectFloats({0}, age.Top());

  Machine update;
  update.particle_.milliseconds = 40;
  EXPECT_TRUE(update.Apply(FTimeScale::Create(), {{100, -50}}));
  ExpectFloats({4, -2}, update.Top());
  Machine updateAge;
  updateAge.particle_.milliseconds = 40;
  EXPECT_TRUE(updateAge.Apply(FAge::Create(), {}));
  ExpectFloats({40}, updateAge.Top());

  for (float value : {0.0f, 1.0f, -0.5f}) {
    Machine e;
    e.particle_.alive = true;
    EXPECT_TRUE(e.Apply(FExpire::Create(), {{value}}));
    EXPECT_EQ(value == 0.0f, e.particle_.alive) << value;
  }
}

// The cycles keep one counter per operation object, shared by every particle.
TEST(ParticleOperationsTest, CyclesAdvanceOncePerRun) {
  struct Case {
    const char* name;
    TParticleFunctionCreator create;
    float steps;
    Floats expected;
  };
  const Case cases[] = {
      {"open", FOpenCycle::Create, 4, {0, 0.25f, 0.5f, 0.75f, 0, 0.25f}},
      {"closed", FClosedCycle::Create, 4, {0, 1.0f / 3, 2.0f / 3, 1, 0, 1.0f / 3}},
      {"closed of one step stays at the start", FClosedCycle::Create, 1, {0, 0, 0}},
      {"open of no steps stays at the start", FOpenCycle::Create, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::shared_ptr<TParticleFunction> cycle = c.create();
    for (float expected : c.expected) {
      Machine m;
      ASSERT_TRUE(m.Apply(cycle, {{0}, {1}, {c.steps}}));
      ExpectFloats({expected}, m.Top());
    }
  }
  Machine m;
  EXPECT_FALSE(m.Apply(FOpenCycle::Create(), {{0, 0}, {1}, {4}}));
}

// The random operations: which outputs of the generator they take and how they scale them.
TEST(ParticleOperationsTest, RandomOperationsDrawFromTheSharedGenerator) {
  TRandom reference;
  reference.Seed(77);
  Machine range;
  range.random_.Seed(77);
  ASSERT_TRUE(range.Apply(FRange::Create(), {{0, 10}, {1, 20}}));
  const float r0 = reference.RandomFloat(), r1 = reference.RandomFloat();
  ExpectFloats({r0, 10 + r1 * 10}, range.Top());

  Machine radius;
  radius.random_.Seed(77);
  ASSERT_TRUE(radius.Apply(F2dRadius::Create(), {{2}}));
  reference.Seed(77);
  const float q = reference.RandomFloat() * 2.0f * 3.1415927f;
  ExpectFloats({2 * std::cos(q), 2 * std::sin(q)}, radius.Top());

  // Pick uses two outputs per choice; over many runs every argument comes up.
  Machine pick;
  pick.random_.Seed(5);
  reference.Seed(5);
  int seen[3] = {};
  for (int i = 0; i < 60; ++i) {
    pick.stack_.Clear();
    pick.state_.Reset();
    ASSERT_TRUE(pick.Apply(FPick::Create(), {{0}, {1, 1}, {2, 2, 2}}));
    const int index = static_cast<int>(reference.NextDouble() * 3);
    ASSERT_EQ(static_cast<size_t>(index + 1), pick.Top().size());
    ++seen[index];
  }
  for (int count : seen) EXPECT_GT(count, 0);
  Machine none;
  EXPECT_FALSE(none.Apply(FPick::Create(), {}));
}

TEST(ParticleOperationsTest, DebugLogsEveryArgument) {
  test_support::LogCapture log;
  Machine m;
  ASSERT_TRUE(m.Apply(FDebug::Create(), {{1}, {2.5f, -3}}));
  ASSERT_EQ(1u, log.Messages().size());
  EXPECT_EQ("Particle Values: (1.000000) (2.500000,-3.000000) ", log.Messages()[0]);
}

// A statement compiled to postfix code: pPosition:Anim(pPosition + fTimeScale(vel)) with
// a velocity member at 3..4 (in this fixture, floats 3 and 4 of the colour member).
TEST(ParticleOperationsTest, StreamRunsAStatementAndStopsAtAFailure) {
  Machine m;
  m.particle_.milliseconds = 500;
  auto item = [](std::shared_ptr<TParticleFunction> op, int argc) {
    TParticleStreamItem i;
    i.operation = std::move(op);
    i.argc = static_cast<uint8_t>(argc);
    return i;
  };
  const TParticleStream stream = {
      item(FGetParticleParam::FromHandle((2u << 16) | 0u), 0),
      item(FGetParticleParam::FromHandle((2u << 16) | 3u), 0),
      item(FTimeScale::Create(), 1),
      item(FAdd::Create(), 2),
      Machine::Literal({0}),
      Machine::Literal({2}),
      item(FAssign::Create(), 3),
  };
  EXPECT_TRUE(RunParticleStream(stream, m.particle_, m.state_));
  EXPECT_EQ(0, m.state_.depth);
  ExpectFloats({16.5f, 18}, Floats(m.floats_, m.floats_ + 2));

  // A failing item (mul of a scalar by a vector) stops the rest: nothing is assigned.
  const TParticleStream failing = {
      Machine::Literal({2}),    Machine::Literal({1, 1}), item(FMul::Create(), 2),
      Machine::Literal({0}),    Machine::Literal({2}),    item(FAssign::Create(), 3),
  };
  m.state_.Reset();
  EXPECT_FALSE(RunParticleStream(failing, m.particle_, m.state_));
  ExpectFloats({16.5f, 18}, Floats(m.floats_, m.floats_ + 2));
}

// More pushes than the stack holds fail instead of writing past it.
TEST(ParticleOperationsTest, FullStackRefusesPushes) {
  Machine m;
  const TParticleStreamItem literal = Machine::Literal({1, 2, 3, 4});
  for (int i = 0; i < TParticleStack::kSlots; ++i) ASSERT_TRUE(m.Run(literal, 0)) << i;
  EXPECT_FALSE(m.Run(literal, 0));
  EXPECT_EQ(TParticleStack::kSlots, m.state_.depth);
}

}  // namespace
