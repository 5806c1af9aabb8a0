#include "core/script/script_binding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/core/script/script_test_env.h"

namespace {

using script_test::BareState;

class Counter {
 public:
  void Add(int amount) { total += amount; }
  int Total() const { return total; }
  str Describe(const str& prefix, bool loud) { return prefix + (loud ? str("LOUD") : str("quiet")); }
  int total = 0;
};

// The binding a counter keeps for its script functions.
TScriptBinding<Counter> BindCounter(lua_State* L, Counter& counter) {
  TScriptBinding<Counter> binding(L, counter);
  binding.Method("Add", &Counter::Add);
  binding.Method("Total", &Counter::Total);
  binding.Method("Describe", &Counter::Describe);
  return binding;
}

class ScriptBindingTest : public testing::Test {
 protected:
  BareState L;
};

TEST_F(ScriptBindingTest, BoundFunctionsRunOnTheirObjectAndConvertAsNativeFunctionsDo) {
  Counter counter;
  TScriptBinding<Counter> binding = BindCounter(L, counter);
  EXPECT_EQ(lua_gettop(L), 0) << "registration leaves the stack as it was";
  EXPECT_EQ(binding.GetNames().size(), 3u);

  ASSERT_EQ(L.Run("Add(2.9); Add('3'); n = Total(); d = Describe(7, 1)"), "");
  EXPECT_EQ(counter.total, 5) << "numbers truncate toward zero, numeric strings count";
  EXPECT_EQ(L.GlobalString("n"), "5");
  EXPECT_EQ(L.GlobalString("d"), "7LOUD");
}

TEST_F(ScriptBindingTest, AFunctionKeptAfterItsOwnerClosedRaisesAScriptErrorNamingIt) {
  // A script keeps the function in a local, a table and a closure; none may reach the
  // deleted object.
  ASSERT_EQ(L.Run("kept = {}"), "");
  {
    auto counter = std::make_unique<Counter>();
    TScriptBinding<Counter> binding = BindCounter(L, *counter);
    ASSERT_EQ(L.Run("kept.add = Add; local total = Total; later = function() return total() end"), "");
    // The owner goes without unbinding (the state it knew may be gone): the binding's end
    // alone cuts the closures off.
  }
  const struct {
    const char* call;
    const char* name;
  } cases[] = {{"kept.add(1)", "Add"}, {"later()", "Total"}, {"Describe('x', true)", "Describe"}};
  for (const auto& c : cases) {
    const std::string error = L.Run(c.call);
    EXPECT_NE(error.find(std::string(c.name) + " was called after its owner closed"), std::string::npos)
        << c.call << ": " << error;
  }
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptBindingTest, UnbindRemovesOnlyTheGlobalsThatAreStillItsOwn) {
  Counter first;
  Counter second;
  TScriptBinding<Counter> older = BindCounter(L, first);
  // A second counter takes over "Add" only.
  TScriptBinding<Counter> newer(L, second);
  newer.Method("Add", &Counter::Add);

  older.Unbind(L);
  EXPECT_FALSE(older.IsBound());
  EXPECT_EQ(L.GlobalString("Total"), "(nil)");
  EXPECT_EQ(L.GlobalString("Describe"), "(nil)");
  ASSERT_EQ(L.Run("Add(4)"), "") << "the newer counter's Add stays";
  EXPECT_EQ(second.total, 4);
  EXPECT_EQ(first.total, 0);

  newer.Unbind(L);
  EXPECT_EQ(L.GlobalString("Add"), "(nil)");
}

TEST_F(ScriptBindingTest, UnbindWithAnotherOrNoStateLeavesTheGlobalsButCutsThemOff) {
  BareState other;
  for (lua_State* current : {static_cast<lua_State*>(other), static_cast<lua_State*>(nullptr)}) {
    Counter counter;
    TScriptBinding<Counter> binding = BindCounter(L, counter);
    binding.Unbind(current);
    L.PushGlobal("Add");
    EXPECT_TRUE(lua_iscfunction(L, -1)) << "a state not named is never touched";
    lua_pop(L, 1);
    EXPECT_NE(L.Run("Add(1)").find("Add was called after its owner closed"), std::string::npos);
    EXPECT_EQ(counter.total, 0);
  }
}

TEST_F(ScriptBindingTest, WithoutAStateNothingIsRegistered) {
  Counter counter;
  TScriptBinding<Counter> binding(nullptr, counter);
  binding.Method("Add", &Counter::Add);
  EXPECT_FALSE(binding.IsBound());
  EXPECT_TRUE(binding.GetNames().empty());
}

TEST_F(ScriptBindingTest, AStateClosedBeforeTheBindingLeavesNothingBehind) {
  // Run under the sanitizers: the state's collector frees every box, and the binding's end
  // touches no freed memory.
  Counter counter;
  auto state = std::make_unique<BareState>();
  TScriptBinding<Counter> binding = BindCounter(*state, counter);
  ASSERT_EQ(state->Run("Add(3)"), "");
  state.reset();
  EXPECT_EQ(counter.total, 3);
}

TEST_F(ScriptBindingTest, AMovedBindingKeepsItsFunctionsWorking) {
  Counter counter;
  TScriptBinding<Counter> moved;
  {
    TScriptBinding<Counter> original = BindCounter(L, counter);
    moved = std::move(original);
  }
  ASSERT_EQ(L.Run("Add(2)"), "");
  EXPECT_EQ(counter.total, 2);
  moved.Unbind(L);
  EXPECT_EQ(L.GlobalString("Add"), "(nil)");
}

TEST_F(ScriptBindingTest, ScriptsCannotReachTheBoxesCollector) {
  Counter counter;
  TScriptBinding<Counter> binding = BindCounter(L, counter);
  // A closure's upvalues are out of a script's reach; the box metatable is hidden even from
  // a native that hands a box out.
  lua_getglobal(L, "Add");
  ASSERT_NE(lua_getupvalue(L, -1, 1), nullptr);
  lua_setglobal(L, "box");
  lua_pop(L, 1);
  EXPECT_EQ(L.Run("assert(getmetatable(box) == false)"), "");
  ASSERT_EQ(L.Run("Add(1)"), "");
  EXPECT_EQ(counter.total, 1);
}

}  // namespace
