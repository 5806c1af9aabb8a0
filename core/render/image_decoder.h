#pragma once
// Image decoding for textures: a ".png" or ".jpg" file, read through the engine's file
// layer (so archives and logical names work), becomes one uniform picture: 32-bit pixels
// 0xAARRGGBB (bytes blue, green, red, alpha in memory) in a square buffer whose side is
// the smallest power of two >= the larger of width and height. Row r starts at pixel
// r x side; the picture fills the top-left width x height pixels and the rest is zero.
//
// A file that cannot be opened gives false; one that is not a picture, is broken, is
// absurdly large or holds a chunk that would need more memory than any picture of ours
// gives false with one log line. No pixels either way. Main thread only.

#include <cstdint>

#include "core/base/str.h"

// Pictures whose buffer side would exceed this are refused (one log line). The game's
// largest picture is 800 x 600 (side 1024); 4096 leaves room and caps a buffer at 64 MB.
constexpr uint32_t kMaxDecodedSide = 4096;

// `hasAlpha`: the file has an alpha channel (a palette picture with transparency counts;
// a grey or colour picture with a transparency chunk gets alpha in its pixels but does not).
bool DecodePng(const str& fileName, uint32_t** pixels, uint32_t* width, uint32_t* height, uint32_t* side,
               bool* hasAlpha);
// Alpha is always 255; grey pictures give blue = green = red. A file cut short decodes
// with the missing part filled by the decoder. A progressive file of more scans than any
// encoder writes (64), or an arithmetic-coded one, is refused with a log line before its
// decoding takes long.
bool DecodeJpeg(const str& fileName, uint32_t** pixels, uint32_t* width, uint32_t* height, uint32_t* side);

void ReleasePngPixels(uint32_t* pixels);
void ReleaseJpegPixels(uint32_t* pixels);

// The decoded-buffer side of a width x height picture: a power of two, 1 for 1 x 1.
uint32_t DecodedSide(uint32_t width, uint32_t height);
