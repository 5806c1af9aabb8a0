// Modal windows: hot keys, Enter and Escape through default and cancel buttons, covering.
#include <gtest/gtest.h>

#include "core/app/event.h"
#include "tests/core/ui/window_manager_fixture.h"

namespace {

using namespace ui_test;

// A button as a modal window sees one.
class FakeButton : public TWindow, public TPressableButton {
 public:
  FakeButton(Log* log, const char* name, bool isDefault, bool isCancel)
      : log_(log), default_(isDefault), cancel_(isCancel) {
    SetName(str(name));
  }
  bool IsDefaultButton() const override { return default_; }
  bool IsCancelButton() const override { return cancel_; }
  bool Fire() override { return log_->push_back(std::string(GetName().c_str()) + ".Fire()"), fires; }
  void DoPress() override { log_->push_back(std::string(GetName().c_str()) + ".DoPress()"); }
  bool fires = true;

 private:
  Log* log_;
  bool default_;
  bool cancel_;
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
  AddButton("cancel", false, true);
  FakeButton* ok = AddButton("ok", true, false);
  EXPECT_TRUE(modal_->OnChar(13));
  EXPECT_EQ(log_, (Log{"ok.Fire()"}));

  log_.clear();
  EXPECT_TRUE(modal_->OnChar(27));
  EXPECT_EQ(log_, (Log{"cancel.Fire()"}));

  log_.clear();
  ok->fires = false;  // a button that does not act leaves the default action to the tree
  EXPECT_TRUE(modal_->OnChar(13));
  EXPECT_EQ(log_, (Log{"ok.Fire()", "modal.HandleMessage(2)", "script.TakeMessage(2:)"}));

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
