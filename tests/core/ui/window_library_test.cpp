// The window library as screen scripts use it: modal screens that answer values, waiting
// for windows to close, pauses, styles, layout helpers, labels and hot keys, splashes.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/ui/modal_window.h"
#include "tests/core/ui/window_script_fixture.h"

namespace ui_test {
namespace {

TEST_F(WindowScriptTest, DoModalAnswersTheValueGivenToCloseWindowAndNilWhenClosedOtherwise) {
  AddFile("ask.lua", R"(
    MakeDialog { Button { name = "yes", x = 10, y = 10, w = 20, h = 20 } }
    SetCommand( "yes", function() CloseWindow( "agreed" ) end )
  )");
  struct Case {
    const char* how;
    const char* answer;
  };
  for (const Case& c : {Case{"button", "agreed"}, Case{"popped", "(nil)"}}) {
    SCOPED_TRACE(c.how);
    ASSERT_EQ(Run("answered = nil; answer = nil; return function() answer = DoModal( 'ask.lua' ); answered = true end"),
              0);
    ASSERT_NE(manager_->GetTopModal(), screen_);
    EXPECT_EQ(manager_->GetTopModal()->GetName(), "ask.lua");
    if (std::string(c.how) == "button")
      Click(15, 15);
    else
      manager_->PopModalsTo(str("ask.lua"));
    Step();
    EXPECT_EQ(Global("answered"), "true");
    EXPECT_EQ(Global("answer"), c.answer);
    EXPECT_EQ(Global("gReturnValue"), "(nil)");
    EXPECT_EQ(manager_->GetTopModal(), screen_);
  }
}

TEST_F(WindowScriptTest, WaitForCloseMessageRemembersWindowsThatClosedWhileItWaitedForAnother) {
  ASSERT_EQ(Run(R"(
    return function()
      local b = PushModal( "b" )
      WaitForCloseMessage( b )
      step = "b closed"
      WaitForCloseMessage( "earlier" )
      step = "earlier closed"
    end
  )"),
            0);
  script_->ToScript(std::make_unique<TMessage>(kModalClosed, str("earlier"), nullptr), nullptr);
  EXPECT_EQ(Global("step"), "(nil)");
  manager_->PopModalsTo(str("b"));
  Step();
  EXPECT_EQ(Global("step"), "b closed");
  script_->ToScript(std::make_unique<TMessage>(kUserMessageBase, str("any"), nullptr), nullptr);
  EXPECT_EQ(Global("step"), "earlier closed");
}

// Levels and pause screens open and close under the menu's wait without anyone waiting
// for them: what the library notes about closed windows must not grow with them.
TEST_F(WindowScriptTest, WindowsNobodyWaitsForCloseWithoutATraceWhileAWaitIsUnderWay) {
  ASSERT_EQ(Run(R"(
    function Count( t )
      local n = 0
      for _ in pairs( t ) do n = n + 1 end
      return n
    end
    return function()
      local menu = PushModal( "menu" )
      WaitForCloseMessage( menu )
      step = "menu closed"
    end
  )"),
            0);
  const auto countOf = [this](const char* table) {
    Run(std::string("counted = Count( ") + table + " )");
    return Global("counted");
  };
  for (int i = 0; i < 50; ++i) {
    manager_->PushModal(std::make_unique<TModalWindow>());
    manager_->PopModal();
    Step();
  }
  EXPECT_EQ(Global("step"), "(nil)");
  EXPECT_EQ(countOf("gClosedWindows"), "0");
  EXPECT_EQ(countOf("gAwaitedWindows"), "1");
  manager_->PopModalsTo(str("menu"));
  Step();
  EXPECT_EQ(Global("step"), "menu closed");
  EXPECT_EQ(countOf("gClosedWindows"), "0");
  EXPECT_EQ(countOf("gAwaitedWindows"), "0");
}

TEST_F(WindowScriptTest, PauseEndsAtAnUnhandledClickOnlyWhenAskedAndOtherwiseKeepsTheMessages) {
  Push("modal", 0, 0, 800, 600);
  ASSERT_EQ(Run(R"(
    return function()
      Pause( 1000, true )
      aborted = GetTimer()
      Pause( 1000 )
      kept = GetTimer()
      local m = WaitForMessage()
      keptMessage = m.type .. ":" .. m.name
    end
  )"),
            0);
  Step(100);
  Click(50, 50);  // t = 1100, then a step
  EXPECT_EQ(Global("aborted"), "1100");
  Click(50, 50);
  EXPECT_EQ(Global("kept"), "(nil)");
  for (int i = 0; i < 11; ++i) Step(100);
  EXPECT_EQ(Global("kept"), "2120");
  EXPECT_EQ(Global("keptMessage"), "4:mouse:up");
}

TEST_F(WindowScriptTest, StylesChangedInsideAWindowEndWithItAndAppendedStylesReachTheirParents) {
  Push("modal");
  ASSERT_EQ(Run(R"(
    SetDefaultStyle { font = "base", shadow = false }
    MakeDialog {
      Window { name = "w", w = 10, h = 10,
        SetStyle { font = "inner" },
        function() inside = GetTag( {}, "font" ) end,
        AppendStyle { size = 3 },
        function() appended = GetTag( {}, "font" ) .. GetTag( {}, "size" ) end },
      function() after = GetTag( {}, "font" ); shadow = tostring( GetTag( {}, "shadow" ) ) end }
  )"),
            0);
  EXPECT_EQ(Global("inside"), "inner");
  EXPECT_EQ(Global("appended"), "inner3");
  EXPECT_EQ(Global("after"), "base");
  EXPECT_EQ(Global("shadow"), "nil") << "a false value counts as absent";
}

TEST_F(WindowScriptTest, LayoutHelpersUseTheSizeOfTheWindowJustCreated) {
  Push("modal");
  ASSERT_EQ(Run(R"(
    MakeDialog { Window { w = 400, h = 90, function()
      local d = DistributeX( 3 )
      local e = DistributeY( 2 )
      xs = d[1] .. "," .. d[2] .. "," .. d[3]
      ys = e[1] .. "," .. e[2]
    end } }
  )"),
            0);
  EXPECT_EQ(Global("xs"), "100,200,300");
  EXPECT_EQ(Global("ys"), "30,60");
  EXPECT_EQ(Global("divisor"), "4");
}

TEST_F(WindowScriptTest, SetPositionReadsLayoutCodesAgainstTheParentWithTheWindowsOwnSize) {
  Push("modal", 0, 0, 400, 300);
  ASSERT_EQ(Run("MakeDialog { Window { name = 'box', w = 40, h = 20 } }"), 0);
  TWindow* box = manager_->GetTopModal()->FindChild(str("box"), 1);
  ASSERT_NE(box, nullptr);
  struct Case {
    const char* codes;
    TRect placed;
  };
  const Case cases[] = {
      {"10, 20", TRect(10, 20, 50, 40)},
      {"-10, -5", TRect(390, 295, 430, 315)},          // counted back from the far edge
      {"kCenter, kCenter + 7", TRect(180, 147, 220, 167)},
      {"kMax - 50, kMax", TRect(350, 300, 390, 320)},  // from the far edge
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(std::string("SetPosition( 'box', ") + c.codes + " )"), 0);
    EXPECT_EQ(box->GetRect(), c.placed) << c.codes;
  }
}

TEST_F(WindowScriptTest, WindowTablesGroupFinishAndColourTheirWindows) {
  Push("modal");
  ASSERT_EQ(Run(R"(
    local c = Color( 255, 0, 51 )
    local f = FColor( 1, 0.5, 0 )
    colours = c[1] .. "," .. c[3] .. "," .. c[4] .. ";" .. f[2] .. "," .. f[4]
    first, second = { name = "first" }, { name = "second" }
    MakeDialog {
      BeginGroup(), Window( first ), Window( second ),
      Window { name = "fitted", w = 10, h = 10, fit = true,
               Group { Window { name = "grouped", x = 5, y = 5, w = 50, h = 30 } } } }
    groups = first.beginGroup .. second.beginGroup
  )"),
            0);
  EXPECT_EQ(Global("colours"), "1,0.2,1;0.5,1");
  EXPECT_EQ(Global("groups"), "10") << "BeginGroup marks the next window only";
  TWindow* fitted = manager_->GetTopModal()->FindChild(str("fitted"), 1);
  ASSERT_NE(fitted, nullptr);
  EXPECT_NE(fitted->FindChild(str("grouped"), 1), nullptr) << "a group has no window of its own";
  EXPECT_EQ(fitted->GetWidth(), 55) << "finishing the window fitted it to its children";
  EXPECT_EQ(fitted->GetHeight(), 35);
}

TEST_F(WindowScriptTest, SetFocusFocusesTheNamedWindowOfTheCurrentWindowOrNone) {
  Push("modal");
  ASSERT_EQ(Run("MakeDialog { Window { name = 'field', w = 10, h = 10 } }; SetFocus( 'field' )"), 0);
  EXPECT_EQ(manager_->GetFocusWindow(), manager_->GetTopModal()->FindChild(str("field"), 1));
  ASSERT_EQ(Run("SetFocus( 'nothing' )"), 0);
  EXPECT_EQ(manager_->GetFocusWindow(), nullptr);
}

TEST_F(WindowScriptTest, SwapToModalRebuildsTheTopModalWindowFromAnotherFile) {
  AddFile("second.lua", "MakeDialog { Window { name = 'second', x = 10, y = 10, w = 30, h = 40 } }");
  LoggingModal* modal = Push("modal", 100, 100, 400, 300);
  ASSERT_EQ(Run("MakeDialog { Window { name = 'first', w = 10, h = 10 } }; SwapToModal( 'second.lua' )"), 0);
  EXPECT_EQ(manager_->GetTopModal(), modal);
  EXPECT_EQ(modal->FindChild(str("first"), 1), nullptr);
  EXPECT_NE(modal->FindChild(str("second"), 1), nullptr);
  EXPECT_EQ(modal->GetRect(), TRect(0, 0, 40, 50)) << "cleared to 0, 0 and fitted to the new contents";
  Step();
}

TEST_F(WindowScriptTest, DoMainWindowRunsUntilItsWindowHasClosed) {
  AddFile("main.lua", "MakeDialog { Window { name = 'x', w = 10, h = 10 } }");
  ASSERT_EQ(Run("return function() DoMainWindow( 'main.lua' ); back = gLastMessage.type end"), 0);
  EXPECT_EQ(manager_->GetTopModal()->GetName(), "main.lua");
  script_->ToScript(std::make_unique<TMessage>(kUserMessageBase, str("a"), nullptr), nullptr);
  EXPECT_EQ(Global("back"), "(nil)");
  manager_->PopModalsTo(str("main.lua"));
  Step();  // the window is deleted and its close notice delivered
  EXPECT_EQ(Global("back"), "6");
}

TEST_F(WindowScriptTest, PostMessageToParentStartsAtTheModalWindowBelowTheTopOne) {
  Push("lower");
  ASSERT_EQ(Run(R"(
    return function()
      PushModal( "upper" )
      PostMessageToParent( CreateNamedMessage( kUserMessageBase + 5, "up" ) )
      local m = WaitForMessage()
      got = m.type .. ":" .. m.name
    end
  )"),
            0);
  Step();
  EXPECT_NE(std::find(log_.begin(), log_.end(), "lower.HandleMessage(1005)"), log_.end());
  EXPECT_EQ(Global("got"), "1005:up") << "unhandled there, it reaches the script";
}

TEST_F(WindowScriptTest, DisplayDialogHandsItsTableToTheDialogAndAnswersItsValue) {
  AddFile("confirm.lua", R"(
    MakeDialog { Button { name = "ok", x = 0, y = 0, w = 20, h = 20 } }
    SetCommand( "ok", function() CloseWindow( gDialogTable.answer ) end )
  )");
  ASSERT_EQ(Run("DisplayDialog {}; DisplayDialog { '' }"), 0);
  EXPECT_EQ(manager_->GetTopModal(), screen_) << "no script: nothing shown";
  ASSERT_EQ(Run("return function() result = DisplayDialog { 'confirm.lua', answer = 'yes' } end"), 0);
  TModalWindow* dialog = manager_->GetTopModal();
  ASSERT_NE(dialog, screen_);
  const TRect ok = dialog->FindChild(str("ok"), 1)->GetScreenRect();
  Click(ok.left + 1, ok.top + 1);
  Step();
  EXPECT_EQ(Global("result"), "yes");
  EXPECT_EQ(manager_->GetTopModal(), screen_);
}

TEST_F(WindowScriptTest, FlushMessagesEmptiesBothQueues) {
  ASSERT_EQ(Run(R"(
    return function()
      table.insert( gMessageQueue, CreateNamedMessage( kUserMessageBase, "old" ) )
      table.insert( gCommandQueue, function() ranOld = true end )
      FlushMessages()
      left = table.getn( gMessageQueue ) + table.getn( gCommandQueue )
    end
  )"),
            0);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(Global("left"), "0");
  EXPECT_EQ(Global("ranOld"), "(nil)");
}

TEST_F(WindowScriptTest, HotKeyLabels) {
  ASSERT_EQ(Run("function Strip( l ) local a, b = StripKeyFromLabel( l ); return a .. '|' .. b end"), 0);
  struct Case {
    const char* expression;
    const char* expected;
  };
  const Case cases[] = {
      {"Strip( '&Play' )", "Play|@P"},
      {"Strip( 'Play' )", "Play|"},
      {"Strip( 'Pla&' )", "Pla|"},
      {"Strip( '&\\195\\169t\\195\\169' )", "\xc3\xa9t\xc3\xa9|"},
      {"TagHotKey( '@P', 'Play', '' )", "<u>P</u>lay"},
      {"TagHotKey( '@P', 'play', '' )", "<u>p</u>lay"},
      {"TagHotKey( '@a', 'banana', '' )", "b<u>a</u>nana"},
      {"TagHotKey( '', 'Play', '' )", "Play"},
      {"TagHotKey( '@z', 'Play', '' )", "Play"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(std::string("result = ") + c.expression), 0) << c.expression;
    EXPECT_EQ(Global("result"), c.expected) << c.expression;
  }
}

TEST_F(WindowScriptTest, LabelsStringsAndServicesReachWindowsAndTheHost) {
  Push("modal");
  ASSERT_EQ(Run(R"(
    MakeDialog { Button { name = "ok", w = 10, h = 10 }, Window { name = "panel", w = 10, h = 10 } }
    SetLabel( "ok", "Fine" )
    labels = GetLabel( "ok" ) .. ";" .. GetLabel( "panel" ) .. ";" .. GetLabel( "nope" )
    strings = GetString( "#42" ) .. ";" .. GetString( "hello", "a" )
    clipped = tostring( StringToClipboard( "copied" ) )
    SetButtonToggleState( "ok", true )
    toggled = tostring( GetButtonToggleState( "ok" ) )
    found = tostring( EnableWindow( "ok", false ) ) .. tostring( EnableWindow( "nope", false ) )
  )"),
            0);
  EXPECT_EQ(Global("labels"), "Fine;panel_is_not_a_TText_window_or_TButton;nope_is_not_found");
  EXPECT_EQ(Global("strings"), "42;table:hello(a,)");
  EXPECT_EQ(Global("clipped"), "true");
  EXPECT_EQ(scriptHost_->clipboard, "copied");
  EXPECT_EQ(Global("toggled"), "true");
  EXPECT_EQ(Global("found"), "truefalse");
  auto* button = dynamic_cast<ScriptButton*>(manager_->GetTopModal()->FindChild(str("ok"), 1));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsVisible());
  EXPECT_EQ(button->hidden, 1);
}

