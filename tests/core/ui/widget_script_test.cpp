// The widgets made by screen scripts through the window script's type names, driven by
// clicks, drags and typing through the window manager: values come back to the script as
// values, messages reach its message loop, labels are looked up when it asks.
#include <map>

#include "core/app/platform.h"
#include "core/io/file_names.h"
#include "core/io/string_table.h"
#include "core/ui/button.h"
#include "core/ui/slider.h"
#include "core/ui/text_edit.h"
#include "core/ui/text_window.h"
#include "tests/core/io/spreadsheet_fixture.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

class WidgetScriptTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    face_ = Art("face", 40, 20, 0xFF4080C0u);
  }
  void TearDown() override {
    WidgetTest::TearDown();
    for (const auto& screen : screens_) RegisterMemoryFile(str(screen.first.c_str()), nullptr, 0);
  }
  // "assets/<name>" in memory, where the window library reads screens from.
  void AddScreen(const std::string& name, const std::string& text) {
    std::string& held = screens_["assets/" + name];
    held = text;
    RegisterMemoryFile(str(("assets/" + name).c_str()), held.data(), static_cast<uint32_t>(held.size()));
  }
  // Starts `body` as the script's coroutine and lets it build its screen.
  void Start(const std::string& body) {
    ASSERT_EQ(Run("return function() " + body + " end"), 0);
    Advance(10);
  }
  TWindow* Find(const char* name) { return manager_->GetTopModal()->FindChild(str(name), -1); }

  std::string face_;
  std::map<std::string, std::string> screens_;
};

TEST_F(WidgetScriptTest, EveryWidgetTypeIsMadeByItsName) {
  AddScreen("all.lua", "MakeDialog { Text { name = 't', w = 50, h = 20, label = 'hi' },"
                       " Button { name = 'b', w = 10, h = 10 }, Slider { name = 's', w = 100, h = 10 },"
                       " TextEdit { name = 'e', w = 50, h = 20 }, Bitmap { name = 'i', image = '" + face_ + "' } }");
  Start("DoModal( 'all.lua' )");
  EXPECT_NE(CastToText(Find("t")), nullptr);
  EXPECT_EQ(CastToText(Find("t"))->GetText(), str("hi"));
  EXPECT_NE(CastToButton(Find("b")), nullptr);
  EXPECT_NE(CastToSlider(Find("s")), nullptr);
  ASSERT_NE(Find("e"), nullptr);
  EXPECT_STREQ(Find("e")->GetClassName(), "TTextEdit");
  ASSERT_NE(Find("i"), nullptr);
  EXPECT_EQ(Find("i")->GetWidth(), 40);
}

TEST_F(WidgetScriptTest, AButtonCommandClosesTheScreenWithAValueAndKnowsItsButton) {
  AddScreen("ask.lua", "MakeDialog { Button { name = 'yes', x = 10, y = 10, graphics = { '" + face_ +
                           "' }, command = function() pressed = GetButtonName(); CloseWindow( 'agreed' ) end } }");
  Start("answer = DoModal( 'ask.lua' )");
  Click(15, 15);
  Advance(10);
  Advance(10);
  EXPECT_EQ(Global("pressed"), "yes");
  EXPECT_EQ(Global("answer"), "agreed");
}

TEST_F(WidgetScriptTest, ACloseButtonHandsItsNameBackAsTheScreensValue) {
  AddScreen("close.lua", "MakeDialog { Button { name = 'done', x = 10, y = 10, close = true, graphics = { '" +
                             face_ + "' } } }");
  Start("answer = DoModal( 'close.lua' )");
  Click(15, 15);
  Advance(10);
  Advance(10);
  EXPECT_EQ(Global("answer"), "done");
}

TEST_F(WidgetScriptTest, TypedTextReachesTheScriptAsAValue) {
  AddScreen("name.lua", "MakeDialog { TextEdit { name = 'name', x = 10, y = 10, w = 200, h = 20, length = 40 },"
                        " TextEdit { name = 'town', x = 10, y = 40, w = 200, h = 20 } }");
  Start(R"(PushModal( 'form' )
           ReadFile( 'name.lua' )
           while true do
             local m = WaitForMessage()
             if m.type == kTextEditChanged then
               first = first or ( m.type .. ":" .. m.name )
               typed = GetLabel( "name" )
             end
           end)");
  Click(20, 15);  // the click gives the edit the focus
  Type("]] gHacked = 1 --");
  Advance(10);
  EXPECT_EQ(Global("first"), "7:name");
  EXPECT_EQ(Global("typed"), "]] gHacked = 1 --");
  EXPECT_EQ(Global("gHacked"), "(nil)");
  // Tab goes on to the second edit, made second.
  Type("\t");
  EXPECT_EQ(manager_->GetFocusWindow(), Find("town"));
}

TEST_F(WidgetScriptTest, SliderMessagesReachTheScriptsMessageLoop) {
  const std::string knob = Art("knob", 10, 10, 0xFFFFFFFFu);
  AddScreen("volume.lua", "MakeDialog { Slider { name = 'volume', x = 100, y = 100, w = 200, h = 10, sliderimage = '" +
                              knob + "' } }");
  Start(R"(PushModal( 'form' )
           ReadFile( 'volume.lua' )
           seen = ""
           while true do
             local m = WaitForMessage()
             seen = seen .. m.type .. ":" .. m.name .. " "
           end)");
  Drag(105, 105, 200, 105);
  Advance(10);
  EXPECT_EQ(Global("seen"), "9:volume 10:volume ");
}

