#include "core/base/task_list.h"

#include <algorithm>
#include <iterator>

#include "core/base/log.h"

namespace {

void Erase(std::vector<TTask*>& list, const TTask* task) {
  list.erase(std::remove(list.begin(), list.end(), task), list.end());
}

bool Holds(const std::vector<TTask*>& list, const TTask* task) {
  return std::find(list.begin(), list.end(), task) != list.end();
}

}  // namespace

TTaskList::~TTaskList() { Clear(); }

bool TTaskList::Contains(const TTask* task) const {
  return std::find(tasks_.begin(), tasks_.end(), task) != tasks_.end();
}

bool TTaskList::AwaitingRemoval(const TTask* task) const {
  return !pendingRemovals_.empty() && Holds(pendingRemovals_, task);
}

void TTaskList::Add(TTask* task) {
  if (task != nullptr) {
    tasks_.push_back(task);
  }
}

bool TTaskList::Remove(TTask* task) {
  const auto it = std::find(tasks_.begin(), tasks_.end(), task);
  if (it == tasks_.end()) {
    return false;
  }
  if (!iterating_) {
    tasks_.erase(it);
  } else if (!AwaitingRemoval(task)) {
    pendingRemovals_.push_back(task);
  }
  return true;
}

void TTaskList::Clear() {
  if (iterating_) {
    for (TTask* task : tasks_) {
      // A task removed earlier in this pass already belongs to whoever removed it.
      if (AwaitingRemoval(task)) {
        continue;
      }
      pendingRemovals_.push_back(task);
      if (!Holds(pendingDeletions_, task)) {
        pendingDeletions_.push_back(task);
      }
    }
    return;
  }
  std::list<TTask*> tasks;
  std::vector<TTask*> removals;
  std::vector<TTask*> deletions;
  tasks.swap(tasks_);
  removals.swap(pendingRemovals_);
  deletions.swap(pendingDeletions_);
  for (TTask* task : tasks) {
    if (!Holds(removals, task) && !Holds(deletions, task)) {
      delete task;
    }
  }
  for (TTask* task : deletions) {
    delete task;
  }
}

void TTaskList::Run(int pass) {
  // A pass started from inside a pass of the same list would unlink entries the outer
  // walk still holds; it is refused.
  if (iterating_) {
    DebugLog("TTaskList::Run: pass %d asked for while a pass of the list is running; skipped", pass);
    return;
  }
  iterating_ = true;
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    // Only the current entry is ever unlinked during the walk, so the noted successor
    // stays valid; tasks appended while the last entry runs wait for the next pass.
    const auto next = std::next(it);
    TTask* task = *it;
    if (!AwaitingRemoval(task) && task->IsDue(pass) && !task->Run()) {
      tasks_.erase(it);
      Erase(pendingDeletions_, task);
      Erase(pendingRemovals_, task);
      delete task;
    }
    it = next;
  }
  iterating_ = false;

  std::vector<TTask*> removals;
  removals.swap(pendingRemovals_);
  for (TTask* task : removals) {
    Remove(task);
  }
  std::vector<TTask*> deletions;
  deletions.swap(pendingDeletions_);
  for (TTask* task : deletions) {
    delete task;
  }
}