TEST_F(WindowScriptTest, FillRectFillsTheNormalisedRectangleInsideTheScreenUnderItsOwnClip) {
  for (const char* rect : {"{ -10.7, 500, 100, 700 }", "{ 100, 700, -10.7, 500 }"}) {
    SCOPED_TRACE(rect);
    backEnd_->calls.clear();
    ASSERT_EQ(Run(std::string("FillRect( ") + rect + ", { 1, 0, 0, 0.5 } )"), 0);
    const std::vector<std::string> expected = {"SetClipRect(0,500,100,600)", "FillRect(0,500,100,600,0.500000,none)",
                                               "SetClipRect(0,0,800,600)"};
    EXPECT_EQ(backEnd_->calls, expected);
  }
}

// A picture window that always has its picture, standing in for the image widget.
class SplashImage : public TWindow, public TScriptImage {
 public:
  static std::unique_ptr<TWindow> Create() { return std::make_unique<SplashImage>(); }
  bool HasTexture() override { return true; }
  void SetScriptImage(const str&, float) override {}
};

// A widget with the faces for pictures and layers, recording what reaches it.
class FacesWidget : public TWindow, public TScriptImage, public TScriptLayered {
 public:
  static std::unique_ptr<TWindow> Create() { return std::make_unique<FacesWidget>(); }
  bool HasTexture() override { return image.length() > 0; }
  void SetScriptImage(const str& imageName, float scale) override {
    image = imageName;
    calls.push_back(std::string("image ") + imageName.c_str() + " " + std::to_string(scale).substr(0, 3));
  }
  void SetLayer(int layer) override { calls.push_back("layer " + std::to_string(layer)); }

