// Pixel formats of display surfaces, textures and depth buffers, described by bit count
// and channel masks so that callers can build raw pixel values for any of them.
#pragma once

#include <cstdint>

namespace platform {

// PixelFormatFlags
constexpr uint32_t kPixelRgb = 0x1;  // red, green and blue masks are valid
constexpr uint32_t kPixelAlphaPixels = 0x2;  // the alpha mask is valid: each pixel carries its own alpha
constexpr uint32_t kPixelDepth = 0x4;  // a depth-buffer format: only depthMask is valid
constexpr uint32_t kPixelLuminance = 0x8;  // a grey-level format (listed, never produced here)

struct PixelFormat {
  uint32_t flags = 0;
  uint32_t bitCount = 0;  // bits per pixel (stored size: 16 or 32 for every format here)
  uint32_t redMask = 0;
  uint32_t greenMask = 0;
  uint32_t blueMask = 0;
  uint32_t alphaMask = 0;
  uint32_t depthMask = 0;  // depth formats only; its popcount is the depth resolution

  bool operator==(const PixelFormat&) const = default;
};

namespace pixel_formats {
constexpr PixelFormat kA8R8G8B8{kPixelRgb | kPixelAlphaPixels, 32, 0x00FF0000, 0x0000FF00, 0x000000FF,
                                0xFF000000, 0};
constexpr PixelFormat kX8R8G8B8{kPixelRgb, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0};
constexpr PixelFormat kR5G6B5{kPixelRgb, 16, 0xF800, 0x07E0, 0x001F, 0, 0};
constexpr PixelFormat kA4R4G4B4{kPixelRgb | kPixelAlphaPixels, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0};
constexpr PixelFormat kA1R5G5B5{kPixelRgb | kPixelAlphaPixels, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, 0};
constexpr PixelFormat kX1R5G5B5{kPixelRgb, 16, 0x7C00, 0x03E0, 0x001F, 0, 0};
constexpr PixelFormat kDepth16{kPixelDepth, 16, 0, 0, 0, 0, 0xFFFF};
constexpr PixelFormat kDepth24{kPixelDepth, 32, 0, 0, 0, 0, 0x00FFFFFF};
constexpr PixelFormat kDepth32{kPixelDepth, 32, 0, 0, 0, 0, 0xFFFFFFFF};
}  // namespace pixel_formats

// The storage layouts the software device reads and writes.
enum class PixelLayout { Unknown, A8R8G8B8, X8R8G8B8, R5G6B5, A4R4G4B4, A1R5G5B5, X1R5G5B5, Depth16, Depth32 };

// The layout a format describes, or Unknown when nothing here stores it.
PixelLayout LayoutOf(const PixelFormat& format);
// Bytes per stored pixel: 2 or 4 (0 for Unknown).
int BytesPerPixel(PixelLayout layout);
inline bool HasAlpha(const PixelFormat& format) {
  return (format.flags & kPixelAlphaPixels) != 0 && format.alphaMask != 0;
}

}  // namespace platform
