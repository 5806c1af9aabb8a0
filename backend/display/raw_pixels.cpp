#include "backend/display/raw_pixels.h"

#include <bit>

int BytesPerPixelOf(const platform::PixelFormat& format) {
  switch (format.bitCount) {
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

uint32_t ReadRaw(const uint8_t* pixel, int bytes) {
  uint32_t raw = 0;
  for (int i = 0; i < bytes; ++i) raw |= static_cast<uint32_t>(pixel[i]) << (8 * i);
  return raw;
}

void WriteRaw(uint8_t* pixel, int bytes, uint32_t raw) {
  for (int i = 0; i < bytes; ++i) pixel[i] = static_cast<uint8_t>(raw >> (8 * i));
}

uint32_t TakeChannel(uint32_t mask, uint32_t raw) {
  if (mask == 0) return 0;
  // Moves the channel so that its top bit lands on bit 7.
  const int shift = std::countr_zero(mask) + std::popcount(mask) - 8;
  const uint32_t value = raw & mask;
  return (shift >= 0 ? value >> shift : value << -shift) & 0xFF;
}

uint32_t PlaceChannel(uint32_t mask, uint32_t byte) {
  if (mask == 0) return 0;
  const int n = std::popcount(mask), k = std::countr_zero(mask);
  const uint32_t value = n >= 8 ? byte << (n - 8) : byte >> (8 - n);
  return (value << k) & mask;
}

uint32_t PackPixel(const platform::PixelFormat& format, uint32_t argb, bool keepAlpha) {
  uint32_t raw = PlaceChannel(format.blueMask, argb & 0xFF) | PlaceChannel(format.greenMask, (argb >> 8) & 0xFF) |
                 PlaceChannel(format.redMask, (argb >> 16) & 0xFF);
  if (format.alphaMask) raw |= keepAlpha ? PlaceChannel(format.alphaMask, argb >> 24) : format.alphaMask;
  return raw;
}

uint32_t UnpackPixel(const platform::PixelFormat& format, uint32_t raw, bool keepAlpha) {
  const uint32_t alpha = keepAlpha && format.alphaMask ? TakeChannel(format.alphaMask, raw) : 255;
  return alpha << 24 | TakeChannel(format.redMask, raw) << 16 | TakeChannel(format.greenMask, raw) << 8 |
         TakeChannel(format.blueMask, raw);
}
