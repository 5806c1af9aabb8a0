// Buttons: faces per state and check, the mouse state machine, radio groups, hit masks,
// close and send-to-parent messages, actions that take the tree down, sounds and hot keys.
#include <algorithm>
#include <cstdio>

#include "core/io/file_names.h"
#include "core/ui/button.h"
#include "core/ui/image_window.h"
#include "core/ui/text_window.h"
#include "tests/core/sound/ogg_writer.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

// Notes the sounds it plays by slot.
class ListeningButton : public TButton {
 public:
  std::vector<int> played;

 protected:
  void PlaySound(int slot) override {
    played.push_back(slot);
    TButton::PlaySound(slot);
  }
};

// An action that takes the button's modal window off the stack, as a script's CloseWindow would.
class PopAction : public TButton::Action {
 public:
  void Execute(TButton& button) override {
    (void)button;
    GetInstalledWindowManager()->PopModal();
  }
};

class ButtonTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    faces_ = "graphics = { '" + Art("up", 20, 10, 0xFFFF0000u) + "', '" + Art("down", 20, 10, 0xFF00FF00u) + "', '" +
             Art("over", 20, 10, 0xFF0000FFu) + "', '" + Art("checkedover", 20, 10, 0xFFFFFFFFu) + "' }";
  }
  // A button at (100, 100) with the four faces.
  template <class B = TButton>
  B* MakeButton(const std::string& keys, TWindow* parent = nullptr) {
    return Make<B>("{ x = 100, y = 100, " + faces_ + ", " + keys + " }", parent);
  }
  // A modal window pushed over the dialog.
  NotingDialog* PushDialog() {
    auto dialog = std::make_unique<NotingDialog>(&messages_);
    NotingDialog* pushed = dialog.get();
    ui_test::Place(*dialog, 50, 50, 300, 300);
    manager_->PushModal(std::move(dialog));
    return pushed;
  }

  std::string faces_;
};

TEST_F(ButtonTest, EachStateShowsTheFaceForItsTypeAndCheck) {
  struct Case {
    int type;
    bool checked;
    int up, down, over;
  } const cases[] = {
      {TButton::kPush, false, 0, 1, 2},   {TButton::kPush, true, 0, 1, 2},
      {TButton::kToggle, false, 0, 1, 2}, {TButton::kToggle, true, 1, 0, 3},
      {TButton::kRadio, false, 0, 1, 2},  {TButton::kRadio, true, 1, 0, 3},
  };
  for (const Case& c : cases) {
    auto* button = MakeButton("type = " + std::to_string(c.type) + ", on = " + (c.checked ? "true" : "false"));
    const int expected[3] = {c.up, c.down, c.over};
    for (int state = 0; state < 3; ++state) {
      button->SetState(state);
      EXPECT_EQ(button->GetLayer(), expected[state])
          << "type " << c.type << " checked " << c.checked << " state " << state;
      // Exactly the layer's face is visible.
      for (TWindow* face : button->GetChildren())
        EXPECT_EQ(face->IsVisible(), face->GetName() == str::Format("image%d", expected[state]))
            << face->GetName().c_str();
    }
  }
}

TEST_F(ButtonTest, ACheckedToggleHoveredPressedAndReleasedEndsUncheckedAndHovered) {
  auto* button = MakeButton("name = 'mute', type = 1, on = true");
  Send(kEventMouseMove, 105, 105);
  EXPECT_EQ(button->GetLayer(), 3);
  Send(kEventLeftDown, 105, 105);
  EXPECT_EQ(button->GetLayer(), 0);
  EXPECT_TRUE(manager_->HoldsMouse(button));
  Send(kEventLeftUp, 105, 105);
  EXPECT_FALSE(button->GetToggleState());
  EXPECT_EQ(button->GetLayer(), 2);
  EXPECT_EQ(TakeMessages(), (Log{"3:mute"}));
  // Leaving drops the hover look and the mouse.
  Send(kEventMouseMove, 300, 300);
  EXPECT_EQ(button->GetState(), TButton::kUp);
  EXPECT_FALSE(manager_->HoldsMouse(button));
}

