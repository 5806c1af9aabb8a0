#pragma once
// The pointer picture as runs: each run is a horizontal stretch of one image row whose
// pixels are all (partly) visible, converted once for the display's pixel format, so that
// drawing the pointer only blends runs and never looks at transparent pixels.
//
// A run pixel holds the colour multiplied by its alpha, packed in the display's format,
// and the inverse alpha (255 - alpha). Blending over a destination pixel gives, channel by
// channel, destination x inverse alpha / 256 + source.

#include <cstdint>
#include <vector>

#include "platform/api/pixel_format.h"

struct TPointerRunPixel {
  uint32_t premultiplied = 0;  // in the display's format
  uint8_t inverseAlpha = 0;
};

struct TPointerRun {
  uint16_t x = 0;
  uint16_t y = 0;
  std::vector<TPointerRunPixel> pixels;
};

class TPointerRunList {
 public:
  // From 0xAARRGGBB pixels (rows `pitch` pixels apart). Colour-keyed: magenta (red above
  // 247, green 0, blue above 247) is transparent and every other pixel opaque. Alpha: the
  // pixel's own alpha, and pixels of alpha 0 are left out.
  void BuildColorKeyed(const uint32_t* pixels, int width, int height, int pitch, const platform::PixelFormat& format);
  void BuildAlpha(const uint32_t* pixels, int width, int height, int pitch, const platform::PixelFormat& format);
  void Clear() { runs_.clear(); }

  // Blends the runs over a destination picture in the list's format (2 or 4 bytes a pixel,
  // rows `pitchBytes` apart, `width` x `height` pixels); run pixels outside it are skipped.
  void BlendOnto(uint8_t* destination, int pitchBytes, int width, int height) const;

  const std::vector<TPointerRun>& Runs() const { return runs_; }
  bool IsEmpty() const { return runs_.empty(); }

 private:
  // `alphaOf` answers a pixel's alpha (0: not in any run).
  template <class AlphaOf>
  void Build(const uint32_t* pixels, int width, int height, int pitch, const platform::PixelFormat& format,
             AlphaOf alphaOf);

  std::vector<TPointerRun> runs_;
  platform::PixelFormat format_;
};

// The colour (0xAARRGGBB, alpha ignored) multiplied by `alpha` and packed into the format's
// red, green and blue channels (alpha channel too when it has one, holding `alpha`).
uint32_t PackPremultiplied(uint32_t argb, uint8_t alpha, const platform::PixelFormat& format);

// One destination pixel blended with a run pixel, as BlendOnto does.
uint32_t BlendPointerPixel(uint32_t destination, const TPointerRunPixel& source, const platform::PixelFormat& format);
