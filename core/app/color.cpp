#include "core/app/color.h"

TColor32::TColor32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
    : argb_(static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
            static_cast<uint32_t>(green) << 8 | blue) {}

TColor32 TColor32::FromColor(const TColor& color) {
  // Out-of-range channels are the caller's business; they only must not make the
  // conversion undefined, and each keeps to its own byte.
  auto channel = [](float value) -> uint32_t {
    const float scaled = value * 255.0f;
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
  };
  return TColor32(channel(color.a) << 24 | channel(color.r) << 16 | channel(color.g) << 8 | channel(color.b));
}
