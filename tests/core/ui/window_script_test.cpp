// The window script: screens built from window tables, messages and commands reaching the
// waiting coroutine or its queues, timeouts, window types by name, and bad scripts.
#include "core/ui/window_script.h"

#include <gtest/gtest.h>

#include "core/ui/lua_message.h"
#include "core/ui/modal_window.h"
#include "core/ui/window_style.h"
#include "tests/core/ui/window_script_fixture.h"

namespace ui_test {
namespace {

// Screens -----------------------------------------------------------------------------------

TEST_F(WindowScriptTest, AScreenBuildsAModalWindowFromATableWaitsAndGetsAClickRoutedByTheWindowManager) {
  ASSERT_EQ(Run(R"(
    return function()
      local id = PushModal( "menu" )
      MakeDialog { Window { name = "panel", x = 10, y = 20, w = 100, h = 50,
                            Window { name = "inner", x = 5, y = 5, w = 10, h = 10 } },
                   Button { name = "ok", x = 200, y = 200, w = 40, h = 20 } }
      SetCommand( "ok", function() pressed = "ok" end )
      depth = GetWindowDepth()
      local m
      repeat m = WaitForMessage() until m.type ~= kCommandOnly
      got = m.type .. ":" .. m.name
      PopModal( id )
      done = true
    end
  )"),
            0);
  TModalWindow* modal = manager_->GetTopModal();
  ASSERT_NE(modal, screen_);
  EXPECT_EQ(modal->GetName(), "menu");
  EXPECT_EQ(Global("depth"), "2");
  TWindow* panel = modal->FindChild(str("panel"), 1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetRect(), TRect(10, 20, 110, 70));
  TWindow* inner = panel->FindChild(str("inner"), 1);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetScreenRect(), TRect(15, 25, 25, 35));
  EXPECT_EQ(script_->GetWaitState(), TWindowScript::kWaitForMessage);

  Click(210, 210);  // the button: its command runs, the coroutine goes on waiting
  EXPECT_EQ(Global("pressed"), "ok");
  EXPECT_EQ(Global("done"), "(nil)");

