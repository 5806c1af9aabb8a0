// What a button looks like on the screen test bench: the face it shows now, and how plainly
// two faces differ, pixel by pixel. The bench must serve the faces' pictures, or none loads.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/render/texture.h"
#include "core/ui/button.h"
#include "core/ui/image_window.h"
#include "platform/headless/frame_image.h"

namespace game_test {

// The picture a button shows now, as its asset file (the bench must serve the faces, or
// none loads): the image of its current face layer.
inline std::string ShownFace(TWindow* window) {
  TButton* button = CastToButton(window);
  if (!button) return "(no button)";
  for (TWindow* child : button->GetLayerChildren(button->GetLayer()))
    if (auto* image = dynamic_cast<TImage*>(child); image && image->GetTexture()) {
      // The file name, less the "." that joins an alpha picture's name (faces have none).
      std::string name = image->GetTexture()->GetFileName().c_str();
      if (!name.empty() && name.back() == '.') name.pop_back();
      return name;
    }
  return "(no face)";
}

// The share of two faces' opaque pixels where a colour channel differs by more than a shade
// does: a face a player tells apart at a glance differs over much of its area.
inline double PlainDifference(const std::string& faceA, const std::string& faceB) {
  const auto load = [](const std::string& face) {
    platform::FrameImage image;
    const std::string path = std::string(FH_ASSETS_DIR) + "/" + face;
    EXPECT_TRUE(platform::LoadFramePng(path, &image)) << path;
    return image;
  };
  const platform::FrameImage a = load(faceA);
  const platform::FrameImage b = load(faceB);
  if (a.width != b.width || a.height != b.height || a.width == 0) return 0;
  int opaque = 0;
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint32_t pa = a.At(x, y);
      const uint32_t pb = b.At(x, y);
      if ((pa >> 24) < 128 || (pb >> 24) < 128) continue;
      ++opaque;
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((pa >> shift) & 0xFF) - static_cast<int>((pb >> shift) & 0xFF)) > 64) {
          ++differing;
          break;
        }
    }
  return opaque > 0 ? static_cast<double>(differing) / opaque : 0;
}

}  // namespace game_test
