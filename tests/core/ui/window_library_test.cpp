// The window library as screen scripts use it: modal screens that answer values, waiting
// for windows to close, pauses, styles, layout helpers, labels and hot keys, splashes.
#include <gtest/gtest.h>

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