  Click(20, 30);  // the inner window takes no click: "mouse:up" reaches the script
  EXPECT_EQ(Global("got"), "4:mouse:up");
  EXPECT_EQ(Global("done"), "true");
  EXPECT_EQ(manager_->GetTopModal(), screen_);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(WindowScriptTest, RunScriptInWindowBuildsIntoThatWindowAndTheCurrentWindowComesBack) {
  AddFile("pause.lua", R"(MakeDialog { Window { name = "paused", w = 30, h = 30 } })");
  LoggingModal* modal = Push("game");
  auto* holder = AddTo(modal, "holder", 0, 0, 100, 100);
  EXPECT_TRUE(manager_->RunScriptInWindow(holder, str("assets/pause.lua")));
  EXPECT_NE(holder->FindChild(str("paused"), 1), nullptr);
  EXPECT_EQ(script_->GetCurrentWindow(), modal);

  EXPECT_FALSE(manager_->RunScriptInWindow(holder, str("assets/missing.lua")));
  EXPECT_EQ(ErrorLines().size(), 1u);
}

// Messages and commands -------------------------------------------------------------------

class ScriptQueueTest : public WindowScriptTest {
 protected:
  ScriptQueueTest() {
    RegisterLuaMethod(script_->GetState(), "Deliver", static_cast<ScriptQueueTest*>(this), &ScriptQueueTest::Deliver);
    RegisterLuaMethod(script_->GetState(), "HandCommand", static_cast<ScriptQueueTest*>(this), &ScriptQueueTest::HandCommand);
  }
  // A message as the window manager hands it over.
  bool Deliver(int code, const str& name) { return script_->ToScript(std::make_unique<TMessage>(code, name, nullptr), nullptr); }
  // A command (the global function of that name) as a dialog or a button hands it over.
  bool HandCommand(const str& functionName) {
    lua_State* L = script_->GetState();
    lua_getglobal(L, functionName.c_str());
    TLuaFunction command(L);
    return script_->ToScript(nullptr, &command);
  }
  // How many messages and commands wait in the script's queues.
  std::string Queued() {
    Run("queued = table.getn( gMessageQueue ) + table.getn( gCommandQueue )");
    return Global("queued");
  }
};

TEST_F(ScriptQueueTest, MessagesWhileTheCoroutineRunsAreQueuedAndComeOutNewestFirst) {
  ASSERT_EQ(Run(R"(
    function Note() notes = ( notes or "" ) .. "command;" end
    return function()
      Deliver( 1000, "first" )
      Deliver( 1001, "second" )
      HandCommand( "Note" )
      local a = WaitForMessage()
      local b = WaitForMessage()
      order = a.name .. "," .. b.name
      local c = WaitForMessage()
      last = c.name
    end
  )"),
            0);
  EXPECT_EQ(Global("order"), "second,first");
  EXPECT_EQ(Global("notes"), "(nil)") << "a queued command runs once the coroutine has waited";
  EXPECT_TRUE(Deliver(1002, str("third")));
  EXPECT_EQ(Global("notes"), "command;");
  EXPECT_EQ(Global("last"), "third");
}

TEST_F(ScriptQueueTest, AWaitingCoroutineIsResumedAtOnceAndACommandAloneComesAsCommandOnly) {
  ASSERT_EQ(Run(R"(
    function Mark() marked = true; return "result" end
    return function()
      while true do
        local m = WaitForMessage()
        seen = ( seen or "" ) .. m.type .. ";"
      end
    end
  )"),
            0);
  EXPECT_TRUE(Deliver(kUserMessageBase, str("x")));
  EXPECT_EQ(Global("seen"), "1000;");
  EXPECT_TRUE(HandCommand(str("Mark")));
  EXPECT_EQ(Global("marked"), "true");
  EXPECT_EQ(Global("gYieldResult"), "result");
  EXPECT_EQ(Global("seen"), "1000;8;");
}

TEST_F(ScriptQueueTest, ASuspendedCoroutineOutsideHandleGetMessageRunsCommandsButDoesNotTakeMessages) {
  ASSERT_EQ(Run(R"(
    function Mark() marked = true end
    return function() Yield(); resumed = true end
  )"),
            0);
  EXPECT_FALSE(Deliver(kUserMessageBase, str("lost")));
  EXPECT_EQ(Global("resumed"), "(nil)");
  EXPECT_FALSE(HandCommand(str("Mark")));
  EXPECT_EQ(Global("marked"), "true");
}

TEST_F(ScriptQueueTest, ACommandThatIsNotAFunctionIsRefusedAndTheScreenFlowGoesOn) {
  Push("modal", 0, 0, 800, 600);
  ASSERT_EQ(Run(R"(
    notAFunction = "text"
    MakeDialog { Button { name = "ok", x = 10, y = 10, w = 20, h = 20 } }
    SetCommand( "ok", 'CloseWindow()' )
    return function()
      while true do
        local m = WaitForMessage()
        seen = ( seen or "" ) .. m.type .. ";"
      end
    end
  )"),
            0);
  EXPECT_TRUE(logCapture_.Contains("SetCommand('ok') needs a function, not a string"));
  Click(15, 15);  // no action: the click is the button's own
  EXPECT_TRUE(HandCommand(str("notAFunction")));
  EXPECT_TRUE(logCapture_.Contains("not a function was dropped"));
  EXPECT_EQ(Global("seen"), "8;") << "it came as a message without a command";
  EXPECT_TRUE(Deliver(kUserMessageBase, str("later")));
  EXPECT_EQ(Global("seen"), "8;1000;");
  EXPECT_EQ(script_->GetWaitState(), TWindowScript::kWaitForMessage);
}

TEST_F(ScriptQueueTest, ACoroutineThatFailsAtItsStartDropsWhatWasQueuedAndTakesNothingMore) {
  ASSERT_EQ(Run(R"(
    function Mark() marked = true end
    return function()
      Deliver( 1000, "before" )
      HandCommand( "Mark" )
      error( "broken screen flow" )
    end
  )"),
            0);
  EXPECT_EQ(script_->GetWaitState(), TWindowScript::kWaitFailed);
  EXPECT_EQ(Queued(), "0") << "dropped, not kept";
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Deliver(kUserMessageBase, str("typed")));
    EXPECT_FALSE(HandCommand(str("Mark")));
  }
  EXPECT_EQ(Queued(), "0");
  EXPECT_EQ(Global("marked"), "(nil)");
  EXPECT_EQ(ErrorLines().size(), 1u) << "the failure is logged once, the dropped input not at all";
}

// A window that keeps the function its table names, as a button keeps its command.
class KeepingWindow : public TWindow {
 public:
  static std::unique_ptr<TWindow> Create() { return std::make_unique<KeepingWindow>(); }
  void Init(TWindowStyle& style) override {
    TWindow::Init(style);
    kept.reset(style.GetFunction("command"));
  }
  std::unique_ptr<TLuaFunction> kept;
};

