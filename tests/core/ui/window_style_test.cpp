#include "core/ui/window_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/script/lua_function.h"
#include "core/script/lua_table.h"
#include "tests/support/log_capture.h"

namespace {

using test_support::LogCapture;

// A state whose globals a snippet sets up, and a style over one of its values.
class StyleFixture : public testing::Test {
 protected:
  StyleFixture() : L_(lua_open()) { luaopen_base(L_); lua_settop(L_, 0); }
  ~StyleFixture() override {
    spec_.reset();
    lua_close(L_);
  }

  void LoadStyle(const std::string& source, const char* specExpression = "spec") {
    const std::string text = source + "\n_spec = " + specExpression;
    ASSERT_EQ(luaL_loadbuffer(L_, text.data(), text.size(), "setup"), 0);
    ASSERT_EQ(lua_pcall(L_, 0, 0, 0), 0) << lua_tostring(L_, -1);
    lua_getglobal(L_, "_spec");
    spec_ = std::make_unique<TLuaTable>(L_);
    style_ = std::make_unique<TWindowStyle>(*spec_);
  }

  lua_State* L_;
  std::unique_ptr<TLuaTable> spec_;
  std::unique_ptr<TWindowStyle> style_;
};

TEST_F(StyleFixture, KeysAreFoundInTheSpecThenTheDefaultStyleThenItsParents) {
  LoadStyle(R"(
    grand = { font = "grand", size = 3, deep = "deep" }
    mid = { parent = grand, size = 2 }
    gCurrentDefaultStyle = { parent = mid, colour = "default" }
    spec = { name = "own", parent = { hidden = "not followed" } }
  )");
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"name", "own"},          {"colour", "default"}, {"size", "2"},       {"font", "grand"},
      {"deep", "deep"},         {"absent", "fallback"}, {"hidden", "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const int height = lua_gettop(L_);
    EXPECT_EQ(style_->GetString(c.key, str("fallback")), str(c.expected));
    EXPECT_EQ(lua_gettop(L_), height) << "the stack is left as it was";
  }
}

TEST_F(StyleFixture, AFalseValueIsFoundAndNotReplacedByTheDefault) {
  LoadStyle(R"(gCurrentDefaultStyle = { on = true }
           spec = { on = false, one = 1, zero = 0 })");
  EXPECT_FALSE(style_->GetBool("on", true));
  EXPECT_TRUE(style_->GetBool("one", false));
  EXPECT_FALSE(style_->GetBool("zero", true));
  EXPECT_TRUE(style_->GetBool("absent", true));
}

TEST_F(StyleFixture, GetBoolLogsStringsAndOtherTypesAndAnswersFalse) {
  LoadStyle(R"(spec = { s = "yes", t = {} })");
  LogCapture log;
  EXPECT_FALSE(style_->GetBool("s", true));
  EXPECT_FALSE(style_->GetBool("t", true));
  ASSERT_EQ(log.Messages().size(), 2u) << log.Text();
  EXPECT_EQ(log.Messages()[0], "PopBool used on lua string yes");
  EXPECT_EQ(log.Messages()[1], "PopBool used on a type that isn't a number, a boolean, or nil. (type: " +
                                   std::to_string(LUA_TTABLE) + ", a table); read as false");
}