  str image;
  std::vector<std::string> calls;
};

TEST_F(WindowScriptTest, WidgetsGetTheirLayersImagesAndHotKeysFromTheScript) {
  Push("modal");
  manager_->RegisterWindowType(str("Faces"), &FacesWidget::Create);
  ASSERT_EQ(Run(R"(
    MakeDialog { Faces { name = "pic", w = 10, h = 10, SelectLayer( 2 ) } }
    before = tostring( ImageLoaded( "pic" ) )
    SetBitmap( "pic", "a.png" )
    SetBitmap( "pic", "b.png", 0.5 )
    after = tostring( ImageLoaded( "pic" ) ) .. tostring( ImageLoaded( "nothing" ) )
    RegisterHotkey( "@P", "pic" )
    RegisterHotkey( "@Q", nil )
    _RegisterHotkey( "", "pic" )
  )"),
            0);
  auto* widget = dynamic_cast<FacesWidget*>(manager_->GetTopModal()->FindChild(str("pic"), 1));
  ASSERT_NE(widget, nullptr);
  const std::vector<std::string> expected = {"layer 2", "image a.png 1.0", "image b.png 0.5"};
  EXPECT_EQ(widget->calls, expected);
  EXPECT_EQ(Global("before"), "false");
  EXPECT_EQ(Global("after"), "truefalse");
  // Only "@P" was registered; its window is no button, which the modal window reports.
  Send(kEventKeyDown, 0, 0, 'P');
  Send(kEventKeyDown, 0, 0, 'Q');
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"ERROR: Hot key button not found. Button:'pic'"});
}