TEST_F(ButtonTest, ReleasingOutsideAfterAPressPressesNothing) {
  auto* button = MakeButton("name = 'go'");
  Send(kEventLeftDown, 105, 105);
  Send(kEventMouseMove, 300, 300);
  Send(kEventLeftUp, 300, 300);
  EXPECT_EQ(button->GetState(), TButton::kUp);
  EXPECT_FALSE(manager_->HoldsMouse(button));
  EXPECT_EQ(TakeMessages(), (Log{"4:mouse:up"}));
}

TEST_F(ButtonTest, CheckingARadioButtonUnchecksTheRestOfItsGroupOnly) {
  auto* group = Make<TWindow>("{ w = 800, h = 600 }");
  auto* a = Make<TButton>("{ name = 'a', type = 2, beginGroup = true, on = true }", group);
  auto* b = Make<TButton>("{ name = 'b', type = 2, on = true }", group);
  auto* c = Make<TButton>("{ name = 'c', type = 2 }", group);
  auto* d = Make<TButton>("{ name = 'd', type = 2, beginGroup = true, on = true }", group);
  c->SetToggleState(true);
  EXPECT_FALSE(a->GetToggleState());
  EXPECT_FALSE(b->GetToggleState());
  EXPECT_TRUE(c->GetToggleState());
  EXPECT_TRUE(d->GetToggleState()) << "the next group is left alone";

  // Without a group start before them, radio buttons uncheck nothing.
  auto* loose = Make<TWindow>("{ w = 800, h = 600 }");
  auto* e = Make<TButton>("{ name = 'e', type = 2, on = true }", loose);
  auto* f = Make<TButton>("{ name = 'f', type = 2 }", loose);
  f->SetToggleState(true);
  EXPECT_TRUE(e->GetToggleState());
}

TEST_F(ButtonTest, AClickOnARadioButtonChecksItThroughThePress) {
  auto* group = Make<TWindow>("{ w = 800, h = 600 }");
  auto* a = Make<TButton>("{ name = 'a', type = 2, beginGroup = true, on = true, x = 0, w = 10, h = 10 }", group);
  auto* b = Make<TButton>("{ name = 'b', type = 2, x = 20, w = 10, h = 10 }", group);
  Click(25, 5);
  EXPECT_TRUE(b->GetToggleState());
  EXPECT_FALSE(a->GetToggleState());
  Click(25, 5);
  EXPECT_TRUE(b->GetToggleState()) << "a checked radio button stays checked";
}

TEST_F(ButtonTest, AHitMaskIgnoresClicksOnDarkPixels) {
  // 2 x 1 mask over the 20 x 10 button: the left half dark (just below the threshold).
  const std::string mask = Art("mask", 2, 1, std::vector<uint32_t>{0xFF131313u, 0xFF001400u});
  auto* button = MakeButton("name = 'masked', mask = '" + mask + "'");
  ASSERT_TRUE(button->HasMask());
  Click(104, 105);
  EXPECT_EQ(TakeMessages(), Log{}) << "the button still takes the click, and ignores it";
  Click(115, 105);
  EXPECT_EQ(TakeMessages(), (Log{"3:masked"}));
  EXPECT_TRUE(button->IsOutside(TWindowPoint{-1, 5}));
  EXPECT_TRUE(button->IsOutside(TWindowPoint{20, 5}));

  auto* missing = MakeButton("mask = '::art/none.png'");
  EXPECT_FALSE(missing->HasMask());
}

TEST_F(ButtonTest, AnEmptyFaceEntryShowsThePreviousFaceInItsLayer) {
  auto* button = Make<TButton>("{ graphics = { '" + Art("a", 8, 8, 0xFFFF0000u) + "', '', '" +
                               Art("b", 8, 8, 0xFF0000FFu) + "' } }");
  EXPECT_EQ(button->GetChildren().size(), 2u);
  ASSERT_EQ(button->GetLayerChildren(1).size(), 1u);
  EXPECT_EQ(button->GetLayerChildren(1)[0]->GetName(), str("image0"));
  button->SetState(TButton::kDown);
  EXPECT_TRUE(button->FindChild(str("image0"), 1)->IsVisible());
  EXPECT_EQ(button->GetWidth(), 8) << "the button fits its faces";
}

