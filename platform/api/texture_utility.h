// Helpers for making and filling textures, on top of the display interfaces: a texture of
// a wanted size and format (with an optional chain of smaller levels), and loading 32-bit
// 0xAARRGGBB pixels into any surface format by its channel masks.
#pragma once

#include <cstdint>

#include "platform/api/display_device.h"

namespace platform {

// A texture of width x height in `format`. `mipLevels` 0 makes no smaller levels; kAllMipLevels
// makes a full chain down to 1x1. The surface may be larger than asked (never here, but
// callers read the size back from GetDesc).
constexpr uint32_t kAllMipLevels = 0xFFFFFFFF;
DisplayResult CreateTextureSurface(DisplayDriver& driver, uint32_t width, uint32_t height, const PixelFormat& format,
                                   uint32_t mipLevels, bool systemMemory, SurfacePtr* out);

// Writes `pixels` (rows `pitchBytes` apart) into the top-left width x height area of
// `surface`, converting to its format by its masks; every smaller level, if any, gets a
// 2x2 box-filtered copy of the level above. Fails with kDisplayInvalidRect when the picture
// is larger than the surface.
DisplayResult LoadTextureFromArgb(Surface& surface, const uint32_t* pixels, uint32_t width, uint32_t height,
                                  uint32_t pitchBytes);

// The raw value of an 0xAARRGGBB colour in `format`, channel by channel through its masks;
// formats without alpha ignore it.
uint32_t PackColorForFormat(const PixelFormat& format, uint32_t argb);
// The reverse: widens each channel of a raw value to 0..255 (alpha 255 without an alpha mask).
uint32_t UnpackColorFromFormat(const PixelFormat& format, uint32_t raw);

}  // namespace platform
