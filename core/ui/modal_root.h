#pragma once
// TModalRoot: what a window needs of the modal window it lies in. Modal windows derive
// from it; a window finds its own through TWindow::GetModalAncestor.

#include "core/ui/window.h"

class TClock;
class TTask;

class TModalRoot : public TWindow {
 public:
  // Not creatable by name: the id is the address of this function.
  static const void* ClassId();

  const char* GetClassName() const override { return "TModalRoot"; }
  bool IsKindOf(const void* classId) const override { return classId == ClassId() || TWindow::IsKindOf(classId); }

  // Adds the descendant to or removes it from the set of windows that cover this one.
  virtual void SetCovering(TWindow* window, bool covers) = 0;
  // Takes ownership of a task run while this modal window is on top.
  virtual void AddTask(TTask* task) = 0;
  // The time base of the tasks added here.
  virtual TClock* GetClock() = 0;
};

// The window as a modal root, or null.
TModalRoot* CastToModalRoot(TWindow* window);
