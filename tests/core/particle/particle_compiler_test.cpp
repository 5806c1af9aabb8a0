// Script values compiled into operation streams, and the helpers of the particle library.
// Each case compiles one expression of an effect with the renderer's members (pPosition at
// float 0, pScale at 4, pColor at 5) and a velocity at float 10, and compares the code it
// leaves on the pending list and the width it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/particle/particle_system_fixture.h"

namespace particle_test {
namespace {

class ParticleCompilerTest : public ParticleSystemTest {
 protected:
  void SetUp() override {
    ParticleSystemTest::SetUp();
    Run("pVelocity = Allocate(2)");
  }
  // Compiles `expression`; answers its code, and its width in `width` ("nil" for none).
  std::string Compile(const std::string& expression, std::string* width) {
    system_->GetPendingList().clear();
    Run("width = CompileParam(" + expression + ")");
    *width = Text("width");
    return DescribeStream(system_->GetPendingList());
  }
};

TEST_F(ParticleCompilerTest, ValuesCompileToPostfixCode) {
  struct Case {
    const char* expression;
    const char* code;
    const char* width;
  };
  const Case cases[] = {
      // Literals and members.
      {"3", "push(3)", "1"},
      {"Value(3)", "push(3)", "1"},
      {"Vec2(1, 2)", "push(1,2)", "2"},
      {"Vec3(1, 2, 3)", "push(1,2,3)", "3"},
      {"Color(1, 0, 0, 1)", "push(1,0,0,1)", "4"},
      {"{1, '2'}", "push(1,2)", "2"},
      {"pVelocity", "member(10,2)", "2"},
      {"pScale", "member(4,1)", "1"},
      // Operators on members and nodes.
      {"pPosition + pVelocity", "member(0,2) member(10,2) FAdd/2", "2"},
      {"pPosition - Vec2(1, 1)", "member(0,2) push(1,1) FSub/2", "2"},
      {"pVelocity * 2", "member(10,2) push(2) FMul/2", "2"},
      {"pVelocity / pScale", "member(10,2) member(4,1) FDiv/2", "2"},
      {"-pVelocity", "member(10,2) FUnm/1", "2"},
      {"-(pVelocity * 2)", "member(10,2) push(2) FMul/2 FUnm/1", "2"},
      // A number on the left takes a literal node to reach the operators.
      {"Value(1) - pScale", "push(1) member(4,1) FSub/2", "1"},
      {"pColor[4]", "push(5) push(4) FIndex/2", "1"},
      {"pPosition + fTimeScale(pVelocity)", "member(0,2) member(10,2) FTimeScale/1 FAdd/2", "2"},
      // Nodes from the script functions of the operations.
      {"fRange(Vec2(0, 0), Vec2(4, 8))", "push(0,0) push(4,8) FRange/2", "2"},
      {"fAlpha(pColor, 0.5)", "member(5,4) push(0.5) FAlpha/2", "4"},
      {"fFade(fAge(), 0, 1000, 1)", "FAge/0 push(0) push(1000) push(1) FFade/4", "1"},
      {"fGreater(pScale, 2)", "push(2) member(4,1) FLt/2", "1"},
      {"fGreaterEqual(pScale, 2)", "push(2) member(4,1) FLe/2", "1"},
      {"fExpire(fLess(1000, fAge()))", "push(1000) FAge/0 FLt/2 FExpire/1", "1"},
      {"fDebug(pScale)", "member(4,1) FDebug/1", "0"},
      {"fPick(1, Vec2(2, 3))", "push(1) push(2,3) FPick/2", "1"},
      // A table of expressions without cmd is a vector of them.
      {"{pScale, 2}", "member(4,1) push(2) FVec/2", "2"},
      {"{cmd = 'add', params = {1, 2}}", "push(1) push(2) FAdd/2", "1"},
      {"{cmd = '', params = {1}, pScale}", "member(4,1) FVec/1", "1"},
      {"CreateValue('newindex', {5, 4, 0.5})", "push(5) push(4) push(0.5) FNewIndex/3", "1"},
      // Values that compile to nothing.
      {"nil", "", "nil"},
      {"'text'", "", "nil"},
      {"true", "", "nil"},
      {"print", "", "nil"},
      {"{}", "", "nil"},
      {"{1, 2, 3, 4, 5}", "", "nil"},
      // A node that could not run as written leaves no code, nor do the nodes around it.
      {"fVec(1, 'x')", "", "nil"},
      {"pVelocity + fRange(1, {})", "", "nil"},
      {"fVec(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)", "", "nil"},
      {"{cmd = 'nosuch', params = {1}}", "", "nil"},
  };
  for (const Case& c : cases) {
    std::string width;
    EXPECT_EQ(c.code, Compile(c.expression, &width)) << c.expression;
    EXPECT_EQ(c.width, width) << c.expression;
  }
}

TEST_F(ParticleCompilerTest, AnUnknownOperationIsReported) {
  std::string width;
  Compile("{cmd = 'fWobble', params = {1}}", &width);
  EXPECT_TRUE(log_.Contains("Type not found: fWobble"));
  // A name is passed to the report as a value: quotes in it cannot break out.
  Compile("{cmd = \"x'); Done(); --\", params = {}}", &width);
  EXPECT_TRUE(log_.Contains("Type not found: x'); Done(); --"));
  EXPECT_FALSE(system_->IsDone());
  // Without a working handler the report goes to the log all the same.
  const struct {
    const char* handler;
    const char* name;
  } cases[] = {{"function _ALERT(m) error('no') end", "fFailing"}, {"_ALERT = nil", "fMissing"}};
  for (const auto& c : cases) {
    Run(c.handler);
    Compile(std::string("{cmd = '") + c.name + "', params = {}}", &width);
    EXPECT_TRUE(log_.Contains(std::string("Type not found: ") + c.name)) << c.handler;
  }
}

TEST_F(ParticleCompilerTest, MemberHandlesCarryOffsetAndWidth) {
  Run("offset, width = GetParticleMemberParts(pVelocity)");
  EXPECT_EQ(10, Number("offset"));
  EXPECT_EQ(2, Number("width"));
  Run("offset, width = GetParticleMemberParts(pColor)");
  EXPECT_EQ(5, Number("offset"));
  EXPECT_EQ(4, Number("width"));
  // The compiled member records the offset's low byte and the width as its widths.
  std::string width;
  Compile("pColor", &width);
  ASSERT_EQ(1u, system_->GetPendingList().size());
  EXPECT_EQ(5, system_->GetPendingList()[0].argWidths[0]);
  EXPECT_EQ(4, system_->GetPendingList()[0].argWidths[1]);
}

TEST_F(ParticleCompilerTest, StatementsGoToTheirStreams) {
  struct Case {
    const char* statement;
    const char* init;
    const char* anim;
  };
  const Case cases[] = {
      {"pScale:Init(2)", "push(2) push(4) push(1) FAssign/3", ""},
      {"pPosition:Anim(pPosition + fTimeScale(pVelocity))", "",
       "member(0,2) member(10,2) FTimeScale/1 FAdd/2 push(0) push(2) FAssign/3"},
      {"Init(fDebug(1))", "push(1) FDebug/1", ""},
      {"Anim(fExpire(fLess(1, pScale)))", "", "push(1) member(4,1) FLt/2 FExpire/1"},
      {"SetUpGravity(100)", "",
       "member(10,2) push(0,100) FTimeScale/1 FAdd/2 push(10) push(2) FAssign/3"},
      // An assignment of nothing adds nothing.
      {"pScale:Anim(nil)", "", ""},
  };
  for (const Case& c : cases) {
    system_ = std::make_unique<TLuaParticleSystem>(&renderer_);
    Run("pVelocity = Allocate(2)");
    Run(c.statement);
    EXPECT_EQ(c.init, DescribeStream(system_->GetInitStream())) << c.statement;
    EXPECT_EQ(c.anim, DescribeStream(system_->GetAnimStream())) << c.statement;
    EXPECT_TRUE(system_->GetPendingList().empty()) << c.statement;
  }
}

TEST_F(ParticleCompilerTest, AScriptErrorWhileCompilingLeavesNoPartialCode) {
  // CompileParameters is the library's; a replacement that fails halfway raises a script
  // error through the compiler.
  Run("function CompileParameters(t) CompileParam(t[1]); error('halfway') end");
  Run("CompileParam(pVelocity + 1)");
  EXPECT_TRUE(log_.Contains("halfway"));
  EXPECT_TRUE(system_->GetPendingList().empty());
}

TEST_F(ParticleCompilerTest, RateFunctionSpreadsParticlesOverTime) {
  Run("gen = NewParticleGenerator(); out = ''"
      "for i = 1, 10 do out = out .. gen(20, 20) end");
  EXPECT_EQ("0010100101", Text("out"));
  Run("same = (gen == ParticlesPerSecond)");
  EXPECT_EQ("true", Text("same"));
  // 20 per second over one second, at any step.
  Run("gen = NewParticleGenerator(); total = 0; for i = 1, 30 do total = total + gen(20, 33.333333) end");
  EXPECT_NEAR(20, Number("total"), 1);
  // A rate of 0 gives nothing and forgets the time gathered so far.
  Run("gen = NewParticleGenerator(); a = gen(10, 90); b = gen(0, 1000); c = gen(10, 10)");
  EXPECT_EQ(0, Number("a"));
  EXPECT_EQ(0, Number("b"));
  EXPECT_EQ(0, Number("c"));
}

TEST_F(ParticleCompilerTest, TimeoutRunsOutAfterItsTime) {
  Run("t = NewTimeout(1); out = ''"
      "for i = 1, 5 do out = out .. (t(0.5) and 'T' or 'F') end");
  EXPECT_EQ("FFFTT", Text("out"));
}

TEST_F(ParticleCompilerTest, LibraryHelpers) {
  Run("a = GUI_Slider(5); b = GUI_Texture('spark.png'); c = GUI_Select(2)");
  EXPECT_EQ(5, Number("a"));
  EXPECT_EQ("spark.png", Text("b"));
  EXPECT_EQ(2, Number("c"));
  Run("v = pVelocity; RequireVelocity(); same = (v == pVelocity)");
  EXPECT_EQ("true", Text("same"));
  Run("SetBlendMode(kBlendAdditiveAlpha)");
  ASSERT_EQ(1u, renderer_.options.size());
  EXPECT_EQ("blendmode=2.000000", renderer_.options[0]);
  Run("kinds = kBlendNormal .. kBlendOpaque .. kBlendAdditiveAlpha .. kBlendSubtractive .. kBlendMultiplicative");
  EXPECT_EQ("01234", Text("kinds"));
  // A comparison of values is a boolean, not a node.
  Run("cmp = type(Value(1) < Value(2))");
  EXPECT_EQ("boolean", Text("cmp"));
}

TEST_F(ParticleCompilerTest, LibraryErrorsNameTheLibrary) {
  // Spawn calls the effect's Create, which this script lacks.
  Run("SetNumParticles(2); Spawn(1)");
  EXPECT_TRUE(log_.Contains("particles.lua:")) << log_.Text();
}

}  // namespace
}  // namespace particle_test