TEST_F(WindowScriptTest, WhatTheEngineKeepsFromAScriptCoroutineOutlivesTheCoroutine) {
  // Run under the address checker: a handle tied to the coroutine's own thread would reach
  // freed memory once the collector has taken the ended coroutine.
  Push("modal", 0, 0, 800, 600);
  manager_->RegisterWindowType(str("Keeping"), &KeepingWindow::Create);
  ASSERT_EQ(Run(R"(
    local co = coroutine.create( function()
      MakeDialog { Button { name = "ok", x = 10, y = 10, w = 20, h = 20 },
                   Keeping { name = "keeper", command = function() end } }
      SetCommand( "ok", function() pressed = true end )
      PostMessage( CreateNamedMessage( kUserMessageBase, "posted" ) )
      PostMessageToParent( CreateNamedMessage( kUserMessageBase, "to the parent" ) )
    end )
    coroutine.resume( co )
    co = nil
    collectgarbage()
    collectgarbage()
    return function()
      while true do
        local m = WaitForMessage()
        got = ( got or "" ) .. m.name .. ";"
      end
    end
  )"),
            0);
  Step();
  EXPECT_EQ(Global("got"), "posted;to the parent;");
  Click(15, 15);
  EXPECT_EQ(Global("pressed"), "true");
  auto* keeper = dynamic_cast<KeepingWindow*>(manager_->GetTopModal()->FindChild(str("keeper"), 1));
  ASSERT_NE(keeper, nullptr);
  EXPECT_NE(keeper->kept, nullptr);
  manager_->PopModalsTo(str("modal"));
  Step();  // the windows and their handles go
}

TEST_F(WindowScriptTest, AScriptsOwnPostedMessageComesBackAsItselfAndOneFromAnotherStateAsACopy) {
  ASSERT_EQ(Run(R"(
    return function()
      local mine = CreateNamedMessage( kUserMessageBase + 1, "mine" )
      PostMessage( mine )
      local m = WaitForMessage()
      same = tostring( m == mine )
      m = WaitForMessage()
      other = m.type .. ":" .. m.name
    end
  )"),
            0);
  Step();
  EXPECT_EQ(Global("same"), "true");

  lua_State* elsewhere = lua_open();
  InstallMessageMetatable(elsewhere);
  PushLuaMessage(elsewhere, std::make_unique<TMessage>(kUserMessageBase + 2, str("theirs"), nullptr));
  {
    auto carrier = std::make_unique<TLuaMessageWrapper>(elsewhere);
    EXPECT_TRUE(script_->ToScript(std::move(carrier), nullptr));
  }
  lua_close(elsewhere);
  EXPECT_EQ(Global("other"), "1002:theirs");
}

TEST_F(WindowScriptTest, HandleGetMessageTimesOutOnTheNextIdlePassAfterItsTime) {
  ASSERT_EQ(Run(R"(
    return function()
      local m = HandleGetMessage( 0 )
      first = ( m == nil ) and "timeout" or "message"
      m = HandleGetMessage( 100 )
      second = GetTimer()
    end
  )"),
            0);
  EXPECT_EQ(Global("first"), "(nil)");
  Step(1);
  EXPECT_EQ(Global("first"), "timeout");
  Step(50);
  EXPECT_EQ(Global("second"), "(nil)");
  Step(60);
  EXPECT_EQ(Global("second"), "1111");
}

TEST_F(WindowScriptTest, TextRunWhileTheCoroutineWaitsRunsInsideItAsACommand) {
  ASSERT_EQ(Run("return function() while true do WaitForMessage() end end"), 0);
  ASSERT_EQ(Run("return 6 * 7"), 0);
  EXPECT_EQ(Global("gYieldResult"), "42") << "WaitForMessage ran the text and kept its result";
  EXPECT_EQ(script_->GetWaitState(), TWindowScript::kWaitForMessage);
}

TEST_F(WindowScriptTest, HandleGetMessageOutsideTheCoroutineIsAnErrorNotAHang) {
  EXPECT_NE(Run("WaitForCloseMessage( 'nothing' )"), 0);
  EXPECT_TRUE(logCapture_.Contains("HandleGetMessage waits only in the window script's coroutine"));
}

// Window types ---------------------------------------------------------------------------

