// Modal windows: hot keys, Enter and Escape through default and cancel buttons, covering.
#include <gtest/gtest.h>

#include "core/app/event.h"
#include "core/ui/button.h"
#include "tests/core/ui/window_manager_fixture.h"

namespace {

using namespace ui_test;

// A button that logs its presses and its action, which can take the button's tree down.
class FakeButton : public TButton {
 public:
  class LogAction : public Action {
   public:
    explicit LogAction(Log* log) : log_(log) {}
    void Execute(TButton& button) override {
      log_->push_back(std::string(button.GetName().c_str()) + ".Fire()");
      if (static_cast<FakeButton&>(button).takesTreeDown)
        GetWindowServices()->AddToDeleteList(button.GetParent()->RemoveChild(&button));
    }

   private:
    Log* log_;
  };

  FakeButton(Log* log, const char* name, bool isDefault, bool isCancel) : log_(log) {
    SetName(str(name));
    SetButtonFlags((isDefault ? kFlagDefault : 0) | (isCancel ? kFlagCancel : 0));
    SetAction(std::make_unique<LogAction>(log));
  }
  bool DoPress() override { return log_->push_back(std::string(GetName().c_str()) + ".DoPress()"), true; }
  bool takesTreeDown = false;

 private:
  Log* log_;
};

TEST(HotKeyText, NormalisesModifiersInAFixedOrderAndTheKeyInUpperCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"Control-Shift-s", "shift-ctrl-S"}, {"shift-ctrl-S", "shift-ctrl-S"}, {"alt-ctrl-x", "ctrl-alt-X"},
      {"@x", "@X"},                        {"@", "@"},                       {"p", "P"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(NormalizeHotKey(str(text)), str(expected)) << text;
}

class ModalWindowTest : public WindowManagerTest {
 protected:
  ModalWindowTest() {
    modal_ = Push("modal", 0, 0, 400, 300);
    manager_->SetScriptSink(&script_);
  }
  ~ModalWindowTest() override { manager_->SetScriptSink(nullptr); }

  FakeButton* AddButton(const char* name, bool isDefault = false, bool isCancel = false) {
    auto* button = new FakeButton(&log_, name, isDefault, isCancel);
    Place(*button, 0, 0, 10, 10);
    modal_->AddChild(Own(button), false);
    return button;
  }

  RecordingScript script_{&log_};
  LoggingModal* modal_ = nullptr;
};

TEST_F(ModalWindowTest, AnAtHotKeyAnswersAnyModifiersUnlessAnExactEntryExists) {
  AddButton("pause");
  AddButton("shiftpause");
  modal_->SetHotKey(str("@P"), str("pause"));
  modal_->SetHotKey(str("shift-P"), str("shiftpause"));
  struct Case {
    int modifiers;
    const char* expected;
  };
  const Case cases[] = {{0, "pause.DoPress()"}, {kModCtrl, "pause.DoPress()"}, {kModShift, "shiftpause.DoPress()"}};
  for (const Case& c : cases) {
    log_.clear();
    Send(kEventKeyDown, 0, 0, 'P', c.modifiers);
    EXPECT_EQ(log_, (Log{c.expected})) << c.modifiers;
  }
}

TEST_F(ModalWindowTest, AnEmptyButtonNameRemovesAHotKey) {
  AddButton("go");
  modal_->SetHotKey(str("g"), str("go"));
  modal_->SetHotKey(str("G"), str(""));
  EXPECT_FALSE(modal_->OnKeyDown('G', 0));
  EXPECT_TRUE(log_.empty());
}

TEST_F(ModalWindowTest, AHotKeyForAMissingButtonIsConsumedAndLogged) {
  modal_->SetHotKey(str("q"), str("gone"));
  EXPECT_TRUE(modal_->OnKeyDown('Q', 0));
}

TEST_F(ModalWindowTest, EnterWithoutADefaultButtonRoutesOneDefaultActionAndOtherCharactersPass) {
  EXPECT_TRUE(modal_->OnChar(13));
  EXPECT_EQ(log_, (Log{"modal.HandleMessage(2)", "script.TakeMessage(2:)"}));
  log_.clear();
  EXPECT_FALSE(modal_->OnChar('a'));
  EXPECT_TRUE(log_.empty());
}

TEST_F(ModalWindowTest, EnterAndEscapeFireTheDefaultAndCancelButtons) {
  FakeButton* cancel = AddButton("cancel", false, true);
  FakeButton* ok = AddButton("ok", true, false);
  // A button that posts its press leaves the default action to the tree as well.
  EXPECT_TRUE(modal_->OnChar(13));
  EXPECT_EQ(log_, (Log{"ok.Fire()", "modal.HandleMessage(2)", "script.TakeMessage(2:)"}));
  log_.clear();
  manager_->DeliverQueuedMessages();
  EXPECT_EQ(log_, (Log{"modal.HandleMessage(3)", "script.TakeMessage(3:ok)"}));

  // A button whose action takes its tree down has answered the key alone.
  log_.clear();
  cancel->takesTreeDown = true;
  EXPECT_TRUE(modal_->OnChar(27));
  EXPECT_EQ(log_, (Log{"cancel.Fire()"}));

  log_.clear();
  ok->SetFlags(ok->GetFlags() & ~kWindowVisible);  // hidden buttons are not the default
  EXPECT_TRUE(modal_->OnChar(13));
  EXPECT_EQ(log_, (Log{"modal.HandleMessage(2)", "script.TakeMessage(2:)"}));
}

TEST_F(ModalWindowTest, ACloseMessageWithoutNameIsHandledAndPopsNothing) {
  TMessage close(kCloseWindow, str(""), nullptr);
  EXPECT_TRUE(modal_->HandleMessage(&close));
  EXPECT_EQ(manager_->GetTopModal(), modal_);
  TMessage other(kUserMessageBase, str("x"), nullptr);
  EXPECT_FALSE(modal_->HandleMessage(&other));
}

TEST_F(ModalWindowTest, TheCoveringSetSetsTheOpaqueFlagWhileNotEmpty) {
  auto* a = AddTo(modal_, "a", 0, 0, 1, 1);
  auto* b = AddTo(modal_, "b", 0, 0, 1, 1);
  modal_->SetCovering(a, true);
  modal_->SetCovering(b, true);
  modal_->SetCovering(a, false);
  EXPECT_TRUE(modal_->GetFlags() & kWindowOpaque);
  modal_->SetCovering(b, false);
  EXPECT_FALSE(modal_->GetFlags() & kWindowOpaque);
}

TEST_F(ModalWindowTest, APushedWindowWithoutWidthTakesItsParentsSize) {
  auto* sheet = new LoggingModal(&log_, "sheet");
  manager_->PushModal(Own(sheet));
  EXPECT_EQ(sheet->GetWidth(), 400);
  EXPECT_EQ(sheet->GetHeight(), 300);
  EXPECT_EQ(sheet->GetParent(), modal_);
}

}  // namespace
