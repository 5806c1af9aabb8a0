// The game button: configured from its spec and attribute table (type names, label, colours,
// margins, icon transform and tint, sound, mask), made by screen scripts through the window
// script, clicked through the window manager, and blinking for the level.
#include <cmath>

#include "core/io/file_names.h"
#include "core/io/string_table.h"
#include "core/ui/text_window.h"
#include "core/sprite/sprite.h"
#include "game/widgets/game_button.h"
#include "tests/core/io/spreadsheet_fixture.h"
#include "tests/core/sound/ogg_writer.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

class GameButtonTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    RegisterGameButton(*script_);
    const std::string strings = test_support::MakeSpreadsheet({{"play", "Play"}, {"quit", "Quit"}});
    platform_->GetStringTable()->LoadFromMemory(strings.data(), strings.size());
    icon_ = Art("icon", 10, 10, 0xFF00FF00u);
  }
  void TearDown() override {
    WidgetTest::TearDown();
    for (const auto& name : files_) RegisterMemoryFile(str(name.first.c_str()), nullptr, 0);
  }
  KRButton* MakeButton(const std::string& keys) { return Make<KRButton>("{ x = 100, y = 100, " + keys + " }"); }
  void AddScreen(const std::string& name, const std::string& text) {
    std::string& held = files_["assets/" + name];
    held = text;
    RegisterMemoryFile(str(("assets/" + name).c_str()), held.data(), static_cast<uint32_t>(held.size()));
  }
  // "<name>" as a sound file of a short tone; answers the name.
  std::string AddSound(const std::string& name) {
    const std::string path = work_.WriteFile(name, test_sounds::EncodeToneSeconds(22050, 1, 0.1));
    FileNameMap().Set(str(name.c_str()), str(path.c_str()));
    return name;
  }
  TWindow* Find(const char* name) { return manager_->GetTopModal()->FindChild(str(name), -1); }

  std::string icon_;
  std::map<std::string, std::string> files_;
};

TEST_F(GameButtonTest, TheTypeIsChosenByItsExactName) {
  struct Case {
    const char* name;
    int type;
  } const cases[] = {{"kPush", TButton::kPush}, {"kToggle", TButton::kToggle}, {"kRadio", TButton::kRadio},
                     {"kNumTypes", 3},          {"toggle", TButton::kPush},    {"", TButton::kPush}};
  for (const Case& c : cases) {
    // The base's own numeric "type" is overruled by the attribute table's name.
    auto* button = MakeButton(std::string("w = 20, h = 10, type = 2, buttonAttribut = { type = '") + c.name + "' }");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetType(), c.type) << c.name;
  }
}

TEST_F(GameButtonTest, TheLabelIsLookedUpAndLaidOutInTheButtonWithItsMargins) {
  auto* plain = MakeButton("w = 80, h = 20, label = 'play', buttonAttribut = { font = 'fonts/square.mvec', "
                           "policeSize = 10, color = { 1, 0, 0, 1 } }");
  auto* wide = MakeButton("w = 80, h = 20, tx = 5, ty = 3, label = 'play', buttonAttribut = { font = "
                          "'fonts/square.mvec', policeSize = 10, color = { 1, 0, 0 } }");
  for (KRButton* button : {plain, wide}) {
    ASSERT_NE(button->GetLabelWindow(), nullptr);
    EXPECT_EQ(button->GetLabelText(), str("Play"));
    EXPECT_EQ(button->GetLabelWindow()->GetName(), str("label"));
    EXPECT_EQ(button->GetLabelWindow()->GetWidth(), 80);
    EXPECT_EQ(button->GetLabelWindow()->GetHeight(), 20);
    EXPECT_EQ(button->GetWidth(), 80);
    EXPECT_EQ(button->GetLabel(), str("Play"));  // the script's label face finds it
  }
  // The text is centred in a block grown by the margins on both sides: 90 x 26.
  TRect plainBounds, wideBounds;
  ASSERT_TRUE(plain->GetLabelWindow()->GetTextBounds(plainBounds));
  ASSERT_TRUE(wide->GetLabelWindow()->GetTextBounds(wideBounds));
  EXPECT_EQ(wideBounds.left - plainBounds.left, 5);
  EXPECT_EQ(wideBounds.top - plainBounds.top, 3);

  auto* missing = MakeButton("w = 80, h = 20, label = 'nolabel', buttonAttribut = {}");
  EXPECT_EQ(missing->GetLabelText(), str(kMissingString));
  auto* none = MakeButton("w = 80, h = 20, buttonAttribut = {}");
  EXPECT_EQ(none->GetLabelWindow(), nullptr);
  EXPECT_TRUE(none->GetChildren().empty());
}

