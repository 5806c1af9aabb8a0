#pragma once

#include <cstddef>
#include <list>
#include <vector>

#include "core/base/task.h"

// An ordered list of owned tasks, run in passes. Tasks may add tasks to, remove tasks
// from and clear the list that is running them: removals and deletions asked for during
// a pass wait until the pass ends, and the tasks concerned are skipped until then.
// A task must never delete itself or another task of a running list; it returns false
// from Run, or is removed first.
class TTaskList {
 public:
  TTaskList() = default;
  TTaskList(const TTaskList&) = delete;
  TTaskList& operator=(const TTaskList&) = delete;
  ~TTaskList();

  // Appends at once, also during a pass; the list takes ownership.
  void Add(TTask* task);
  // Hands the task back to the caller (it is not deleted): unlinked at once, or at the
  // end of the current pass. False when the task is not in the list.
  bool Remove(TTask* task);
  // Deletes every task; during a pass, at its end, and no further task runs in it.
  void Clear();
  // One pass (kIdlePass or kFramePass) over the tasks due in it. A task may not start a
  // pass of the list that runs it: that inner pass is skipped with a log line.
  void Run(int pass);

  bool Contains(const TTask* task) const;
  size_t Size() const { return tasks_.size(); }
  bool IsRunning() const { return iterating_; }

 private:
  bool AwaitingRemoval(const TTask* task) const;

  bool iterating_ = false;
  std::list<TTask*> tasks_;
  std::vector<TTask*> pendingRemovals_;
  std::vector<TTask*> pendingDeletions_;
};
