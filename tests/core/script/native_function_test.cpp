#include "core/script/native_function.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/core/script/script_test_env.h"

namespace {

using script_test::BareState;

std::string gLastText;
int gCalls = 0;

void Remember(const str& text) {
  gLastText = text.c_str();
  ++gCalls;
}
void RememberPair(const str& first, const str& second) {
  gLastText = std::string(first.c_str()) + "|" + second.c_str();
}
void First(const str&) { gLastText = "first"; }
void Second(const str&) { gLastText = "second"; }
int Identity(int value) { return value; }
const char* Constant() { return "fixed"; }

class Greeter {
 public:
  str Greet(const str& name) { return str("hello ") + name; }
  bool IsReady() const { return ready; }
  double Scale(double value, bool negate) { return negate ? -value * factor : value * factor; }
  bool ready = true;
  double factor = 1.5;
};

class NativeFunctionTest : public testing::Test {
 protected:
  void SetUp() override {
    gLastText.clear();
    gCalls = 0;
  }
  BareState L;
};

TEST_F(NativeFunctionTest, TheFourShapesConvertArgumentsAndResults) {
  Greeter greeter;
  RegisterLuaMethod(L, "Greet", &greeter, &Greeter::Greet);
  RegisterLuaFunction(L, "Pair", &RememberPair);
  RegisterLuaMethod(L, "IsReady", &greeter, &Greeter::IsReady);
  RegisterLuaFunction(L, "Remember", &Remember);
  EXPECT_EQ(lua_gettop(L), 0) << "registration leaves the stack as it was";

  ASSERT_EQ(L.Run("greeting = Greet('you')"), "");
  EXPECT_EQ(L.GlobalString("greeting"), "hello you");

  ASSERT_EQ(L.Run("result = Pair('a', 12)"), "");
  EXPECT_EQ(gLastText, "a|12") << "a number argument passes as its text";
  EXPECT_EQ(L.GlobalString("result"), "(nil)") << "a void target gives no result";

  ASSERT_EQ(L.Run("ready = IsReady()"), "");
  L.PushGlobal("ready");
  EXPECT_EQ(lua_type(L, -1), LUA_TBOOLEAN);
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);

  ASSERT_EQ(L.Run("Remember('x')"), "");
  EXPECT_EQ(gLastText, "x");
}

TEST_F(NativeFunctionTest, StringParametersGetTheEmptyStringForOtherTypes) {
  RegisterLuaFunction(L, "Remember", &Remember);
  const char* arguments[] = {"{}", "nil", "true", "print", ""};
  for (const char* argument : arguments) {
    gLastText = "unchanged";
    ASSERT_EQ(L.Run(std::string("Remember(") + argument + ")"), "") << argument;
    EXPECT_EQ(gLastText, "") << argument;
  }
}

TEST_F(NativeFunctionTest, ALaterRegistrationUnderTheSameNameReplacesTheEarlier) {
  RegisterLuaFunction(L, "Pick", &First);
  RegisterLuaFunction(L, "Pick", &Second);
  ASSERT_EQ(L.Run("Pick('')"), "");
  EXPECT_EQ(gLastText, "second");

  UnregisterLuaFunction(L, "Pick");
  EXPECT_EQ(L.GlobalString("Pick"), "(nil)");
}

TEST_F(NativeFunctionTest, NumbersTruncateTowardZeroAndClampForIntegerTargets) {
  RegisterLuaFunction(L, "Identity", &Identity);
  const struct {
    const char* argument;
    double expected;
  } cases[] = {
      {"3.9", 3}, {"-3.9", -3}, {"'21'", 21}, {"{}", 0}, {"1e300", 2147483647}, {"-1e300", -2147483648.0},
      {"0/0", 0},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(L.Run(std::string("value = Identity(") + c.argument + ")"), "") << c.argument;
    L.PushGlobal("value");
    EXPECT_EQ(lua_tonumber(L, -1), c.expected) << c.argument;
    lua_pop(L, 1);
  }
}

TEST_F(NativeFunctionTest, MemberFunctionsRunOnTheirObjectWithMixedArguments) {
  Greeter greeter;
  greeter.factor = 2;
  RegisterLuaMethod(L, "Scale", &greeter, &Greeter::Scale);
  RegisterLuaFunction(L, "Constant", &Constant);
  ASSERT_EQ(L.Run("a = Scale(4, false); b = Scale(4, 1); c = Constant()"), "");
  EXPECT_EQ(L.GlobalString("a"), "8");
  EXPECT_EQ(L.GlobalString("b"), "-8") << "any value but nil and false is true";
  EXPECT_EQ(L.GlobalString("c"), "fixed");
}

}  // namespace