TEST_F(ButtonTest, ALabelChildJoinsEveryLayer) {
  TText* label = nullptr;
  auto* button = Make<TButton>("{ x = 100, y = 100, name = 'ok', " + faces_ + " }", nullptr, [&](TButton* b) {
    label = Make<TText>("{ name = 'label', w = 20, h = 10, label = 'OK' }", b);
  });
  button->SetState(TButton::kOver);
  EXPECT_TRUE(label->IsVisible());
  EXPECT_EQ(button->GetLabel(), str("OK"));
  button->SetLabel(str("Go"));
  EXPECT_EQ(label->GetText(), str("Go"));
  auto* bare = MakeButton("");
  EXPECT_EQ(bare->GetLabel(), str(""));
}

TEST_F(ButtonTest, ACloseButtonPostsTheCloseMessageBeforeItsPress) {
  NotingDialog* inner = PushDialog();
  const str id = inner->GetIdString();
  auto* close = MakeButton("name = 'done', close = true", inner);
  TakeMessages();
  Click(155, 155);  // on the screen: the inner dialog lies at (50, 50)
  EXPECT_EQ(TakeMessages(), (Log{std::string("1:") + id.c_str(), "3:done"}));
  EXPECT_EQ(manager_->GetTopModal(), dialog_);
  (void)close;
}

TEST_F(ButtonTest, SendToParentAimsThePressBelowTheTopModalWindow) {
  NotingDialog* inner = PushDialog();
  MakeButton("name = 'up', sendToParent = true", inner);
  MakeButton("name = 'here', x = 200", inner);
  TakeMessages();
  inner->SetName(str("inner"));
  Click(155, 155);
  Send(kEventMouseMove, 300, 300);  // the first button lets the mouse go
  Click(255, 155);
  // Both dialogs note what they are offered; each message stops at the first one.
  EXPECT_EQ(TakeMessages(), (Log{"3:up", "3:here"}));
}

TEST_F(ButtonTest, AnActionThatTakesTheTreeDownKeepsOnlyAMessageForTheWindowBelow) {
  struct Case {
    bool sendToParent;
    Log expected;
  };
  const Case cases[] = {{false, Log{}}, {true, Log{"3:quit"}}};
  for (const Case& c : cases) {
    NotingDialog* inner = PushDialog();
    auto* button =
        MakeButton(std::string("name = 'quit', sendToParent = ") + (c.sendToParent ? "true" : "false"), inner);
    button->SetAction(std::make_unique<PopAction>());
    TakeMessages();
    Send(kEventLeftDown, 155, 155);
    Send(kEventLeftUp, 155, 155);
    EXPECT_EQ(TakeMessages(), c.expected) << c.sendToParent;
    EXPECT_EQ(manager_->GetTopModal(), dialog_);
    Send(kEventIdle);  // the popped dialog goes
  }
}

TEST_F(ButtonTest, HotKeysAndEnterPressTheRealButton) {
  MakeButton("name = 'pause'");
  MakeButton("name = 'ok', default = true, x = 300");
  dialog_->SetHotKey(str("@P"), str("pause"));
  Key('P', kModCtrl);
  EXPECT_EQ(TakeMessages(), (Log{"3:pause"}));
  Send(kEventChar, 0, 0, 13);
  // The press is queued; the default action that Enter also routes goes at once.
  EXPECT_EQ(TakeMessages(), (Log{"2:", "3:ok"}));
}

