// Conversions between the stored pixel layouts and 32-bit 0xAARRGGBB colours.
// Layouts without alpha read as opaque; 16-bit channels widen by bit replication so
// that full intensity stays 255.
#pragma once

#include <cstdint>

#include "platform/api/pixel_format.h"

namespace platform::soft {

uint32_t ReadPixelArgb(PixelLayout layout, const uint8_t* pixel);
void WritePixelArgb(PixelLayout layout, uint8_t* pixel, uint32_t argb);

// Whole rows; `count` pixels.
void RowToArgb(PixelLayout layout, const uint8_t* src, uint32_t* dst, int count);
void RowFromArgb(PixelLayout layout, const uint32_t* src, uint8_t* dst, int count);

// The raw value of an 0xAARRGGBB colour in `layout` (what a fill writes).
uint32_t PackArgb(PixelLayout layout, uint32_t argb);

}  // namespace platform::soft
