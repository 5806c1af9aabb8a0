// The block program must leave every particle exactly as the one-particle runner leaves it:
// each case runs a stream both ways over the same particles (more than one block, with
// zeros, negative zeros, NaNs and infinities among their floats) and compares the floats
// bit for bit (any NaN for a NaN) and the expiries. Streams whose result would depend on
// the order of the particles or on floats left over from another particle must be refused.
#include "core/particle/particle_block_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/base/random.h"
#include "core/particle/particle_operations.h"

namespace {

constexpr int kFloats = 8;  // members of widths 2, 2, 1, 3
const uint8_t kWidths[] = {2, 2, 1, 3};
const int kOffsets[] = {0, 2, 4, 5, 8};

TParticleStreamItem Item(std::shared_ptr<TParticleFunction> operation, int argc) {
  TParticleStreamItem item;
  item.operation = std::move(operation);
  item.argc = static_cast<uint8_t>(argc);
  return item;
}
TParticleStreamItem Op(TParticleFunctionCreator create, int argc) { return Item(create(), argc); }
TParticleStreamItem Member(int offset, int width) {
  return Item(std::make_shared<FGetParticleParam>(static_cast<int16_t>(offset), static_cast<uint8_t>(width)), 0);
}
TParticleStreamItem Number(float v) { return Item(std::make_shared<FPush<float>>(v), 0); }
TParticleStreamItem Vec2(float a, float b) { return Item(std::make_shared<FPush<TVec2>>(TVec2(a, b)), 0); }
TParticleStreamItem Vec3(float a, float b, float c) {
  return Item(std::make_shared<FPush<TVec3>>(TVec3(a, b, c)), 0);
}
TParticleStreamItem Vec4(float a, float b, float c, float d) {
  return Item(std::make_shared<FPush<TVec4>>(TVec4(a, b, c, d)), 0);
}
// value:Anim(...) as the compiler ends it: the value, then the member's offset and size.
TParticleStream Assign(TParticleStream value, int offset, int size) {
  value.push_back(Number(static_cast<float>(offset)));
  value.push_back(Number(static_cast<float>(size)));
  value.push_back(Op(&FAssign::Create, 3));
  return value;
}
TParticleStream Join(std::vector<TParticleStream> parts) {
  TParticleStream all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Particles of kFloats floats with awkward values sprinkled among ordinary ones.
std::vector<float> MakeParticles(int count) {
  TRandom random;
  random.Seed(7);
  const float special[] = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(), -1.0f, 1e30f, 2000.0f};
  std::vector<float> floats(static_cast<size_t>(count) * kFloats);
  for (size_t i = 0; i < floats.size(); ++i) {
    floats[i] = random.NextDouble() < 0.15 ? special[random.RandomRange(0, 6)]
                                           : static_cast<float>(random.NextDouble() * 3000.0 - 1000.0);
  }
  return floats;
}

struct Outcome {
  std::vector<float> floats;
  std::vector<bool> alive;
};

Outcome RunOneByOne(const TParticleStream& stream, std::vector<float> floats, int milliseconds) {
  TParticleStack stack;
  stack.Clear();
  TParticleEvalState state;
  state.stack = &stack;
  TParticleRecord record;
  record.memberWidths = kWidths;
  record.memberOffsets = kOffsets;
  record.memberCount = 4;
  record.milliseconds = milliseconds;
  Outcome outcome;
  for (size_t p = 0; p < floats.size() / kFloats; ++p) {
    record.data = &floats[p * kFloats];
    record.alive = true;
    state.Reset();
    RunParticleStream(stream, record, state);
    outcome.alive.push_back(record.alive);
  }
  outcome.floats = std::move(floats);
  return outcome;
}

Outcome RunInBlocks(TParticleBlockProgram& program, std::vector<float> floats, int milliseconds) {
  Outcome outcome;
  const int count = static_cast<int>(floats.size() / kFloats);
  for (int first = 0; first < count; first += TParticleBlockProgram::kBlock) {
    const int n = std::min(TParticleBlockProgram::kBlock, count - first);
    float* blocks[TParticleBlockProgram::kBlock];
    bool alive[TParticleBlockProgram::kBlock];
    for (int i = 0; i < n; ++i) blocks[i] = &floats[static_cast<size_t>(first + i) * kFloats];
    program.Run(blocks, n, milliseconds, alive);
    outcome.alive.insert(outcome.alive.end(), alive, alive + n);
  }
  outcome.floats = std::move(floats);
  return outcome;
}

TEST(ParticleBlockProgramTest, BlocksLeaveEveryParticleAsTheOneByOneRunner) {
  struct Case {
    const char* name;
    TParticleStream stream;
  };
  const Case cases[] = {
      {"drift, age, fade and expire",
       Join({Assign({Member(0, 2), Member(2, 2), Op(&FTimeScale::Create, 1), Op(&FAdd::Create, 2)}, 0, 2),
             Assign({Member(4, 1), Op(&FAge::Create, 0), Op(&FAdd::Create, 2)}, 4, 1),
             Assign({Member(4, 1), Vec3(1, 0.5f, 0), Number(900), Vec3(0, 1, 0.25f), Op(&FFade::Create, 4)}, 5, 3),
             {Number(1000), Member(4, 1), Op(&FLt::Create, 2), Op(&FExpire::Create, 1)}})},
      {"arithmetic of every kind, narrower second arguments reading zeros",
       Join({Assign({Member(0, 2), Member(4, 1), Op(&FSub::Create, 2), Member(5, 1), Op(&FMul::Create, 2)}, 0, 2),
             Assign({Member(2, 2), Member(6, 1), Op(&FDiv::Create, 2), Op(&FUnm::Create, 1)}, 2, 2),
             Assign({Member(5, 3), Member(0, 2), Op(&FDistance::Create, 2), Member(4, 1), Op(&FLe::Create, 2)}, 4, 1),
             Assign({Member(5, 3), Number(-0.0f), Op(&FAdd::Create, 2)}, 5, 3)})},
      {"members and assignments reaching past the particle's end",
       Join({Assign({Member(6, 4)}, 0, 4), Assign({Member(0, 4), Vec4(1, 2, 3, 4), Op(&FAdd::Create, 2)}, 6, 4),
             Assign({Member(-1, 2)}, 2, 2), Assign({Number(5)}, 40, 1)})},
      {"keyframes: three values, and a single value",
       Join({Assign({Member(4, 1), Vec2(0, 10), Number(300), Vec2(5, 5), Number(0), Vec2(-3, 8), Number(600),
                     Vec2(1, 1), Op(&FFade::Create, 8)},
                    0, 2),
             Assign({Member(1, 1), Vec2(4, 4), Op(&FFade::Create, 2)}, 2, 2)})},
      {"a rotation of a member", Assign({Member(4, 1), Op(&F2dRotation::Create, 1)}, 2, 2)},
      {"an expiry that is not assigned", {Member(7, 1), Op(&FExpire::Create, 1)}},
  };
  const std::vector<float> particles = MakeParticles(150);  // two full blocks and part of a third
  for (const Case& c : cases) {
    TParticleBlockProgram program;
    ASSERT_TRUE(program.Build(c.stream, kFloats)) << c.name;
    for (int milliseconds : {16, 0}) {
      const Outcome expected = RunOneByOne(c.stream, particles, milliseconds);
      const Outcome actual = RunInBlocks(program, particles, milliseconds);
      EXPECT_EQ(expected.alive, actual.alive) << c.name;
      ASSERT_EQ(expected.floats.size(), actual.floats.size());
      for (size_t i = 0; i < expected.floats.size(); ++i) {
        // The same bits; of a value that is not a number, nothing reads the payload.
        const bool bothNaN = std::isnan(expected.floats[i]) && std::isnan(actual.floats[i]);
        EXPECT_TRUE(bothNaN || std::memcmp(&expected.floats[i], &actual.floats[i], sizeof(float)) == 0)
            << c.name << ", " << milliseconds << " ms: float " << i % kFloats << " of particle " << i / kFloats
            << ": " << expected.floats[i] << " one by one, " << actual.floats[i] << " in blocks";
      }
    }
  }
}

TEST(ParticleBlockProgramTest, RefusesStreamsWhoseResultsDependOnTheOrderOrOnLeftovers) {
  struct Case {
    const char* name;
    TParticleStream stream;
  };
  const Case cases[] = {
      {"nothing to run", {}},
      {"a random operation", Assign({Number(0), Number(1), Op(&FRange::Create, 2)}, 0, 1)},
      {"a cycle", Assign({Number(0), Number(1), Number(4), Op(&FOpenCycle::Create, 3)}, 0, 1)},
      {"an alpha reading the float after its colour", Assign({Vec3(1, 1, 1), Op(&FAlpha::Create, 1)}, 5, 3)},
      {"a vector of wide arguments", Assign({Vec2(1, 2), Number(3), Op(&FVec::Create, 2)}, 0, 2)},
      {"keyframes ending on a duration", Assign({Member(4, 1), Vec2(0, 1), Number(5), Op(&FFade::Create, 3)}, 0, 2)},
      {"keyframes of mixed widths",
       Assign({Member(4, 1), Vec2(0, 1), Number(5), Vec3(1, 1, 1), Op(&FFade::Create, 4)}, 0, 2)},
      {"an assignment to a computed place", {Number(1), Member(4, 1), Number(1), Op(&FAssign::Create, 3)}},
      {"an assignment to a negative place", Assign({Number(1)}, -2, 1)},
      {"an index chosen per particle", {Member(4, 1), Number(1), Op(&FIndex::Create, 2)}},
      {"an operation reaching below the stack", {Number(1), Op(&FAdd::Create, 2)}},
      {"an item that fails and stops the stream", {Vec2(1, 2), Number(1), Op(&FLt::Create, 2)}},
      {"an item without an operation", {Number(1), TParticleStreamItem{}}},
  };
  for (const Case& c : cases) {
    TParticleBlockProgram program;
    EXPECT_FALSE(program.Build(c.stream, kFloats)) << c.name;
    EXPECT_TRUE(program.IsEmpty()) << c.name;
  }
}

}  // namespace