// While the window manager holds presses a click on a button goes nowhere, and the button
// says so by drawing its face and label faint; the frame after the hold shows it whole. An
// alpha given to the face or label beforehand is the button's own: the hold dims it further
// and leaves it as it was.
TEST_F(ButtonTest, WhileTheManagerHoldsPressesFaceAndLabelAreDrawnFaint) {
  struct Case {
    float faceAlpha;   // given to the face before the hold
    float labelAlpha;  // given to the label
  } const cases[] = {{1.0f, 1.0f}, {0.5f, 0.8f}};
  // A red face with a white "W" on it (a solid block in the square font) at (100, 100).
  TText* label = nullptr;
  auto* button = Make<TButton>("{ x = 100, y = 100, graphics = { '" + Art("wide", 60, 30, 0xFFFF0000u) + "' } }",
                               nullptr, [&](TButton* b) {
                                 label = Make<TText>("{ name = 'label', w = 60, h = 30, label = 'W', "
                                                     "font = { '::fonts/square.mvec', 25, { 1, 1, 1, 1 } } }",
                                                     b);
                               });
  TImage* face = CastToImage(button->FindChild(str("image0"), 1));
  ASSERT_NE(face, nullptr);
  ASSERT_NE(label, nullptr);
  // What a frame over black shows: the face's red away from the letter, and the letter's
  // green at its brightest (the face has none).
  struct Drawn {
    int faceRed = 0;
    int labelGreen = 0;
  };
  auto drawFrame = [&] {
    Drawn drawn;
    EXPECT_TRUE(Renderer().BeginDraw(false));
    Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
    dialog_->DrawTree();
    Renderer().EndDraw(false);
    const platform::FrameImage frame = BackBuffer();
    drawn.faceRed = static_cast<int>((frame.At(150, 125) >> 16) & 0xFF);
    for (int y = 100; y < 130; ++y)
      for (int x = 100; x < 160; ++x)
        drawn.labelGreen = std::max(drawn.labelGreen, static_cast<int>((frame.At(x, y) >> 8) & 0xFF));
    return drawn;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "face " << c.faceAlpha << ", label " << c.labelAlpha);
    face->SetAlpha(c.faceAlpha);
    label->SetDrawAlpha(c.labelAlpha);
    const Drawn before = drawFrame();
    EXPECT_NEAR(before.faceRed, 255 * c.faceAlpha, 3);
    EXPECT_NEAR(before.labelGreen, 255 * c.labelAlpha, 3);

    manager_->HoldPressesFor(400, 1500);
    const Drawn held = drawFrame();
    EXPECT_NEAR(held.faceRed, 255 * c.faceAlpha * TButton::kFaintAlpha, 3);
    EXPECT_NEAR(held.labelGreen, 255 * c.labelAlpha * TButton::kFaintAlpha, 3);
    EXPECT_EQ(face->GetAlpha(), c.faceAlpha) << "between frames the face has its own alpha";
    EXPECT_EQ(label->GetDrawAlpha(), c.labelAlpha);

    record_->time += 400;
    ASSERT_FALSE(manager_->HoldsPresses());
    const Drawn after = drawFrame();
    EXPECT_EQ(after.faceRed, before.faceRed);
    EXPECT_EQ(after.labelGreen, before.labelGreen);
  }
}

class ButtonSoundTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    work_.WriteFile("sounds/click.ogg", test_sounds::EncodeToneSeconds(22050, 1, 0.1));
    work_.WriteFile("sounds/roll.ogg", test_sounds::EncodeToneSeconds(22050, 1, 0.1));
  }
};

TEST_F(ButtonSoundTest, ThePressSoundPlaysWhenVisibleAndTheRollSoundOnEnteringTheHoverLook) {
  auto* button = MakeButton<ListeningButton>("sound = '::sounds/click.ogg', rolloversound = '::sounds/roll.ogg'");
  ASSERT_TRUE(button->HasSound(TButton::kSoundPress));
  ASSERT_TRUE(button->HasSound(TButton::kSoundOver));
  Send(kEventMouseMove, 105, 105);
  Send(kEventLeftDown, 105, 105);
  Send(kEventLeftUp, 105, 105);
  EXPECT_EQ(button->played, (std::vector<int>{TButton::kSoundOver, TButton::kSoundPress, TButton::kSoundOver}));

  button->played.clear();
  button->SetFlags(button->GetFlags() & ~kWindowVisible);
  button->DoPress();
  EXPECT_EQ(button->played, std::vector<int>{}) << "a hidden button presses silently";

  // A button in a tree that no modal window holds is not shown either.
  ListeningButton loose;
  loose.SetSound(TButton::kSoundPress, str("::sounds/click.ogg"));
  loose.SetSize(20, 20);
  EXPECT_FALSE(loose.DoPress()) << "no modal window on top holds it";
  EXPECT_EQ(loose.played, std::vector<int>{});

  auto* quiet = MakeButton<ListeningButton>("sound = '::sounds/none.ogg'");
  EXPECT_FALSE(quiet->HasSound(TButton::kSoundPress));
}

}  // namespace
}  // namespace widget_test