class SplashMovie : public TScriptMovie {
 public:
  explicit SplashMovie(int* framesLeft, bool* closed) : framesLeft_(framesLeft), closed_(closed) {}
  bool IsPlaying() override { return --*framesLeft_ > 0; }
  void Close() override { *closed_ = true; }

 private:
  int* framesLeft_;
  bool* closed_;
};

TEST_F(WindowScriptTest, DisplaySplashShowsAMovieOrElseItsImageForItsTimeUnlessAKeyEndsIt) {
  struct Case {
    const char* name;
    bool movie;
    bool image;
    bool disableAbort;
    bool click;
    int endsAt;  // ms after the start
  };
  const Case cases[] = {
      {"image for its time", false, true, false, false, 460},
      {"image ended by a click", false, true, false, true, 200},
      {"image that ignores clicks", false, true, true, true, 460},
      {"no image type: nothing to show", false, false, false, false, 100},
      {"movie until it stops", true, false, false, false, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.image) manager_->RegisterWindowType(str("Bitmap"), &SplashImage::Create);
    int framesLeft = 5;
    bool closed = false;
    if (c.movie)
      script_->SetMovieFactory([&](const str&, bool, bool) { return std::make_unique<SplashMovie>(&framesLeft, &closed); });
    const int start = time_.Now();
    ASSERT_EQ(Run(std::string("SetDefaultStyle { disableAbort = ") + (c.disableAbort ? "true" : "false") +
                  " }; ended = nil; gMessageQueue = {}; return function() DisplaySplash( 'intro', 'splash.png', 450 ); ended = GetTimer() end"),
              0);
    for (int i = 0; i < 80 && Global("ended") == "(nil)"; ++i) {
      Step(10);
      if (c.click && time_.Now() - start == 200) Click(400, 300);
    }
    ASSERT_NE(Global("ended"), "(nil)");
    const int ended = std::stoi(Global("ended")) - start;
    EXPECT_GE(ended, c.endsAt - 10);
    EXPECT_LE(ended, c.endsAt + 20);
    EXPECT_EQ(manager_->GetTopModal(), screen_);
    EXPECT_EQ(closed, c.movie);
    script_->SetMovieFactory(nullptr);
    manager_->RegisterWindowType(str("Bitmap"), nullptr);
    Step();
  }
}