TEST_F(WindowScriptTest, WindowTypeNamesMustBeIdentifiersAndValuesNeverBecomeCode) {
  const char* refused[] = {"", "end", "9lives", "a b", "X(); injected = true; Y", "Window]] injected = true --"};
  for (const char* name : refused) {
    EXPECT_FALSE(script_->RegisterWindowType(str(name), &TWindow::ClassId)) << name;
    EXPECT_EQ(Global("injected"), "(nil)");
  }
  EXPECT_EQ(ErrorLines().size(), std::size(refused));

  EXPECT_TRUE(manager_->RegisterWindowType(str("Panel"), &ScriptButton::Create));
  EXPECT_TRUE(manager_->RegisterWindowType(str("Panel"), &TWindow::ClassId));
  EXPECT_EQ(script_->FindWindowType(str("Panel")), &TWindow::ClassId) << "the second registration holds";
  ASSERT_EQ(Run("spec = { name = 'p' }; made = Panel( spec ); kind = type( made )"), 0);
  EXPECT_EQ(Global("kind"), "function");
  ASSERT_EQ(Run("typename = spec.typename"), 0);
  EXPECT_EQ(Global("typename"), "Panel");
}

TEST_F(WindowScriptTest, AnUnknownWindowTypeLogsOneLineAndNothingElseHappens) {
  LoggingModal* modal = Push("modal");
  // A type name known without a class (every engine type has its class now).
  ASSERT_TRUE(script_->RegisterWindowType(str("Gauge"), nullptr));
  ASSERT_EQ(Run(R"(
    MakeDialog { Gauge { name = "rename", Window { name = "child" } } }
    MakeDialog { GenericCreate { typename = "Nonsense" } and Window {} or Group {} }
  )"),
            0);
  EXPECT_EQ(modal->GetName(), "modal");
  EXPECT_FALSE(modal->HasChildren());
  EXPECT_EQ(script_->GetCurrentWindow(), modal);
  const std::vector<std::string> errors = ErrorLines();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("'Gauge'"), std::string::npos);
  EXPECT_NE(errors[1].find("'Nonsense'"), std::string::npos);
}

TEST_F(WindowScriptTest, TheCurrentWindowStackKeepsItsBottomAndForgetsDeletedWindows) {
  LoggingModal* modal = Push("modal");
  script_->PopCurrentWindow();
  EXPECT_EQ(script_->GetCurrentWindow(), modal) << "the bottom entry stays";
  ASSERT_EQ(Run("DestroyWindow( 'modal' )"), 0);
  EXPECT_TRUE(logCapture_.Contains("modal windows close with PopModal"));

  auto* panel = AddTo(modal, "panel", 0, 0, 10, 10);
  script_->PushCurrentWindow(panel);
  ASSERT_EQ(Run("DestroyWindow( 'panel' ); DestroyWindow( 'panel' )"), 0);
  Step();  // the next event deletes the panel
  EXPECT_EQ(script_->GetCurrentWindow(), nullptr);
  EXPECT_EQ(script_->CurrentWindowDepth(), 2u) << "the entry stays, empty, so pushes and pops still pair";
  ASSERT_EQ(Run("MakeDialog { Window { name = 'orphan' } }"), 0);
  EXPECT_EQ(modal->FindChild(str("orphan"), -1), nullptr);
  EXPECT_EQ(manager_->GetTopModal(), modal) << "a modal window is not destroyed by name";
  script_->PopCurrentWindow();
  EXPECT_EQ(script_->GetCurrentWindow(), modal);
}

// Bad scripts --------------------------------------------------------------------------------

TEST_F(WindowScriptTest, ABrokenScreenFileLogsItsNameAndLineAndLeavesTheScreenAsItWas) {
  AddFile("syntax.lua", "MakeDialog { Window { name = 'a' }\nMakeDialog {\n");
  AddFile("runtime.lua", "MakeDialog { Window { name = 'half' } }\nlocal x = nil\nx.field = 1\n");
  AddFile("badvalues.lua", "MakeDialog { Window { name = 'odd', x = {}, w = 'wide' }, 42 }\n");
  struct Case {
    const char* file;
    const char* logged;  // a fragment of the error line
    bool builds;
  };
  const Case cases[] = {
      {"missing.lua", "'assets/missing.lua' not found", false},
      {"syntax.lua", "syntax.lua:", false},
      {"runtime.lua", "runtime.lua:3:", false},
      {"badvalues.lua", "entry 2 is a number", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test_support::LogCapture log;
    ASSERT_EQ(Run(std::string("return function() result = DoModal( '") + c.file + "' ) end"), 0);
    bool logged = false;
    for (const std::string& line : log.Messages()) logged = logged || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged) << log.Text();
    if (c.builds) {
      EXPECT_NE(manager_->GetTopModal(), screen_);
      manager_->PopModalsTo(manager_->GetTopModal()->GetIdString());
      Step();
    } else {
      EXPECT_EQ(manager_->GetTopModal(), screen_) << "no half-built modal window stays";
      Step();
      EXPECT_EQ(Global("result"), "(nil)");
    }
  }
}

