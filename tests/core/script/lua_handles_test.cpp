#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/script/lua_function.h"
#include "core/script/lua_object_wrapper.h"
#include "core/script/lua_stack.h"
#include "core/script/lua_table.h"
#include "core/script/native_function.h"
#include "tests/core/script/script_test_env.h"
#include "tests/support/log_capture.h"

namespace {

using script_test::BareState;

// Pushes the value of a global (or of an expression) and makes a handle of it.
template <class Handle>
std::unique_ptr<Handle> HandleOf(BareState& L, const std::string& expression) {
  EXPECT_EQ(L.Run("_handle_value = " + expression), "");
  L.PushGlobal("_handle_value");
  auto handle = std::make_unique<Handle>(L.get());
  EXPECT_EQ(L.Run("_handle_value = nil"), "");
  return handle;
}

int gCollected = 0;
int CountCollection(lua_State*) {
  ++gCollected;
  return 0;
}

// Pushes a userdata whose collection bumps gCollected.
void PushWatchedUserdata(lua_State* L) {
  lua_newuserdata(L, 1);
  lua_newtable(L);
  lua_pushstring(L, "__gc");
  lua_pushcfunction(L, &CountCollection);
  lua_settable(L, -3);
  lua_setmetatable(L, -2);
}

void CollectAll(lua_State* L) { lua_setgcthreshold(L, 0); }

TEST(LuaObjectWrapperTest, AHandleTakesTheTopValueAndKeepsItAliveUntilDeleted) {
  BareState L;
  gCollected = 0;
  lua_pushnumber(L, 1);
  PushWatchedUserdata(L);
  auto handle = std::make_unique<TLuaObjectWrapper>(L.get());
  EXPECT_EQ(lua_gettop(L), 1) << "the value is popped";

  CollectAll(L);
  EXPECT_EQ(gCollected, 0) << "the handle anchors the value";
  handle->Push();
  EXPECT_EQ(lua_type(L, -1), LUA_TUSERDATA);
  lua_pop(L, 1);

  handle.reset();
  CollectAll(L);
  EXPECT_EQ(gCollected, 1) << "deleting the handle releases the value";
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST(LuaObjectWrapperTest, TwoHandlesOfOneValueAreIndependent) {
  BareState L;
  auto first = HandleOf<TLuaObjectWrapper>(L, "'shared'");
  auto second = HandleOf<TLuaObjectWrapper>(L, "'shared'");
  first.reset();
  EXPECT_EQ(std::string(second->GetString().c_str()), "shared");
}

TEST(LuaObjectWrapperTest, GetStringGivesTextOnlyForStringsAndNumbers) {
  BareState L;
  const struct {
    const char* expression;
    const char* text;
  } cases[] = {{"'abc'", "abc"}, {"12.5", "12.5"}, {"{}", ""}, {"true", ""}, {"nil", ""}, {"print", ""}};
  for (const auto& c : cases) {
    auto handle = HandleOf<TLuaObjectWrapper>(L, c.expression);
    EXPECT_EQ(std::string(handle->GetString().c_str()), c.text) << c.expression;
    EXPECT_EQ(lua_gettop(L), 0) << c.expression;
  }
}

class LuaTableTest : public testing::Test {
 protected:
  void SetUp() override {
    table_ = HandleOf<TLuaTable>(L, R"({
      name = "box", count = 3, half = 0.5, numeric = "42", flag = false, yes = true,
      inner = { deep = "x" }, color = { 1, 0.5 }, full = { 0.1, 0.2, 0.3, 0.4 }, fn = print,
      "first", "second", { 9 }
    })");
  }

  BareState L;
  std::unique_ptr<TLuaTable> table_;
};

TEST_F(LuaTableTest, StringFieldsUseTheDefaultOnlyWhenNil) {
  const struct {
    const char* key;
    const char* expected;
  } cases[] = {{"name", "box"}, {"count", "3"}, {"inner", ""}, {"flag", ""}, {"fn", ""}, {"missing", "dflt"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(table_->GetString(c.key, "dflt").c_str()), c.expected) << c.key;
  EXPECT_EQ(std::string(table_->GetStringAt(2, "dflt").c_str()), "second");
  EXPECT_EQ(std::string(table_->GetStringAt(7, "dflt").c_str()), "dflt");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTableTest, NumberAndBoolFields) {
  EXPECT_EQ(table_->GetNumber("count", -1), 3);
  EXPECT_EQ(table_->GetNumber("half", -1), 0.5);
  EXPECT_EQ(table_->GetNumber("numeric", -1), 42) << "numeric strings convert";
  EXPECT_EQ(table_->GetNumber("name", -1), 0) << "not convertible gives 0";
  EXPECT_EQ(table_->GetNumber("missing", -1), -1);
  EXPECT_EQ(table_->GetNumberAt(1, -1), 0);
  EXPECT_EQ(table_->GetNumberAt(9, -1), -1);

  EXPECT_FALSE(table_->GetBool("flag", true)) << "false is not nil";
  EXPECT_TRUE(table_->GetBool("yes", false));
  EXPECT_TRUE(table_->GetBool("count", false)) << "0 and other numbers are true";
  EXPECT_TRUE(table_->GetBool("missing", true));
  EXPECT_FALSE(table_->GetBool("missing", false));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTableTest, TableFieldsGiveNewHandlesOrNull) {
  std::unique_ptr<TLuaTable> inner(table_->GetTable("inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(std::string(inner->GetString("deep", "").c_str()), "x");
  EXPECT_EQ(table_->GetTable("name"), nullptr);
  EXPECT_EQ(table_->GetTable("missing"), nullptr);

  std::unique_ptr<TLuaTable> third(table_->GetTableAt(3));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->GetNumberAt(1, 0), 9);
  EXPECT_EQ(table_->GetTableAt(1), nullptr);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTableTest, ColorsTakeMissingComponentsFromTheDefault) {
  const TColor fallback(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(table_->GetColor("color", fallback), TColor(1, 0.5f, 0.3f, 0.4f));
  EXPECT_EQ(table_->GetColor("full", TColor()), TColor(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(table_->GetColor("name", fallback), fallback) << "not a table";
  EXPECT_EQ(table_->GetColor("missing", fallback), fallback);
  EXPECT_EQ(table_->GetColorAt(3, fallback), TColor(9, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaTableTest, IndexMetamethodsApplyToReads) {
  ASSERT_EQ(L.Run("proxy = setmetatable({}, { __index = function(t, k) return k .. '!' end })"), "");
  L.PushGlobal("proxy");
  TLuaTable proxy(L.get());
  EXPECT_EQ(std::string(proxy.GetString("hey", "").c_str()), "hey!");
  EXPECT_EQ(std::string(proxy.GetStringAt(4, "").c_str()), "4!");
}

TEST(LuaTableNextTest, WalksEveryEntryOnceAndEndsWithANullKey) {
  BareState L;
  auto empty = HandleOf<TLuaTable>(L, "{}");
  TLuaObjectWrapper* key = nullptr;
  EXPECT_EQ(empty->Next(key), nullptr);
  EXPECT_EQ(key, nullptr);

  auto table = HandleOf<TLuaTable>(L, "{ a = 1, b = 2, [3] = 'c' }");
  std::vector<std::string> seen;
  key = nullptr;
  while (TLuaTable* value = table->Next(key)) {
    ASSERT_NE(key, nullptr);
    seen.push_back(std::string(key->GetString().c_str()) + "=" + value->GetString().c_str());
    delete value;
  }
  EXPECT_EQ(key, nullptr);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"3=c", "a=1", "b=2"}));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaFunctionTest, AFunctionHandleCanBeCalledLater) {
  BareState L;
  ASSERT_EQ(L.Run("function Add(a, b) return a + b end"), "");
  L.PushGlobal("Add");
  TLuaFunction add(L.get());
  ASSERT_EQ(L.Run("Add = nil"), "");

  add.Push();
  lua_pushnumber(L, 2);
  lua_pushnumber(L, 3);
  ASSERT_EQ(lua_pcall(L, 2, 1, 0), 0);
  EXPECT_EQ(lua_tonumber(L, -1), 5);
  lua_pop(L, 1);
}

// A native that reads a table field whose __index raises an error, and notes the stack as
// the error passes through it.
int gHeightBefore = -1;
int gHeightWhileRaising = -1;
std::string gTopWhileRaising;
int ReadFailingField(lua_State* L) {
  lua_pushstring(L, "below");  // something of the caller's own on the stack
  gHeightBefore = lua_gettop(L);
  lua_pushvalue(L, 1);
  TLuaTable table(L);
  try {
    table.GetString("boom", "dflt");
  } catch (...) {
    gHeightWhileRaising = lua_gettop(L);
    gTopWhileRaising = lua_istable(L, -1) ? "the error table" : "something else";
    throw;
  }
  return 0;
}

TEST(LuaStackGuardTest, AnErrorThroughAHandleLeavesTheCallersStackWithTheMessageOnTop) {
  BareState L;
  lua_register(L, "ReadFailingField", &ReadFailingField);
  ASSERT_EQ(L.Run(R"(
    local t = setmetatable({}, { __index = function() error({ text = "field failed" }) end })
    ok, failure = pcall(ReadFailingField, t)
    message = type(failure) == "table" and failure.text
  )"),
            "");
  EXPECT_EQ(gHeightWhileRaising, gHeightBefore + 1) << "the caller's values plus the error value";
  EXPECT_EQ(gTopWhileRaising, "the error table");
  EXPECT_EQ(L.GlobalString("message"), "field failed") << "the protected call receives the message intact";
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaStackGuardTest, AnErrorNothingCanCatchIsLoggedAndTheReadFallsBack) {
  BareState L;
  test_support::LogCapture log;
  ASSERT_EQ(L.Run(R"(
    failing = setmetatable({}, { __index = function(t, k) error("cannot read " .. k) end })
  )"),
            "");
  L.PushGlobal("failing");
  TLuaTable table(L.get());
  lua_pushstring(L, "caller's own value");

  const TColor fallback(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(std::string(table.GetString("a", "dflt").c_str()), "dflt");
  EXPECT_EQ(std::string(table.GetStringAt(1, "dflt").c_str()), "dflt");
  EXPECT_EQ(table.GetNumber("b", -1), -1);
  EXPECT_EQ(table.GetNumberAt(2, -1), -1);
  EXPECT_TRUE(table.GetBool("c", true));
  EXPECT_EQ(table.GetTable("d"), nullptr);
  EXPECT_EQ(table.GetTableAt(3), nullptr);
  EXPECT_EQ(table.GetColor("e", fallback), fallback);
  EXPECT_EQ(table.GetColorAt(4, fallback), fallback);

  ASSERT_EQ(log.Messages().size(), 9u) << "one line per failed read";
  EXPECT_EQ(log.Messages()[0].rfind("Lua error: ", 0), 0u);
  EXPECT_NE(log.Messages()[0].find("cannot read a"), std::string::npos) << log.Messages()[0];
  ASSERT_EQ(lua_gettop(L), 1) << "the caller's stack is as it was";
  EXPECT_STREQ(lua_tostring(L, 1), "caller's own value");
}

TEST(LuaStackGuardTest, RestoresTheHeightOnNormalExit) {
  BareState L;
  lua_pushnumber(L, 1);
  {
    TLuaStackGuard guard(L);
    lua_pushnumber(L, 2);
    lua_pushnumber(L, 3);
  }
  EXPECT_EQ(lua_gettop(L), 1);
}

}  // namespace
