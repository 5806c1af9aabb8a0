#pragma once
// TLayeredWindow: a window whose children are sorted into a fixed number of layer lists,
// one of which is shown at a time. A child added while every layer is current (-1) joins
// every list; otherwise it joins the current layer's list. Buttons keep their faces this way.

#include <vector>

#include "core/ui/script_widgets.h"
#include "core/ui/window.h"

class TLayeredWindow : public TWindow, public TScriptLayered {
 public:
  static const void* ClassId();

  explicit TLayeredWindow(int layerCount);
  ~TLayeredWindow() override;

  const char* GetClassName() const override { return "TLayeredWindow"; }
  bool IsKindOf(const void* classId) const override { return classId == ClassId() || TWindow::IsKindOf(classId); }

  bool AddChild(std::unique_ptr<TWindow> child, bool notify) override;
  [[nodiscard]] std::unique_ptr<TWindow> RemoveChild(TWindow* child) override;

  // Makes the layer current and shows only its children (layer 0's for -1). Out-of-range
  // layers show nothing.
  void SetLayer(int layer) override;
  int GetLayer() const { return current_; }
  int GetLayerCount() const { return static_cast<int>(layers_.size()); }
  // A window that is already a child joins the current layer's list (every list at -1).
  void AddToCurrentLayer(TWindow* child);
  // The children of one layer, oldest first; empty for an unknown layer.
  std::vector<TWindow*> GetLayerChildren(int layer) const;

 private:
  int current_ = -1;
  std::vector<std::vector<TWindow*>> layers_;  // not owned: the window's children
};
