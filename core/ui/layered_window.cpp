#include "core/ui/layered_window.h"

#include <algorithm>

#include "core/ui/window_services.h"
#include "core/ui/window_spider.h"

const void* TLayeredWindow::ClassId() { return ClassIdOf(&TLayeredWindow::ClassId); }

TLayeredWindow::TLayeredWindow(int layerCount) : layers_(static_cast<size_t>(std::max(layerCount, 1))) {}

TLayeredWindow::~TLayeredWindow() = default;

bool TLayeredWindow::AddChild(std::unique_ptr<TWindow> child, bool notify) {
  TWindow* window = child.get();
  if (!TWindow::AddChild(std::move(child), notify)) return false;
  AddToCurrentLayer(window);
  return true;
}

void TLayeredWindow::AddToCurrentLayer(TWindow* child) {
  if (!child || child->GetParent() != this) return;
  auto join = [child](std::vector<TWindow*>& list) {
    if (std::find(list.begin(), list.end(), child) == list.end()) list.push_back(child);
  };
  if (current_ == -1) {
    for (auto& list : layers_) join(list);
  } else if (current_ >= 0 && current_ < GetLayerCount()) {
    join(layers_[static_cast<size_t>(current_)]);
  }
}

std::unique_ptr<TWindow> TLayeredWindow::RemoveChild(TWindow* child) {
  for (auto& list : layers_) list.erase(std::remove(list.begin(), list.end(), child), list.end());
  return TWindow::RemoveChild(child);
}

std::vector<TWindow*> TLayeredWindow::GetLayerChildren(int layer) const {
  if (layer < 0 || layer >= GetLayerCount()) return {};
  return layers_[static_cast<size_t>(layer)];
}

void TLayeredWindow::SetLayer(int layer) {
  if (layer == current_) return;
  current_ = layer;
  TWindowClearFlags hideAll(~static_cast<uint32_t>(kWindowVisible), false);
  ForEachChild(hideAll, false);
  for (TWindow* child : GetLayerChildren(layer == -1 ? 0 : layer))
    child->SetFlags((child->GetFlags() & kWindowSettableFlags) | kWindowVisible);
  RequestRedraw();
}