TEST_F(WidgetScriptTest, ASliderWhoseKnobAScriptDestroyedGoesOnWithoutIt) {
  const std::string knob = Art("knob", 10, 10, 0xFFFFFFFFu);
  AddScreen("knobless.lua", "MakeDialog { Slider { name = 'volume', x = 100, y = 100, w = 200, h = 10, "
                            "sliderimage = '" + knob + "' } }");
  Start(R"(PushModal( 'form' )
           ReadFile( 'knobless.lua' )
           DestroyWindow( 'image0' )
           seen = ""
           while true do
             local m = WaitForMessage()
             seen = seen .. m.type .. ":" .. m.name .. " "
           end)");
  Advance(10);  // the knob is deleted at this event
  auto* slider = CastToSlider(Find("volume"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetKnob(), nullptr);
  EXPECT_EQ(Find("image0"), nullptr);
  Drag(105, 105, 200, 105);
  Send(kEventMouseMove, 150, 105);
  Send(kEventMouseMove, 500, 500);
  slider->SetValue(0.5f, false);
  Advance(10);
  // The click goes past the slider to the tree, which reports its release.
  EXPECT_EQ(Global("seen"), "4:mouse:up 9:volume ") << "no knob: no drag, but the value still reaches the parent";
}

TEST_F(WidgetScriptTest, LabelsAreLookedUpWhenTheScriptAsksAndEditsNeverAre) {
  const std::string strings = test_support::MakeSpreadsheet({{"hello", "Welcome"}});
  platform_->GetStringTable()->LoadFromMemory(strings.data(), strings.size());
  manager_->SetLabelLookup(true);
  AddScreen("labels.lua", "MakeDialog { Text { name = 't', w = 100, h = 20, label = 'hello' },"
                          " TextEdit { name = 'e', w = 100, h = 20, label = 'hello' } }");
  Start("DoModal( 'labels.lua' )");
  EXPECT_EQ(CastToText(Find("t"))->GetText(), str("Welcome"));
  EXPECT_EQ(CastToText(Find("e"))->GetText(), str("hello"));
  EXPECT_TRUE(manager_->GetLabelLookup()) << "the edit switches the lookup back on";
}

TEST_F(WidgetScriptTest, TheScriptsWindowFunctionsReachTheWidgets) {
  const std::string other = Art("other", 30, 10, 0xFFFF0000u);
  AddScreen("faces.lua", "MakeDialog { Text { name = 't', w = 100, h = 20, label = 'old' },"
                         " Button { name = 'b', type = kToggle, w = 10, h = 10,"
                         "   Text { name = 'label', w = 10, h = 10, label = 'B' } },"
                         " Bitmap { name = 'i', image = '" + face_ + "' } }");
  Start("DoModal( 'faces.lua' )");
  ASSERT_EQ(Run(R"(
    SetLabel( "t", "new" )
    textLabel = GetLabel( "t" )
    buttonLabel = GetLabel( "b" )
    SetButtonToggleState( "b", true )
    checked = GetButtonToggleState( "b" )
    _SetBitmap( "i", ")" + other + R"(", 2 )
    loaded = ImageLoaded( "i" )
    EnableWindow( "b", false ))"),
            0);
  EXPECT_EQ(CastToText(Find("t"))->GetText(), str("new"));
  EXPECT_EQ(Global("textLabel"), "new");
  EXPECT_EQ(Global("buttonLabel"), "B");
  EXPECT_EQ(Global("checked"), "true");
  EXPECT_TRUE(CastToButton(Find("b"))->IsChecked());
  EXPECT_EQ(Global("loaded"), "true");
  EXPECT_EQ(Find("i")->GetWidth(), 60);
  EXPECT_FALSE(Find("b")->IsVisible());
  EXPECT_EQ(CastToButton(Find("b"))->GetState(), TButton::kUp);
}

TEST_F(WidgetScriptTest, RadioGroupsFollowBeginGroupInTheScreenTable) {
  AddScreen("radio.lua", R"(MakeDialog {
      BeginGroup(),
      Button { name = 'a', type = kRadio, on = true, x = 0, w = 10, h = 10 },
      Button { name = 'b', type = kRadio, x = 20, w = 10, h = 10 },
      BeginGroup(),
      Button { name = 'c', type = kRadio, on = true, x = 40, w = 10, h = 10 } })");
  Start("DoModal( 'radio.lua' )");
  // Checked as made: c, which begins its own group, leaves the first group alone.
  EXPECT_TRUE(CastToButton(Find("a"))->IsChecked());
  EXPECT_TRUE(CastToButton(Find("c"))->IsChecked());
  Click(25, 5);
  EXPECT_FALSE(CastToButton(Find("a"))->IsChecked());
  EXPECT_TRUE(CastToButton(Find("b"))->IsChecked());
  EXPECT_TRUE(CastToButton(Find("c"))->IsChecked());
}

}  // namespace
}  // namespace widget_test
