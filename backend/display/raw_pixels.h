#pragma once
// Raw pixels of a locked surface in any of the display's RGB formats: their size, reading
// and writing them byte by byte (little-endian), and converting them to and from 32-bit
// 0xAARRGGBB by the format's channel masks.

#include <cstdint>

#include "platform/api/surface.h"

// 2, 3 or 4 bytes for 15/16, 24 and 32 bits a pixel; 0 for a format the conversions do not know.
int BytesPerPixelOf(const platform::PixelFormat& format);
uint32_t ReadRaw(const uint8_t* pixel, int bytes);
void WriteRaw(uint8_t* pixel, int bytes, uint32_t raw);

// The channel of `raw` under `mask` as a byte (its top bits kept), and a byte placed back
// under `mask`. An empty mask gives 0.
uint32_t TakeChannel(uint32_t mask, uint32_t raw);
uint32_t PlaceChannel(uint32_t mask, uint32_t byte);

// A 0xAARRGGBB pixel into a raw value of `format` (alpha bits all set when `keepAlpha` is
// false), and back (alpha 255 when `keepAlpha` is false or the format has none).
uint32_t PackPixel(const platform::PixelFormat& format, uint32_t argb, bool keepAlpha);
uint32_t UnpackPixel(const platform::PixelFormat& format, uint32_t raw, bool keepAlpha);
