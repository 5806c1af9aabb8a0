#include "backend/display/pointer_runs.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

uint32_t PackChannel(uint32_t value8, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t scaled = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
  return (scaled << shift) & mask;
}

// dest x inverse / 256 + source within one channel, kept inside the channel.
uint32_t BlendChannel(uint32_t destination, uint32_t source, uint32_t inverse, uint32_t mask) {
  if (mask == 0) return destination & mask;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  const uint32_t d = (destination & mask) >> shift;
  const uint32_t s = (source & mask) >> shift;
  const uint32_t value = std::min(max, d * inverse / 256 + s);
  return value << shift;
}

}  // namespace

uint32_t PackPremultiplied(uint32_t argb, uint8_t alpha, const platform::PixelFormat& format) {
  const uint32_t r = (argb >> 16 & 0xFF) * alpha / 255;
  const uint32_t g = (argb >> 8 & 0xFF) * alpha / 255;
  const uint32_t b = (argb & 0xFF) * alpha / 255;
  uint32_t packed = PackChannel(r, format.redMask) | PackChannel(g, format.greenMask) | PackChannel(b, format.blueMask);
  if (platform::HasAlpha(format)) packed |= PackChannel(alpha, format.alphaMask);
  return packed;
}

uint32_t BlendPointerPixel(uint32_t destination, const TPointerRunPixel& source, const platform::PixelFormat& format) {
  const uint32_t inverse = source.inverseAlpha;
  if (format.bitCount == 16) {
    // Channel by channel through the masks; bits outside every mask are kept.
    const uint32_t masks[4] = {format.redMask, format.greenMask, format.blueMask,
                               platform::HasAlpha(format) ? format.alphaMask : 0u};
    uint32_t covered = 0, result = 0;
    for (uint32_t mask : masks) {
      covered |= mask;
      result |= BlendChannel(destination, source.premultiplied, inverse, mask);
    }
    return result | (destination & ~covered & 0xFFFF);
  }
  // Wider formats byte by byte.
  uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    result |= BlendChannel(destination, source.premultiplied, inverse, 0xFFu << shift);
  }
  return result;
}

template <class AlphaOf>
void TPointerRunList::Build(const uint32_t* pixels, int width, int height, int pitch,
                            const platform::PixelFormat& format, AlphaOf alphaOf) {
  runs_.clear();
  format_ = format;
  if (!pixels || width <= 0 || height <= 0) return;
  // Runs address pixels with 16-bit coordinates.
  width = std::min(width, 0xFFFF);
  height = std::min(height, 0xFFFF);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    TPointerRun* run = nullptr;
    for (int x = 0; x < width; ++x) {
      const uint8_t alpha = alphaOf(row[x]);
      if (alpha == 0) {
        run = nullptr;
        continue;
      }
      if (!run) {
        runs_.push_back(TPointerRun{static_cast<uint16_t>(x), static_cast<uint16_t>(y), {}});
        run = &runs_.back();
      }
      run->pixels.push_back(TPointerRunPixel{PackPremultiplied(row[x], alpha, format), static_cast<uint8_t>(255 - alpha)});
    }
  }
}

void TPointerRunList::BuildColorKeyed(const uint32_t* pixels, int width, int height, int pitch,
                                      const platform::PixelFormat& format) {
  Build(pixels, width, height, pitch, format, [](uint32_t argb) -> uint8_t {
    const uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    return (r > 247 && g == 0 && b > 247) ? 0 : 255;
  });
}

void TPointerRunList::BuildAlpha(const uint32_t* pixels, int width, int height, int pitch,
                                 const platform::PixelFormat& format) {
  Build(pixels, width, height, pitch, format, [](uint32_t argb) -> uint8_t { return static_cast<uint8_t>(argb >> 24); });
}

void TPointerRunList::BlendOnto(uint8_t* destination, int pitchBytes, int width, int height) const {
  if (!destination) return;
  const int bytes = format_.bitCount == 16 ? 2 : 4;
  for (const TPointerRun& run : runs_) {
    if (run.y >= height) continue;
    uint8_t* row = destination + static_cast<size_t>(run.y) * static_cast<size_t>(pitchBytes);
    for (size_t i = 0; i < run.pixels.size(); ++i) {
      const size_t x = run.x + i;
      if (x >= static_cast<size_t>(width)) break;
      uint8_t* at = row + x * static_cast<size_t>(bytes);
      uint32_t value = 0;
      std::memcpy(&value, at, static_cast<size_t>(bytes));
      value = BlendPointerPixel(value, run.pixels[i], format_);
      std::memcpy(at, &value, static_cast<size_t>(bytes));
    }
  }
}