TEST_F(WindowScriptTest, AFileThatFailsHalfWayTakesOutWhatItBuiltAndLaterWindowsGoWhereTheyBelong) {
  AddFile("half.lua", "MakeDialog { Window { name = 'kept' } }\n"
                      "MakeDialog { Window { name = 'half', Window { name = 'deeper', function()\n"
                      "  error( 'midway' ) end } } }\n");
  for (const bool fromTheEngine : {true, false}) {
    SCOPED_TRACE(fromTheEngine ? "RunScriptInWindow" : "ReadFile from a screen");
    test_support::LogCapture log;
    LoggingModal* modal = Push("game");
    auto* holder = AddTo(modal, "holder", 0, 0, 100, 100);
    if (fromTheEngine) {
      EXPECT_FALSE(manager_->RunScriptInWindow(holder, str("assets/half.lua")));
    } else {
      script_->PushCurrentWindow(holder);
      ASSERT_EQ(Run("ReadFile( 'half.lua' )"), 0);
      EXPECT_EQ(script_->GetCurrentWindow(), holder) << "the file's windows are left";
      script_->PopCurrentWindow();
    }
    EXPECT_TRUE(log.Contains("half.lua:3:")) << log.Text();
    EXPECT_FALSE(holder->HasChildren()) << "what the file built, whole or half, is taken out";
    EXPECT_EQ(script_->GetCurrentWindow(), modal);
    EXPECT_EQ(script_->CurrentWindowDepth(), 1u);
    ASSERT_EQ(Run("MakeDialog { Window { name = 'next' } }"), 0);
    EXPECT_NE(modal->FindChild(str("next"), 1), nullptr) << "a later window lands in the current window";
    Step();  // the taken-out windows are deleted
    manager_->PopModalsTo(str("game"));
    Step();
  }
}

TEST_F(WindowScriptTest, AMessageForAWindowThatIsGoneLogsOneLine) {
  ASSERT_EQ(Run(R"(
    return function()
      local id = PushModal( "gone" )
      PopModal( id )
      PopModal( id )
      PostMessageToParent( CreateNamedMessage( kUserMessageBase, "to nobody" ) )
    end
  )"),
            0);
  const std::vector<std::string> errors = ErrorLines();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("No modal window"), std::string::npos);
  EXPECT_NE(errors[1].find("no modal window below"), std::string::npos);
}

// The state ---------------------------------------------------------------------------------

TEST_F(WindowScriptTest, TheScriptHoldsTheGameStateFunctionsTheLabelLookupAndTopModalOnly) {
  ASSERT_EQ(Run("kinds = type( GetState ) .. type( _SetState ) .. type( QueryMuteGame ) .. type( SetTopModalOnly )"),
            0);
  EXPECT_EQ(Global("kinds"), "functionfunctionfunctionfunction");
  EXPECT_FALSE(manager_->SetLabelLookup(true));
  EXPECT_TRUE(manager_->GetLabelLookup());
  EXPECT_TRUE(manager_->SetLabelLookup(false));
  EXPECT_FALSE(script_->GetLabelLookup());
}

TEST_F(WindowScriptTest, AReplacedScriptKeepsNoFunctionBoundToTheWindowManager) {
  auto other = std::make_unique<TWindowScript>(nullptr, std::make_unique<RecordingScriptHost>(&tasks_));
  manager_->SetScript(other.get());
  ASSERT_EQ(Run("kind = type( SetTopModalOnly )"), 0);
  EXPECT_EQ(Global("kind"), "nil");
  manager_->SetScript(script_.get());
  ASSERT_EQ(Run("kind = type( SetTopModalOnly )"), 0);
  EXPECT_EQ(Global("kind"), "function");
  manager_.reset();
  ASSERT_EQ(other->DoLuaString("kind = type( SetTopModalOnly )"), 0);
  lua_getglobal(other->GetState(), "kind");
  EXPECT_STREQ(lua_tostring(other->GetState(), -1), "nil");
  lua_pop(other->GetState(), 1);
}

TEST_F(WindowScriptTest, TheScriptLeavesTheWindowManagerAndTheTaskListWhenDestroyed) {
  ASSERT_EQ(Run("return function() while true do WaitForMessage( 5 ) end end"), 0);
  EXPECT_EQ(tasks_.Size(), 1u);
  script_.reset();
  EXPECT_EQ(manager_->GetScript(), nullptr);
  EXPECT_EQ(manager_->GetScriptSink(), nullptr);
  Step();  // the link ends itself
  EXPECT_EQ(tasks_.Size(), 0u);
}

}  // namespace
}  // namespace ui_test
