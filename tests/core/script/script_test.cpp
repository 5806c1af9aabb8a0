#include "core/script/script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/asset/asset_manager.h"
#include "core/base/task_list.h"
#include "core/script/lua_stack.h"
#include "core/script/lua_table.h"
#include "core/script/script_code.h"
#include "tests/core/script/script_test_env.h"
#include "tests/support/headless_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::LogCapture;
using test_support::TempFolder;
using test_support::TestOs;

class ScriptTest : public testing::Test {
 protected:
  // Writes a script file and answers its logical name.
  std::string WriteScript(const std::string& name, const std::string& source) {
    return "::" + folder_.WriteFile(name, source);
  }

  std::string Global(TScript& script, const char* name) {
    return script_test::GlobalText(script.GetState(), name);
  }

  TempFolder folder_;
  LogCapture log_;
};

// A handle that counts its deletions.
int gHandlesDeleted = 0;
class CountedTable : public TLuaTable {
 public:
  using TLuaTable::TLuaTable;
  ~CountedTable() override { ++gHandlesDeleted; }
};

// --- Running files and coroutines -------------------------------------------------------

TEST_F(ScriptTest, AMainChunkReturningAFunctionRunsAsACoroutineOnIdlePasses) {
  const std::string name = WriteScript("steps.lua", R"(
    steps = "start"
    return function()
      steps = steps .. " a"
      coroutine.yield()
      steps = steps .. " b"
      coroutine.yield()
      steps = steps .. " c"
    end
  )");
  TTaskList tasks;
  TScript* script = new TScript();
  tasks.Add(script);
  EXPECT_FALSE(script->IsScheduled()) << "a new script is a stopped task";

  ASSERT_TRUE(script->RunScript(name.c_str()));
  EXPECT_EQ(Global(*script, "steps"), "start a") << "runs to its first yield at once";
  EXPECT_TRUE(script->IsScheduled());
  EXPECT_TRUE(script->IsYielded());

  TestOs().AdvanceMs(16);
  tasks.Run(kIdlePass);
  EXPECT_EQ(Global(*script, "steps"), "start a b");

  tasks.Run(kFramePass);
  EXPECT_EQ(Global(*script, "steps"), "start a b") << "scripts run in the idle pass only";

  TestOs().AdvanceMs(16);
  tasks.Run(kIdlePass);
  EXPECT_EQ(Global(*script, "steps"), "start a b c");
  EXPECT_FALSE(script->IsScheduled()) << "the coroutine ended, so the task stopped";
  EXPECT_TRUE(tasks.Contains(script)) << "but it stays in its list";
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(ScriptTest, ACoroutineThatEndsWithoutYieldingFailsOnItsNextResume) {
  const std::string name = WriteScript("once.lua", "return function() done = 1 end");
  TScript script;
  ASSERT_TRUE(script.RunScript(name.c_str()));
  EXPECT_EQ(Global(script, "done"), "1");
  EXPECT_TRUE(script.IsScheduled()) << "still scheduled after a run without a yield";

  TestOs().AdvanceMs(1);
  ASSERT_TRUE(script.IsDue(kIdlePass));
  EXPECT_TRUE(script.Run()) << "the task stays in its list";
  EXPECT_FALSE(script.IsScheduled());
  ASSERT_EQ(log_.Messages().size(), 1u);
  EXPECT_NE(log_.Messages()[0].find("lua_resume ERROR: "), std::string::npos);
  EXPECT_NE(log_.Messages()[0].find("cannot resume dead coroutine"), std::string::npos);
}

TEST_F(ScriptTest, AnErrorInsideTheCoroutineIsLoggedAndStopsTheTask) {
  const std::string name = WriteScript("fails.lua", R"(
    return function()
      coroutine.yield()
      error("second step broke")
    end
  )");
  TScript script;
  ASSERT_TRUE(script.RunScript(name.c_str()));
  EXPECT_TRUE(script.OnFire());
  EXPECT_FALSE(script.IsScheduled());
  ASSERT_EQ(log_.Messages().size(), 1u);
  EXPECT_EQ(log_.Messages()[0].rfind("lua_resume ERROR: ", 0), 0u);
  EXPECT_NE(log_.Messages()[0].find("second step broke"), std::string::npos);
}

TEST_F(ScriptTest, ACoroutineFailingBeforeItsFirstYieldIsLoggedAtTheStart) {
  TScript script;
  lua_State* L = script.GetState();
  ASSERT_EQ(script.DoLuaString("function Start() return function() error('no first step') end end"), 0);
  lua_getglobal(L, "Start");
  EXPECT_EQ(script.RunFunction(0, 1), 0) << "the call itself succeeded";
  ASSERT_EQ(log_.Messages().size(), 1u);
  EXPECT_EQ(log_.Messages()[0].rfind("lua_resume error: ", 0), 0u) << log_.Messages()[0];
  EXPECT_NE(log_.Messages()[0].find("no first step"), std::string::npos);
  EXPECT_FALSE(script.IsYielded());
  lua_settop(L, 0);

  EXPECT_TRUE(script.OnFire());
  EXPECT_FALSE(script.IsScheduled()) << "nothing left to resume, so the task stops";
  EXPECT_EQ(script.DoLuaString("after = 1"), 0) << "the state is still usable";
  EXPECT_EQ(Global(script, "after"), "1");
}

TEST_F(ScriptTest, ResumePassesValuesToTheYieldAndFreesAttachedHandles) {
  gHandlesDeleted = 0;
  TScript script;
  lua_State* L = script.GetState();
  ASSERT_EQ(script.DoLuaString(R"(
    return function()
      local a, b = coroutine.yield()
      got = a .. "+" .. b
      coroutine.yield()
    end
  )"),
            0);
  ASSERT_TRUE(script.IsYielded());
  lua_newtable(L);
  ASSERT_TRUE((new CountedTable(L))->AttachToScript());
  lua_pushstring(L, "x");
  lua_pushnumber(L, 2);
  EXPECT_EQ(script.Resume(2), 0);
  EXPECT_EQ(gHandlesDeleted, 1) << "handles of the previous call are gone";
  EXPECT_EQ(Global(script, "got"), "x+2");
  EXPECT_TRUE(script.IsYielded());
}

TEST_F(ScriptTest, AChunkThatFailsToLoadIsReportedThroughAlert) {
  TAssetManager manager;
  platform::Service<TAssetManager>::ScopedInstall installed(&manager);
  const std::string name = WriteScript("damaged.lua", "value = 1");
  const char damaged[] = "\033Lua\x50 not a chunk";
  auto code = std::make_shared<TScriptCode>(damaged, sizeof damaged - 1);
  manager.SetAsset(name.c_str(), code);

  TScript script;
  EXPECT_FALSE(script.RunScript(name.c_str()));
  ASSERT_EQ(log_.Messages().size(), 1u);
  EXPECT_EQ(log_.Messages()[0].rfind("Lua error: ", 0), 0u) << log_.Messages()[0];
  EXPECT_EQ(Global(script, "value"), "(nil)");
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTest, RunScriptFailures) {
  TScript script;
  EXPECT_FALSE(script.RunScript(""));
  EXPECT_FALSE(script.RunScript(("::" + folder_.Join("absent.lua")).c_str()));
  EXPECT_TRUE(log_.Messages().empty()) << "a missing file is not reported";

  EXPECT_FALSE(script.RunScript(WriteScript("syntax.lua", "x = = 1").c_str()));
  ASSERT_EQ(log_.Messages().size(), 1u);
  EXPECT_EQ(log_.Messages()[0].rfind("Lua error: ", 0), 0u) << log_.Messages()[0];

  EXPECT_FALSE(script.RunScript(WriteScript("runtime.lua", "local x = nil; x.field = 1").c_str()));
  ASSERT_EQ(log_.Messages().size(), 3u);
  EXPECT_EQ(log_.Messages()[1].rfind("Lua error: ", 0), 0u);
  EXPECT_EQ(log_.Messages()[2].rfind("Failed to run script ::", 0), 0u);
  EXPECT_NE(log_.Messages()[2].find("runtime.lua: 1"), std::string::npos) << "the code of a run-time error";
  EXPECT_NE(log_.Messages()[2].find("runtime.lua: 1 (a run-time error, its message logged above); the script stopped"),
            std::string::npos)
      << "the code comes with its meaning: " << log_.Messages()[2];
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

// --- Compiled chunks --------------------------------------------------------------------

TEST_F(ScriptTest, CompiledChunksAreCachedWhileHeld) {
  TAssetManager manager;
  platform::Service<TAssetManager>::ScopedInstall installed(&manager);
  const std::string name = WriteScript("cached.lua", "value = 1");
  auto first = TScriptCode::Compile(name.c_str(), "", nullptr);
  ASSERT_NE(first, nullptr);
  folder_.WriteFile("cached.lua", "value = = broken");
  auto second = TScriptCode::Compile(name.c_str(), "", nullptr);
  EXPECT_EQ(first, second) << "the held object, without reading the file again";

  first.reset();
  second.reset();
  str error;
  EXPECT_EQ(TScriptCode::Compile(name.c_str(), "", &error), nullptr) << "released, so compiled again";
  EXPECT_GT(error.length(), 0);
}

TEST_F(ScriptTest, CompilingWorksWithoutAnAssetManager) {
  platform::Service<TAssetManager>::ScopedInstall installed(nullptr);
  const std::string name = WriteScript("plain.lua", "value = 41 + 1");
  auto code = TScriptCode::Compile(name.c_str(), "", nullptr);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(GetScriptCodeData(code), code->Bytes());
  EXPECT_EQ(GetScriptCodeData(code)[0], '\033') << "a compiled chunk";
  EXPECT_EQ(AsScriptCode(code), code);
  EXPECT_EQ(TScriptCode::Compile("", "", nullptr), nullptr);

  TScript script;
  EXPECT_TRUE(script.RunScript(name.c_str()));
  EXPECT_EQ(Global(script, "value"), "42");
}

// --- Source strings ---------------------------------------------------------------------

TEST_F(ScriptTest, DoLuaStringRunsTextAndKeepsWhatItDefines) {
  TScript script;
  EXPECT_EQ(script.DoLuaString("function Twice(x) return 2 * x end"), 0);
  EXPECT_EQ(script.DoLuaString("answer = Twice(21)"), 0);
  EXPECT_EQ(Global(script, "answer"), "42");
  EXPECT_EQ(script.DoLuaString("return 1, 2", -1, 2), 0);
  EXPECT_EQ(script.PopNumber(), 2);
  EXPECT_EQ(script.PopNumber(), 1);
  EXPECT_EQ(script.DoLuaString("value = 'abc' and nonsense", 13), 0) << "an explicit length";
  EXPECT_EQ(Global(script, "value"), "abc");
  EXPECT_EQ(script.DoLuaString("path = LUA_PATH"), 0);
  EXPECT_EQ(Global(script, "path"), "assets/?;?;../?;../../?");
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTest, DoLuaStringReportsSyntaxErrorsAndCallsLuaErrorMessage) {
  TScript script;
  ASSERT_EQ(script.DoLuaString("function LuaErrorMessage(text) reported = text end"), 0);
  EXPECT_EQ(script.DoLuaString("x = = 1"), LUA_ERRSYNTAX);
  ASSERT_EQ(log_.Messages().size(), 1u);
  const std::string line = log_.Messages()[0];
  EXPECT_EQ(line.rfind("DoLuaString Lua Error: ", 0), 0u) << line;
  EXPECT_NE(line.find("\n\twhen parsing x = = 1"), std::string::npos) << line;
  EXPECT_EQ(Global(script, "reported").rfind("Lua Error: ", 0), 0u);
  EXPECT_NE(Global(script, "reported").find("\n\twhen parsing"), std::string::npos);
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTest, DoLuaStringRunTimeErrorsLogOnlyTheAlertLine) {
  TScript script;
  EXPECT_EQ(script.DoLuaString("error('plain failure')"), LUA_ERRRUN);
  ASSERT_EQ(log_.Messages().size(), 1u);
  EXPECT_EQ(log_.Messages()[0].rfind("Lua error: ", 0), 0u);
  EXPECT_NE(log_.Messages()[0].find("plain failure"), std::string::npos);
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTest, AFailingLuaErrorMessageIsLoggedNotThrown) {
  TScript script;
  ASSERT_EQ(script.DoLuaString("function LuaErrorMessage(text) error('report broke') end"), 0);
  EXPECT_EQ(script.DoLuaString("x = = 1"), LUA_ERRSYNTAX);
  EXPECT_TRUE(log_.Contains("report broke"));
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

// --- Calling functions ------------------------------------------------------------------

TEST_F(ScriptTest, RunFunctionWithSeveralResultsReportsAFailure) {
  TScript script;
  ASSERT_EQ(script.DoLuaString("function Broken() error('nope') end"), 0);
  lua_State* L = script.GetState();
  lua_getglobal(L, "Broken");
  EXPECT_EQ(script.RunFunction(0, 2), LUA_ERRRUN);
  EXPECT_TRUE(log_.Contains("TScript::RunFunction failure. Too many return results? (2, FAILURE CODE 1): a run-time "
                            "error, its message logged above; the call gives no results"))
      << log_.Text();
  EXPECT_TRUE(log_.Contains("Lua error: "));
}

TEST_F(ScriptTest, RunFunctionPassesArgumentsAndResults) {
  TScript script;
  ASSERT_EQ(script.DoLuaString("function Join(a, b) return a .. b, 'second' end"), 0);
  lua_State* L = script.GetState();
  lua_getglobal(L, "Join");
  lua_pushstring(L, "x");
  lua_pushstring(L, "y");
  ASSERT_EQ(script.RunFunction(2, 2), 0);
  EXPECT_EQ(std::string(script.PopString().c_str()), "second");
  EXPECT_EQ(std::string(script.PopString().c_str()), "xy");
  EXPECT_EQ(lua_gettop(L), 0);
}

// A script that takes the calls made while its coroutine is suspended.
class QueueingScript : public TScript {
 public:
  bool CallWhileSuspended() override {
    ++offered;
    if (!take) return TScript::CallWhileSuspended();
    lua_setglobal(GetState(), "queued");
    return true;
  }
  bool take = true;
  int offered = 0;
};

TEST_F(ScriptTest, CallsWhileSuspendedAreOfferedAsClosures) {
  QueueingScript script;
  const std::string name = WriteScript("waits.lua", R"(
    function Add(a, b) sum = a + b; return sum end
    return function()
      while true do coroutine.yield() end
    end
  )");
  ASSERT_TRUE(script.RunScript(name.c_str()));
  ASSERT_TRUE(script.IsYielded());
  lua_State* L = script.GetState();

  lua_pushstring(L, "caller's own value");
  const int height = lua_gettop(L);
  lua_getglobal(L, "Add");
  lua_pushnumber(L, 2);
  lua_pushnumber(L, 3);
  EXPECT_EQ(script.RunFunction(2, 1), 0);
  EXPECT_EQ(script.offered, 1);
  EXPECT_EQ(lua_gettop(L), height + 1) << "nil stands in for the result of the deferred call";
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(Global(script, "sum"), "(nil)") << "taken, so not called yet";

  ASSERT_EQ(script.DoLuaString("later = 1"), 0) << "source text is offered too";
  EXPECT_EQ(script.offered, 2);
  EXPECT_EQ(lua_gettop(L), height) << "the caller's value is left alone";
  EXPECT_EQ(Global(script, "later"), "(nil)");

  script.take = false;
  ASSERT_EQ(script.DoLuaString("queued()"), 0) << "offered, not taken, so run at once";
  EXPECT_EQ(script.offered, 3);
  EXPECT_EQ(Global(script, "later"), "1") << "the deferred chunk ran when its closure was called";

  lua_getglobal(L, "Add");
  lua_pushnumber(L, 2);
  lua_pushnumber(L, 3);
  ASSERT_EQ(script.RunFunction(2, 0), 0);
  EXPECT_EQ(script.offered, 4);
  EXPECT_EQ(Global(script, "sum"), "5") << "the closure calls the function with its arguments";

  lua_getglobal(L, "Add");
  lua_pushnumber(L, 10);
  lua_pushnumber(L, 20);
  EXPECT_EQ(script.RunFunction(2, 1), 0);
  EXPECT_EQ(script.offered, 5);
  EXPECT_EQ(script.PopNumber(), 30) << "not taken, so called at once";
  EXPECT_EQ(lua_gettop(L), height);
  EXPECT_TRUE(script.IsYielded()) << "the coroutine is still waiting";
}

// --- Globals and handles ----------------------------------------------------------------

TEST_F(ScriptTest, GlobalAccessors) {
  TScript script;
  script.SetGlobalString("greeting", "hi");
  EXPECT_EQ(Global(script, "greeting"), "hi");
  ASSERT_EQ(script.DoLuaString("Config = { speed = 3 }; Count = '7'"), 0);
  std::unique_ptr<TLuaTable> config(script.GetGlobalTable("Config"));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->GetNumber("speed", 0), 3);
  EXPECT_EQ(script.GetGlobalTable("Count"), nullptr);
  EXPECT_EQ(script.GetGlobalTable("Nothing"), nullptr);
  EXPECT_EQ(script.GetGlobalNumber("Count"), 7);
  EXPECT_EQ(script.GetGlobalNumber("Nothing"), 0);
  EXPECT_EQ(lua_gettop(script.GetState()), 0);
}

TEST_F(ScriptTest, AttachedHandlesLiveUntilTheNextCall) {
  gHandlesDeleted = 0;
  TScript script;
  lua_State* L = script.GetState();
  lua_newtable(L);
  auto* handle = new CountedTable(L);
  EXPECT_TRUE(handle->AttachToScript());
  ASSERT_EQ(script.DoLuaString("x = 1"), 0) << "runs a function, which frees the handles";
  EXPECT_EQ(gHandlesDeleted, 1);

  lua_newtable(L);
  EXPECT_TRUE((new CountedTable(L))->AttachToScript());
  {
    TScript* other = script.CreateThreadScript();
    delete other;
  }
  EXPECT_EQ(gHandlesDeleted, 1) << "still owned by the first script";
  lua_newtable(L);
  auto* orphan = new CountedTable(L);
  EXPECT_FALSE(orphan->AttachToScript()) << "the thread script was named last and is gone";
  delete orphan;
  EXPECT_EQ(gHandlesDeleted, 2);
}

TEST_F(ScriptTest, ScriptsOnThreadsShareGlobalsAndRunTheirOwnCoroutines) {
  TScript parent;
  std::unique_ptr<TScript> child(parent.CreateThreadScript());
  lua_setgcthreshold(parent.GetState(), 0);  // a full collection: the thread must survive it
  ASSERT_EQ(parent.DoLuaString("shared = 'from parent'"), 0);
  EXPECT_EQ(Global(*child, "shared"), "from parent");

  lua_State* L = child->GetState();
  lua_getglobal(L, "_SCRIPT");
  EXPECT_EQ(lua_touserdata(L, -1), child.get()) << "names the script made last";
  lua_pop(L, 1);

  ASSERT_EQ(child->DoLuaString("return function() coroutine.yield(); shared = 'from child' end"), 0);
  EXPECT_TRUE(child->IsYielded());
  EXPECT_FALSE(parent.IsYielded());
  EXPECT_TRUE(child->OnFire());
  EXPECT_EQ(Global(parent, "shared"), "from child");
  EXPECT_FALSE(child->IsScheduled());
}

// --- Pop operations ---------------------------------------------------------------------

TEST_F(ScriptTest, PopBoolAnswersAndLogsByType) {
  TScript script;
  lua_State* L = script.GetState();
  const struct {
    const char* expression;
    bool expected;
    const char* logged;
  } cases[] = {
      {"nil", false, nullptr},
      {"true", true, nullptr},
      {"false", false, nullptr},
      {"2", true, nullptr},
      {"0", false, nullptr},
      {"'yes'", false, "PopBool used on lua string yes"},
      {"{}", false, "PopBool used on a type that isn't a number, a boolean, or nil. (type: 5, a table); read as false"},
      {"coroutine.create(function() end)", false,
       "PopBool used on a type that isn't a number, a boolean, or nil. (type: 8, a thread); read as false"},
  };
  for (const auto& c : cases) {
    lua_pushnumber(L, 99);
    ASSERT_EQ(script.DoLuaString((std::string("return ") + c.expression).c_str(), -1, 1), 0);
    const size_t logged = log_.Messages().size();
    EXPECT_EQ(script.PopBool(), c.expected) << c.expression;
    EXPECT_EQ(lua_gettop(L), 1) << c.expression;
    if (c.logged) {
      ASSERT_EQ(log_.Messages().size(), logged + 1) << c.expression;
      EXPECT_EQ(log_.Messages().back(), c.logged);
    } else {
      EXPECT_EQ(log_.Messages().size(), logged) << c.expression;
    }
    lua_settop(L, 0);
  }
}

TEST_F(ScriptTest, PopNumberStringAndColor) {
  TScript script;
  lua_State* L = script.GetState();
  ASSERT_EQ(script.DoLuaString("return '12', {}, { 1, 0.5, nil, 0.25 }, 'text'", -1, 4), 0);
  EXPECT_EQ(std::string(script.PopString().c_str()), "text");
  EXPECT_EQ(script.PopColor(), TColor(1, 0.5f, 0, 0.25f));
  EXPECT_EQ(script.PopNumber(), 0) << "a table is not a number";
  EXPECT_EQ(script.PopNumber(), 12);
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_EQ(script.PopNumber(), 0) << "an empty stack stays empty";
  EXPECT_EQ(lua_gettop(L), 0);
}

// --- Base functions ---------------------------------------------------------------------

TEST_F(ScriptTest, AlertLogsItsArgumentAndDebugOutDoesNothing) {
  TScript script;
  ASSERT_EQ(script.DoLuaString("_ALERT('something odd'); DebugOut('quiet')"), 0);
  EXPECT_EQ(log_.Messages(), (std::vector<std::string>{"Lua error: something odd"}));
}

// Scripts may make their globals strict: reading or writing an undeclared name raises.
// The engine's own look-ups must neither trip over that nor let the error escape.
constexpr const char* kStrictGlobals = R"(
  setmetatable(getfenv(0), {
    __index = function(t, k) error("undeclared global " .. k, 2) end,
    __newindex = function(t, k) error("undeclared global " .. k, 2) end,
  })
)";

TEST_F(ScriptTest, StrictGlobalsNeverThrowAtTheEngine) {
  QueueingScript script;
  script.take = false;
  ASSERT_EQ(script.DoLuaString("Declared = { n = 1 }; Count = 5"), 0);
  ASSERT_EQ(script.DoLuaString(kStrictGlobals), 0);

  EXPECT_EQ(script.DoLuaString("x = = 1"), LUA_ERRSYNTAX) << "no LuaErrorMessage: none is called";
  EXPECT_TRUE(log_.Contains("DoLuaString Lua Error: "));

  std::unique_ptr<TLuaTable> declared(script.GetGlobalTable("Declared"));
  EXPECT_NE(declared, nullptr);
  EXPECT_EQ(script.GetGlobalNumber("Count"), 5);
  const size_t before = log_.Messages().size();
  EXPECT_EQ(script.GetGlobalTable("Missing"), nullptr);
  EXPECT_EQ(script.GetGlobalNumber("Missing"), 0);
  script.SetGlobalString("Fresh", "x");
  ASSERT_EQ(log_.Messages().size(), before + 3) << "each refusal is logged";
  EXPECT_NE(log_.Messages()[before].find("Lua error: "), std::string::npos);
  EXPECT_NE(log_.Messages()[before].find("undeclared global Missing"), std::string::npos);
  EXPECT_NE(log_.Messages()[before + 2].find("undeclared global Fresh"), std::string::npos);
  script.SetGlobalString("Count", "6");
  EXPECT_EQ(script.GetGlobalNumber("Count"), 6) << "declared names work as before";

  // While suspended, a call is wrapped by GetClosure, which is not declared yet.
  ASSERT_EQ(script.DoLuaString("return function() while true do coroutine.yield() end end"), 0);
  ASSERT_TRUE(script.IsYielded());
  lua_State* L = script.GetState();
  const int height = lua_gettop(L);
  lua_getglobal(L, "print");
  EXPECT_NE(script.RunFunction(0, 0), 0) << "GetClosure could not be defined: logged, then refused";
  EXPECT_EQ(lua_gettop(L), height + 1) << "only the error value is left";
  lua_settop(L, height);
  EXPECT_TRUE(script.IsYielded());

  std::unique_ptr<TScript> first(script.CreateThreadScript());
  first.reset();  // clears "_SCRIPT"
  std::unique_ptr<TScript> second(script.CreateThreadScript());
  lua_pushstring(L, "_SCRIPT");
  lua_rawget(L, LUA_GLOBALSINDEX);
  EXPECT_EQ(lua_touserdata(L, -1), second.get()) << "set again although the name was gone";
  lua_pop(L, 1);
}

TEST_F(ScriptTest, AFailingReadWhileTheCoroutineWaitsIsLoggedNotThrown) {
  TScript script;
  ASSERT_EQ(script.DoLuaString(R"(
    Style = setmetatable({}, { __index = function(t, k) error("no field " .. k) end })
    return function() while true do coroutine.yield() end end
  )"),
            0);
  ASSERT_TRUE(script.IsYielded());
  std::unique_ptr<TLuaTable> style(script.GetGlobalTable("Style"));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->GetNumber("width", 12), 12);
  EXPECT_TRUE(log_.Contains("no field width"));
  EXPECT_TRUE(script.IsYielded());
  EXPECT_TRUE(script.OnFire()) << "the coroutine goes on";
  EXPECT_TRUE(script.IsScheduled());
}

TEST_F(ScriptTest, LuaPathIsProcessWide) {
  const str original = TScript::GetLuaPath();
  TScript::SetLuaPath("scripts/?.lua");
  TScript script;
  ASSERT_EQ(script.DoLuaString("path = LUA_PATH"), 0);
  EXPECT_EQ(Global(script, "path"), "scripts/?.lua");
  TScript::SetLuaPath(original);
}

}  // namespace
