#include "core/base/task_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/anim_task.h"
#include "core/base/log.h"
#include "tests/core/base/manual_app_time.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

// A plain task that logs its runs and deletion into a shared journal; its behaviour in
// Run is given by the test.
class ScriptedTask : public TTask {
 public:
  ScriptedTask(std::string name, std::vector<std::string>& journal)
      : name_(std::move(name)), journal_(journal) {}
  ~ScriptedTask() override { journal_.push_back("~" + name_); }

  std::function<bool()> onRun;

  bool Run() override {
    journal_.push_back(name_);
    return onRun ? onRun() : true;
  }

 private:
  std::string name_;
  std::vector<std::string>& journal_;
};

class PassTask : public TAnimTask {
 public:
  PassTask(std::vector<std::string>& journal) : journal_(journal) {}

 protected:
  bool Fire() override {
    journal_.push_back("anim");
    return true;
  }

 private:
  std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(TaskListTest, RunsTasksInOrderAndDeletesThoseThatEnd) {
  Journal journal;
  TTaskList list;
  auto* a = new ScriptedTask("a", journal);
  auto* b = new ScriptedTask("b", journal);
  auto* c = new ScriptedTask("c", journal);
  b->onRun = [] { return false; };
  list.Add(a);
  list.Add(b);
  list.Add(c);
  list.Run(kIdlePass);
  EXPECT_EQ(journal, (Journal{"a", "b", "~b", "c"}));
  EXPECT_EQ(list.Size(), 2u);
  journal.clear();
  list.Run(kFramePass);
  EXPECT_EQ(journal, (Journal{"a", "c"}));
}

TEST(TaskListTest, PlainTaskRunsInBothPassesAnimTaskOnlyWhenDue) {
  ManualAppTime time;
  Journal journal;
  TTaskList list;
  auto* anim = new PassTask(journal);
  anim->Schedule(20, true, true, false);
  list.Add(new ScriptedTask("plain", journal));
  list.Add(anim);

  list.Run(kIdlePass);
  list.Run(kFramePass);
  EXPECT_EQ(journal, (Journal{"plain", "plain"}));

  journal.clear();
  time.Advance(20);
  list.Run(kFramePass);  // frame-pass flag off: not due here
  list.Run(kIdlePass);
  EXPECT_EQ(journal, (Journal{"plain", "plain", "anim"}));
}

TEST(TaskListTest, DestructionAndClearDeleteEveryTask) {
  Journal journal;
  {
    TTaskList list;
    list.Add(new ScriptedTask("a", journal));
    list.Add(new ScriptedTask("b", journal));
  }
  EXPECT_EQ(journal, (Journal{"~a", "~b"}));

  journal.clear();
  TTaskList list;
  list.Add(new ScriptedTask("c", journal));
  list.Clear();
  EXPECT_EQ(journal, (Journal{"~c"}));
  EXPECT_EQ(list.Size(), 0u);
}

TEST(TaskListTest, RemoveHandsTaskBack) {
  Journal journal;
  TTaskList list;
  auto owned = std::make_unique<ScriptedTask>("a", journal);
  ScriptedTask stranger("x", journal);
  list.Add(owned.get());
  EXPECT_FALSE(list.Remove(&stranger));
  EXPECT_TRUE(list.Remove(owned.get()));
  EXPECT_FALSE(list.Contains(owned.get()));
  EXPECT_FALSE(list.Remove(owned.get()));
  list.Run(kIdlePass);
  EXPECT_TRUE(journal.empty());
}

TEST(TaskListTest, TaskRemovingItselfFinishesAndIsUnlinkedAfterThePass) {
  Journal journal;
  TTaskList list;
  auto self = std::make_unique<ScriptedTask>("self", journal);
  auto* other = new ScriptedTask("other", journal);
  ScriptedTask* raw = self.get();
  bool stillListedDuringRun = false;
  self->onRun = [&] {
    EXPECT_TRUE(list.Remove(raw));
    journal.push_back("after remove");
    stillListedDuringRun = list.Contains(raw);
    // Removing twice in one pass is harmless.
    EXPECT_TRUE(list.Remove(raw));
    return true;
  };
  list.Add(self.get());
  list.Add(other);
  list.Run(kIdlePass);
  EXPECT_TRUE(stillListedDuringRun);
  EXPECT_FALSE(list.Contains(raw));
  EXPECT_EQ(journal, (Journal{"self", "after remove", "other"}));
}

TEST(TaskListTest, TaskRemovedDuringPassIsSkipped) {
  Journal journal;
  TTaskList list;
  auto* first = new ScriptedTask("first", journal);
  auto victim = std::make_unique<ScriptedTask>("victim", journal);
  ScriptedTask* raw = victim.get();
  first->onRun = [&] { return list.Remove(raw); };
  list.Add(first);
  list.Add(victim.get());
  list.Run(kIdlePass);
  EXPECT_EQ(journal, (Journal{"first"}));
  EXPECT_EQ(list.Size(), 1u);
}

TEST(TaskListTest, ClearDuringPassDefersDeletionAndStopsThePass) {
  Journal journal;
  TTaskList list;
  auto* a = new ScriptedTask("a", journal);
  auto* b = new ScriptedTask("b", journal);
  auto* c = new ScriptedTask("c", journal);
  b->onRun = [&] {
    list.Clear();
    list.Clear();  // a second clear must not delete anything twice
    journal.push_back("cleared");
    return true;
  };
  list.Add(a);
  list.Add(b);
  list.Add(c);
  list.Run(kIdlePass);
  EXPECT_EQ(journal, (Journal{"a", "b", "cleared", "~a", "~b", "~c"}));
  EXPECT_EQ(list.Size(), 0u);
}

TEST(TaskListTest, ClearDuringPassSparesATaskAlreadyRemoved) {
  Journal journal;
  TTaskList list;
  auto removed = std::make_unique<ScriptedTask>("removed", journal);
  ScriptedTask* raw = removed.get();
  auto* clearer = new ScriptedTask("clearer", journal);
  clearer->onRun = [&] {
    list.Remove(raw);
    list.Clear();
    return true;
  };
  list.Add(clearer);
  list.Add(removed.get());
  list.Run(kIdlePass);
  EXPECT_EQ(journal, (Journal{"clearer", "~clearer"}));
  EXPECT_FALSE(list.Contains(raw));
}

TEST(TaskListTest, TaskEndingAfterClearInSamePassIsDeletedOnce) {
  Journal journal;
  TTaskList list;
  auto* a = new ScriptedTask("a", journal);
  a->onRun = [&] {
    list.Clear();
    return false;
  };
  list.Add(a);
  list.Add(new ScriptedTask("b", journal));
  list.Run(kIdlePass);
  EXPECT_EQ(journal, (Journal{"a", "~a", "~b"}));
}

TEST(TaskListTest, TasksAddedDuringPassRunUnlessAddedByTheLastEntry) {
  Journal journal;
  TTaskList list;
  auto* adder = new ScriptedTask("adder", journal);
  auto* last = new ScriptedTask("last", journal);
  bool added = false;
  adder->onRun = [&] {
    if (!added) {
      list.Add(new ScriptedTask("early", journal));
    }
    return true;
  };
  last->onRun = [&] {
    if (!added) {
      added = true;
      list.Add(new ScriptedTask("late", journal));
    }
    return true;
  };
  list.Add(adder);
  list.Add(last);
  list.Run(kIdlePass);
  // "early" was appended behind "last" before "last" ran, so it runs in this pass;
  // "late" was appended while the last entry of the pass ran.
  EXPECT_EQ(journal, (Journal{"adder", "last", "early", "late"}));

  ScriptedTask* tail = nullptr;
  Journal second;
  TTaskList list2;
  auto* only = new ScriptedTask("only", second);
  only->onRun = [&] {
    if (tail == nullptr) {
      tail = new ScriptedTask("tail", second);
      list2.Add(tail);
    }
    return true;
  };
  list2.Add(only);
  list2.Run(kIdlePass);
  EXPECT_EQ(second, (Journal{"only"}));
  list2.Run(kIdlePass);
  EXPECT_EQ(second, (Journal{"only", "only", "tail"}));
}

TEST(TaskListTest, AddingNullIsIgnored) {
  TTaskList list;
  list.Add(nullptr);
  EXPECT_EQ(list.Size(), 0u);
  list.Run(kIdlePass);
}

TEST(TaskListTest, NestedPassOfTheSameListIsRefused) {
  test_support::TempFolder logFolder;
  SetLogFolder(logFolder.Path().c_str());
  Journal journal;
  TTaskList list;
  auto* outer = new ScriptedTask("outer", journal);
  auto* ender = new ScriptedTask("ender", journal);
  ender->onRun = [] { return false; };
  outer->onRun = [&] {
    list.Run(kIdlePass);  // would otherwise run and delete "ender" under the outer walk
    return true;
  };
  list.Add(outer);
  list.Add(ender);
  list.Run(kIdlePass);
  EXPECT_EQ(journal, (Journal{"outer", "ender", "~ender"}));
  EXPECT_EQ(list.Size(), 1u);
  const auto logged = test_support::ReadWholeFile(GetLogPath().c_str());
  SetLogFolder(nullptr);
  ASSERT_TRUE(logged.has_value());
  EXPECT_NE(logged->find("TTaskList::Run: pass 0 asked for while a pass of the list is running"),
            std::string::npos);
}