TEST_F(StyleFixture, NumbersConvertAndIntegersTruncateTowardZero) {
  LoadStyle(R"(spec = { a = 2.9, b = -2.9, c = "12", d = "many", e = 1e300, f = -1e300 })");
  EXPECT_EQ(style_->GetInt("a", 7), 2);
  EXPECT_EQ(style_->GetInt("b", 7), -2);
  EXPECT_EQ(style_->GetInt("c", 7), 12);
  EXPECT_EQ(style_->GetInt("d", 7), 0);
  EXPECT_EQ(style_->GetInt("absent", 7), 7);
  EXPECT_EQ(style_->GetInt("e", 7), 2147483647);
  EXPECT_EQ(style_->GetInt("f", 7), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(style_->GetNumber("a", 0), 2.9);
  EXPECT_EQ(style_->GetString("a", str("")), str("2.9"));
}

TEST_F(StyleFixture, ColoursReadFourElementsWithMissingOnesZero) {
  LoadStyle(R"(spec = { full = {0.1, 0.2, 0.3, 0.4}, short = {1, 0.5}, text = "red" })");
  const TColor fallback(1, 1, 1, 1);
  const TColor full = style_->GetColor("full", fallback);
  EXPECT_FLOAT_EQ(full.r, 0.1f);
  EXPECT_FLOAT_EQ(full.a, 0.4f);
  const TColor partial = style_->GetColor("short", fallback);
  EXPECT_FLOAT_EQ(partial.g, 0.5f);
  EXPECT_FLOAT_EQ(partial.b, 0.0f);
  EXPECT_FLOAT_EQ(partial.a, 0.0f);
  EXPECT_FLOAT_EQ(style_->GetColor("text", fallback).r, 0.0f);
  EXPECT_FLOAT_EQ(style_->GetColor("absent", fallback).r, 1.0f);
}

TEST_F(StyleFixture, TablesAndFunctionsComeAsNewHandlesOrNullWhenAbsent) {
  LoadStyle(R"(gCurrentDefaultStyle = { graphics = { "a.png", "b.png" } }
           spec = { command = function() return 42 end })");
  std::unique_ptr<TLuaTable> graphics(style_->GetTable("graphics"));
  ASSERT_NE(graphics, nullptr);
  EXPECT_EQ(graphics->GetStringAt(2, str("")), str("b.png"));
  EXPECT_EQ(style_->GetTable("absent"), nullptr);

  std::unique_ptr<TLuaFunction> command(style_->GetFunction("command"));
  ASSERT_NE(command, nullptr);
  command->Push();
  ASSERT_EQ(lua_pcall(L_, 0, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L_, -1), 42);
  lua_pop(L_, 1);
  EXPECT_EQ(style_->GetFunction("absent"), nullptr);
}

TEST_F(StyleFixture, ASpecThatIsNotATableReadsGlobals) {
  LoadStyle(R"(name = "global name"
           gCurrentDefaultStyle = { size = 4 })",
        "17");
  EXPECT_EQ(style_->GetString("name", str("")), str("global name"));
  EXPECT_EQ(style_->GetInt("size", 0), 4);
}

TEST_F(StyleFixture, NoDefaultStyleOrABrokenChainGivesTheDefault) {
  LoadStyle(R"(gCurrentDefaultStyle = nil
           spec = { })");
  EXPECT_EQ(style_->GetInt("x", 5), 5);
  LoadStyle(R"(gCurrentDefaultStyle = { parent = "not a table" }
           spec = { })");
  EXPECT_EQ(style_->GetInt("x", 6), 6);
}

TEST_F(StyleFixture, AnUnreadableKeyIsLoggedOnceHoweverOftenItIsRead) {
  // A window type and the base class it builds on both read "w" from the same style.
  LoadStyle(R"(spec = { w = "wide", name = {} })");
  LogCapture log;
  EXPECT_EQ(style_->GetInt("w", 5), 0);
  EXPECT_EQ(style_->GetNumber("w", 5), 0);
  EXPECT_EQ(style_->GetString("name", str("x")), str(""));
  EXPECT_EQ(style_->GetString("name", str("x")), str(""));
  ASSERT_EQ(log.Messages().size(), 2u) << log.Text();
  EXPECT_NE(log.Messages()[0].find("'w' holds a string"), std::string::npos) << log.Text();
  EXPECT_NE(log.Messages()[1].find("'name' holds a table"), std::string::npos) << log.Text();
}

TEST_F(StyleFixture, AParentLoopIsLoggedAndGivesTheDefault) {
  LoadStyle(R"(loop = { } ; loop.parent = loop
           gCurrentDefaultStyle = loop
           spec = { })");
  LogCapture log;
  const int height = lua_gettop(L_);
  EXPECT_EQ(style_->GetInt("x", 9), 9);
  EXPECT_EQ(lua_gettop(L_), height);
  EXPECT_TRUE(log.Contains("Window style chain longer than")) << log.Text();
}

TEST_F(StyleFixture, AFailingIndexMetamethodIsLoggedAndGivesTheDefault) {
  LoadStyle(R"(spec = setmetatable({}, { __index = function() error("broken style") end }))");
  LogCapture log;
  const int height = lua_gettop(L_);
  EXPECT_EQ(style_->GetString("name", str("fallback")), str("fallback"));
  EXPECT_EQ(lua_gettop(L_), height);
  EXPECT_TRUE(log.Contains("broken style")) << log.Text();
}

}  // namespace
