#pragma once
// TScreen: the modal window at the bottom of the stack, named "_screen_". It is opaque and
// fills the viewport with its background colour while nothing lies above it.

#include "core/render/renderer.h"
#include "core/ui/modal_window.h"

class TScreen : public TModalWindow {
 public:
  static const void* ClassId();

  TScreen();
  const char* GetClassName() const override { return "TScreen"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassId() || TModalWindow::IsKindOf(classId);
  }
  void Draw() override;

  void SetBackground(const TColor& color) { background_ = color; }
  const TColor& GetBackground() const { return background_; }

 private:
  TColor background_{0, 0, 0, 0};
};
