#pragma once
// The font image built into the program (made at build time from assets/fonts/default.mvec).

#include <cstddef>
#include <cstdint>

extern const uint8_t kDefaultFontImage[];
extern const size_t kDefaultFontImageSize;