TEST_F(WindowScriptTest, StoppingTheMovieFromTheShellEndsTheSplashAtOnce) {
  int framesLeft = 1000000;
  bool closed = false;
  script_->SetMovieFactory([&](const str&, bool, bool) { return std::make_unique<SplashMovie>(&framesLeft, &closed); });
  ASSERT_EQ(Run("return function() DisplaySplash( 'intro', nil, 100000 ); ended = true end"), 0);
  Step();
  EXPECT_EQ(Global("ended"), "(nil)");
  script_->StopMovieAndResume();
  EXPECT_TRUE(closed);
  EXPECT_EQ(Global("ended"), "true");
  EXPECT_EQ(manager_->GetTopModal(), screen_);
}

TEST_F(WindowScriptTest, AfterTheCoroutineFailedMessagesAreNoLongerQueued) {
  ASSERT_EQ(Run("return function() WaitForMessage(); error( 'broken' ) end"), 0);
  EXPECT_TRUE(script_->ToScript(std::make_unique<TMessage>(kUserMessageBase, str("one"), nullptr), nullptr));
  EXPECT_EQ(script_->GetWaitState(), TWindowScript::kWaitFailed);
  EXPECT_FALSE(script_->ToScript(std::make_unique<TMessage>(kUserMessageBase, str("two"), nullptr), nullptr));
  ASSERT_EQ(Run("queued = table.getn( gMessageQueue )"), 0);
  EXPECT_EQ(Global("queued"), "0");
}

}  // namespace
}  // namespace ui_test
