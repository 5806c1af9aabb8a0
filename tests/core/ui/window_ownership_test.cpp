// Who deletes what: every window and message is deleted exactly once, whichever
// way it leaves the tree, the delete list or the message queue.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/event.h"
#include "core/ui/window_spider.h"
#include "tests/core/ui/window_manager_fixture.h"

namespace {

using namespace ui_test;

// Counts its deletions in a counter the test owns.
class OwnedCountingMessage : public TMessage {
 public:
  OwnedCountingMessage(int* deletions, TWindow* target)
      : TMessage(kUserMessageBase, str("counted"), target), deletions_(deletions) {}
  ~OwnedCountingMessage() override { ++*deletions_; }

 private:
  int* deletions_;
};

class CountedWindow : public TWindow {
 public:
  explicit CountedWindow(int* deletions, const char* name = "") : deletions_(deletions) { SetName(str(name)); }
  ~CountedWindow() override { ++*deletions_; }

 private:
  int* deletions_;
};

// Messages ---------------------------------------------------------------------------------

using OwnershipTest = WindowManagerTest;

TEST_F(OwnershipTest, AMessageIsDeletedOnceWhicheverWayItsDeliveryEnds) {
  RecordingScript script(&log_);
  LoggingModal* modal = Push("modal");
  auto* panel = AddTo<MessageWindow>(modal, "panel", 0, 0, 50, 50);
  auto* field = AddTo<MessageWindow>(modal, "field", 60, 0, 50, 50);
  modal->SetFocusChild(field);

  struct Case {
    const char* name;
    std::function<TWindow*()> arrange;  // answers the message's target
    int32_t type;
  };
  const std::vector<Case> cases = {
      {"a window takes it", [&] { return panel->takes = kUserMessageBase, panel; }, kUserMessageBase},
      {"the focus child takes it", [&] { return field->takes = kUserMessageBase, panel; }, kUserMessageBase},
      {"the script takes it", [&] { return manager_->SetScriptSink(&script), panel; }, kUserMessageBase},
      {"no window and no script take it", [&] { return panel; }, kUserMessageBase},
      {"a quit message", [&] { return panel; }, kQuitNow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->takes = field->takes = -1;
    manager_->SetScriptSink(nullptr);
    int deletions = 0;
    auto message = std::make_unique<OwnedCountingMessage>(&deletions, c.arrange());
    message->SetType(c.type);
    manager_->PostMessage(std::move(message));
    manager_->DeliverQueuedMessages();
    EXPECT_EQ(deletions, 1);
  }
  manager_->SetScriptSink(nullptr);
}

TEST_F(OwnershipTest, AMessageWithNoWindowToStartFromIsDeletedOnce) {
  manager_->PopModal();  // the screen: now there is no modal window and no focus
  ASSERT_EQ(manager_->GetTopModal(), nullptr);
  int deletions = 0;
  manager_->PostMessage(std::make_unique<OwnedCountingMessage>(&deletions, nullptr));
  manager_->DeliverQueuedMessages();
  EXPECT_EQ(deletions, 1);
}

TEST_F(OwnershipTest, AMessageAimedAtAWindowDeletedBeforeDeliveryStartsAtTheFocusInstead) {
  RecordingScript script(&log_);
  manager_->SetScriptSink(&script);
  LoggingModal* modal = Push("modal");
  auto* doomed = AddTo<MessageWindow>(modal, "doomed", 0, 0, 50, 50);
  int deletions = 0;
  manager_->PostMessage(std::make_unique<OwnedCountingMessage>(&deletions, doomed));
  (void)modal->RemoveChild(doomed);  // deleted at once, not through the delete list
  log_.clear();
  manager_->DeliverQueuedMessages();
  EXPECT_EQ(log_, (Log{"modal.HandleMessage(1000)", "script.TakeMessage(1000:counted)"}));
  EXPECT_EQ(deletions, 1);
  manager_->SetScriptSink(nullptr);
}

TEST_F(OwnershipTest, DestroyingTheManagerDeletesQueuedMessagesAndEveryWindowOnce) {
  int messageDeletions = 0, windowDeletions = 0;
  LoggingModal* lower = Push("lower");
  LoggingModal* upper = Push("upper");
  lower->AddChild(std::make_unique<CountedWindow>(&windowDeletions), false);
  upper->AddChild(std::make_unique<CountedWindow>(&windowDeletions), false);
  auto* leaving = AddChildWindow(*lower, std::make_unique<CountedWindow>(&windowDeletions));
  manager_->AddToDeleteList(lower->RemoveChild(leaving));
  manager_->PostMessage(std::make_unique<OwnedCountingMessage>(&messageDeletions, upper));
  manager_->PostMessage(std::make_unique<OwnedCountingMessage>(&messageDeletions, nullptr));

  manager_.reset();
  EXPECT_EQ(windowDeletions, 3);
  EXPECT_EQ(messageDeletions, 2);
}

// Windows ----------------------------------------------------------------------------------

TEST_F(OwnershipTest, APoppedModalWindowThatSomeoneElseTookOutOfTheTreeStaysTheirs) {
  LoggingModal* lower = Push("lower");
  LoggingModal* upper = Push("upper");
  std::unique_ptr<TWindow> taken = lower->RemoveChild(upper);
  ASSERT_EQ(taken.get(), upper);
  manager_->PopModal();
  Send(kEventIdle);  // the delete list is emptied
  EXPECT_EQ(manager_->GetTopModal(), lower);
  EXPECT_EQ(taken->GetName(), str("upper")) << "still alive";
  taken.reset();
  EXPECT_EQ(manager_->GetTopModal(), lower);
}

// A window that, like a labelled button, removes and deletes one of its own
// children in its destructor.
class Labelled : public CountedWindow {
 public:
  Labelled(int* deletions, int* labelDeletions) : CountedWindow(deletions) {
    label_ = AddChildWindow(*this, std::make_unique<CountedWindow>(labelDeletions, "label"));
  }
  ~Labelled() override { (void)RemoveChild(label_); }

 private:
  TWindow* label_;
};

// A child that, as it dies with its parent, asks the parent to let go of a
// sibling.
class SiblingRemover : public CountedWindow {
 public:
  SiblingRemover(int* deletions, TWindow** sibling) : CountedWindow(deletions), sibling_(sibling) {}
  ~SiblingRemover() override {
    if (TWindow* parent = GetParent()) {
      std::unique_ptr<TWindow> removed = parent->RemoveChild(*sibling_);
      EXPECT_EQ(removed, nullptr) << "the dying parent has already let go of its children";
    }
  }

 private:
  TWindow** sibling_;
};

TEST(WindowOwnershipTest, ChildrenRemovedWhileTheirParentIsDeletedAreDeletedOnce) {
  int deletions = 0, labelDeletions = 0;
  {
    TWindow root;
    root.AddChild(std::make_unique<Labelled>(&deletions, &labelDeletions), false);
  }
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(labelDeletions, 1);

  deletions = 0;
  {
    auto parent = std::make_unique<TWindow>();
    TWindow* older = AddChildWindow(*parent, std::make_unique<CountedWindow>(&deletions, "older"));
    parent->AddChild(std::make_unique<SiblingRemover>(&deletions, &older), false);
    parent.reset();  // the remover, newest, dies first
  }
  EXPECT_EQ(deletions, 2);
}

TEST(WindowOwnershipTest, ChildrenDeleteWithoutAWindowManagerDeletesAtOnce) {
  int deletions = 0;
  TWindow root;
  root.AddChild(std::make_unique<CountedWindow>(&deletions), false);
  root.AddChild(std::make_unique<CountedWindow>(&deletions), false);
  ChildrenDelete spider;
  root.ForEachChild(spider, false);
  EXPECT_EQ(deletions, 2);
  EXPECT_FALSE(root.HasChildren());
}

}  // namespace
