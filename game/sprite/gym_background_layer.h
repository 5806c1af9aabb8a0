#pragma once
// BrickGymLayer: the window type "BrickGymLayerWindow" that level screens place as an
// empty, transparent layer. It takes part in layout, hit tests and drawing like a plain
// window, holds children, and draws nothing of its own.

#include <memory>

#include "core/ui/window.h"

class TWindowScript;

class BrickGymLayer : public TWindow {
 public:
  // The creator of the type; its address is the class id.
  static std::unique_ptr<TWindow> ClassId();
  // The creator the game registers under the type name.
  static TWindowCreator GetCreator() { return &BrickGymLayer::ClassId; }

  const char* GetClassName() const override { return "BrickGymLayer"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&BrickGymLayer::ClassId) || TWindow::IsKindOf(classId);
  }

  // Opens and closes a 2-D drawing block, drawing nothing.
  void Draw() override;
};

// The type name screens use.
inline constexpr const char* kGymBackgroundLayerType = "BrickGymLayerWindow";
// Registers the type with the window script.
void RegisterGymBackgroundLayer(TWindowScript& script);
