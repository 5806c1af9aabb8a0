#include "game/sprite/gym_background_layer.h"

#include "core/render/renderer.h"
#include "core/ui/window_script.h"

std::unique_ptr<TWindow> BrickGymLayer::ClassId() { return std::make_unique<BrickGymLayer>(); }

void BrickGymLayer::Draw() {
  TRenderer::Begin2dScope block;
  block.Begin();
}

void RegisterGymBackgroundLayer(TWindowScript& script) {
  script.RegisterWindowType(str(kGymBackgroundLayerType), BrickGymLayer::GetCreator());
}