TEST_F(GameButtonTest, AColourOfThreeElementsLeavesTheLabelTransparent) {
  // Drawn over black: an opaque red label leaves red pixels, the three-element one none.
  auto* opaque = MakeButton("x = 0, y = 0, w = 80, h = 20, label = 'quit', buttonAttribut = { font = "
                            "'__DEFAULT', policeSize = 16, color = { 1, 0, 0, 1 } }");
  auto* clear = MakeButton("x = 0, y = 30, w = 80, h = 20, label = 'quit', buttonAttribut = { font = "
                           "'__DEFAULT', policeSize = 16, color = { 1, 0, 0 } }");
  opaque->SetPosition(0, 0);
  clear->SetPosition(0, 30);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
  dialog_->DrawTree();
  Renderer().EndDraw(false);
  const auto frame = BackBuffer();
  auto redPixels = [&](int top) {
    int count = 0;
    for (int y = top; y < top + 20; ++y)
      for (int x = 0; x < 80; ++x)
        if (((frame.At(x, y) >> 16) & 0xFF) > 0x80) ++count;
    return count;
  };
  EXPECT_GT(redPixels(0), 0);
  EXPECT_EQ(redPixels(30), 0);
}

TEST_F(GameButtonTest, TheIconIsScaledThenTurnedAndTintedOnlyByTheExactWordTrue) {
  auto* untouched = MakeButton("w = 20, h = 20, icon = '" + icon_ + "', iconScale = 0, iconRotate = 0, "
                               "buttonAttribut = {}");
  ASSERT_TRUE(untouched->ShowsIcon());
  const TMat3& identity = untouched->GetIcon()->GetSpec().transform;
  EXPECT_EQ(identity.At(0, 0), 1.0f);
  EXPECT_EQ(identity.At(0, 1), 0.0f);

  auto* turned = MakeButton("w = 20, h = 20, icon = '" + icon_ + "', iconScale = 2, iconRotate = 3.14159, "
                            "buttonAttribut = {}");
  const TMat3& m = turned->GetIcon()->GetSpec().transform;
  EXPECT_NEAR(m.At(0, 0), -2.0f, 1e-4);
  EXPECT_NEAR(m.At(1, 1), -2.0f, 1e-4);

  struct Case {
    const char* tint;
    bool tinted;
  } const cases[] = {{"'true'", true}, {"1", false}, {"true", false}, {"'yes'", false}};
  for (const Case& c : cases) {
    auto* button = MakeButton("w = 20, h = 20, icon = '" + icon_ + "', iconTint = " + c.tint +
                              ", iconColor = { 0.5, 0.25, 1 }, buttonAttribut = {}");
    const TColor& color = button->GetIcon()->GetSpec().color;
    if (c.tinted) {
      EXPECT_TRUE(color.r == 0.5f && color.g == 0.25f && color.b == 1.0f && color.a == 0.0f) << c.tint;
    } else {
      EXPECT_TRUE(color.r == 1.0f && color.g == 1.0f && color.a == 1.0f) << c.tint;
    }
  }

  auto* lost = MakeButton("w = 20, h = 20, icon = 'art/none.png', buttonAttribut = {}");
  EXPECT_FALSE(lost->ShowsIcon());
}

