#include "core/ui/window_spider.h"

#include <algorithm>

#include "core/ui/window.h"
#include "core/ui/window_services.h"

bool GetLargest::Visit(TWindow* child) {
  right = std::max(right, child->GetRect().right);
  bottom = std::max(bottom, child->GetRect().bottom);
  return true;
}

bool ChildrenDelete::Visit(TWindow* child) {
  TWindow* parent = child->GetParent();
  if (!parent) return true;
  std::unique_ptr<TWindow> removed = parent->RemoveChild(child);
  // Without a window manager there is no next event to wait for: it goes at once.
  if (TWindowServices* services = GetWindowServices()) services->AddToDeleteList(std::move(removed));
  return true;
}

bool TModalPoppedSpider::Visit(TWindow* child) {
  child->ForEachChild(*this, false);
  child->OnModalPopped();
  return true;
}

// Through SetFlags, so a visibility change asks for a redraw; the structural bits 0 to 7
// are not touched.
bool TWindowClearFlags::Visit(TWindow* child) {
  child->SetFlags(child->GetFlags() & mask_);
  if (recurse_) child->ForEachChild(*this, false);
  return true;
}