TEST_F(GameButtonTest, TheIconIsDrawnOnTheButtonsCentrePlusItsOffset) {
  auto* button = MakeButton("w = 60, h = 40, icon = '" + icon_ + "', iconX = 10, iconY = -5, buttonAttribut = {}");
  button->SetPosition(100, 100);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
  dialog_->DrawTree();
  Renderer().EndDraw(false);
  const auto frame = BackBuffer();
  // Centre (130, 120) + (10, -5): the 10 x 10 icon covers 135..144 x 110..119.
  EXPECT_EQ(frame.At(140, 115) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(frame.At(134, 115) & 0xFFFFFF, 0u);
  EXPECT_EQ(frame.At(140, 120) & 0xFFFFFF, 0u);
}

TEST_F(GameButtonTest, TheAttributeSoundReplacesTheSpecsPressSoundEvenWhenMissing) {
  const std::string click = AddSound("click.ogg");
  auto* kept = MakeButton("w = 20, h = 20, sound = '" + click + "', buttonAttribut = { sound = '" + click + "' }");
  EXPECT_TRUE(kept->HasSound(TButton::kSoundPress));
  auto* dropped = MakeButton("w = 20, h = 20, sound = '" + click + "', buttonAttribut = {}");
  EXPECT_FALSE(dropped->HasSound(TButton::kSoundPress));
}

TEST_F(GameButtonTest, WithoutAnAttributeTableTheButtonLogsOnceAndWorksWithDefaults) {
  test_support::LogCapture log;
  auto* button = MakeButton("w = 40, h = 20, label = 'play'");
  ASSERT_NE(button, nullptr);
  int lines = 0;
  for (const auto& line : log.Messages())
    if (line.find("buttonAttribut") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(button->GetType(), TButton::kPush);
  EXPECT_EQ(button->GetLabelText(), str("Play"));
}

TEST_F(GameButtonTest, ScriptsMakeItByNameAndClicksPressItThroughTheWindowManager) {
  AddScreen("menu.lua",
            "MakeDialog { KRButton { name = 'sound', x = 10, y = 10, w = 80, h = 20, label = 'play', "
            "buttonAttribut = { type = 'kToggle', font = 'fonts/square.mvec', policeSize = 10, color = {1,1,1,1} }, "
            "command = function() pressed = GetButtonName() end },"
            " KRButton { name = 'quit', x = 10, y = 40, w = 80, h = 20, close = true, buttonAttribut = {} } }");
  ASSERT_EQ(Run("return function() answer = DoModal( 'menu.lua' ) end"), 0);
  Advance(10);
  KRButton* sound = CastToGameButton(Find("sound"));
  ASSERT_NE(sound, nullptr);
  EXPECT_STREQ(sound->GetClassName(), "KRButton");

  Send(kEventMouseMove, 50, 20);  // over the label, which covers the button
  EXPECT_EQ(sound->GetState(), TButton::kOver);
  Click(50, 20);
  Advance(10);
  EXPECT_EQ(Global("pressed"), "sound");
  EXPECT_TRUE(sound->IsChecked());
  Send(kEventMouseMove, 300, 300);
  EXPECT_EQ(sound->GetState(), TButton::kUp);

  Click(20, 45);
  Advance(10);
  Advance(10);
  EXPECT_EQ(Global("answer"), "quit");
}

TEST_F(GameButtonTest, AMaskTakesClicksOnlyOnItsBrightPixels) {
  // Left half black (misses), right half white (hits).
  const std::string mask = Art("mask", 2, 1, std::vector<uint32_t>{0xFF000000u, 0xFFFFFFFFu});
  AddScreen("masked.lua", "MakeDialog { KRButton { name = 'm', x = 0, y = 0, w = 40, h = 20, "
                          "buttonAttribut = { mask = '" + mask + "' }, command = function() hits = (hits or 0) + 1 end } }");
  ASSERT_EQ(Run("return function() DoModal( 'masked.lua' ) end"), 0);
  Advance(10);
  ASSERT_TRUE(CastToGameButton(Find("m"))->HasMask());
  Click(5, 5);
  Advance(10);
  EXPECT_EQ(Global("hits"), "(nil)");
  Click(35, 5);
  Advance(10);
  EXPECT_EQ(Global("hits"), "1");
}

TEST_F(GameButtonTest, BlinkingFlipsTheToggleAndHoldsStillUnderThePointer) {
  auto* button = MakeButton("w = 40, h = 20, buttonAttribut = {}");
  button->UpdateBlink(100);
  EXPECT_EQ(button->GetType(), TButton::kPush);  // not blinking: nothing happens
  EXPECT_EQ(button->GetBlinkTimer(), KRButton::kBlinkHalfMs);

  button->SetBlinking(true);
  button->SetToggleState(true);
  button->SetState(TButton::kOver);
  button->UpdateBlink(100);
  EXPECT_EQ(button->GetType(), TButton::kToggle);
  EXPECT_TRUE(button->IsChecked());  // held as it was
  EXPECT_EQ(button->GetBlinkTimer(), KRButton::kBlinkHalfMs);

  button->SetState(TButton::kUp);
  button->UpdateBlink(100);  // 700: the off half
  EXPECT_FALSE(button->IsChecked());
  button->UpdateBlink(500);  // 1200: reset, untouched
  EXPECT_EQ(button->GetBlinkTimer(), 0);
  EXPECT_FALSE(button->IsChecked());
  button->UpdateBlink(20);  // 20: the on half
  EXPECT_TRUE(button->IsChecked());
  std::vector<bool> shown;
  for (int i = 0; i < 6; ++i) {
    button->UpdateBlink(200);
    shown.push_back(button->IsChecked());
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, false, false}));
  button->UpdateBlink(200);
  EXPECT_TRUE(button->IsChecked());
}

}  // namespace
}  // namespace widget_test
