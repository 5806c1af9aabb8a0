#pragma once
// Layout codes: how a window spec table places a window relative to its parent.
//
// Position code p: 0..40000 is an offset from the parent's near edge; 40001..106666 an
// offset from the parent's centre (80000 centres the window, 80000 + d moves it d pixels
// on); 106667 and above an offset from the far edge (160000 is the far edge itself); a
// negative code counts back from the far edge unless an "align" key is given.
// Size code s: 0..80000 is a size; above 80000 the window reaches to (160000 - s) pixels
// before the parent's far edge; -n (n <= 80000) extends n pixels back from the position.
// "align" bits (only for position codes below 40000 or above 106666): 1 the x position is
// the window's horizontal centre, 2 its right edge, 4 the y position is its vertical
// centre, 8 its bottom edge.

#include <cstdint>

constexpr int32_t kLayoutNearMax = 40000;
constexpr int32_t kLayoutCentre = 80000;
constexpr int32_t kLayoutFarMin = 106667;
constexpr int32_t kLayoutFar = 160000;
constexpr int32_t kLayoutSizeMax = 80000;

enum TLayoutAlign : int32_t {
  kAlignCentreX = 1,
  kAlignRight = 2,
  kAlignCentreY = 4,
  kAlignBottom = 8,
};

struct TLayoutCodes {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t align = -1;  // -1: no "align" key
};

struct TLayoutPlacement {
  bool placed = false;  // false: the layout waits (nothing changes)
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Resolves the codes against the parent's size. A relative code under a parent that has no
// size yet, or a relative position with a size code of 0, leaves the window unplaced.
TLayoutPlacement ResolveLayout(const TLayoutCodes& codes, bool hasParent, int32_t parentWidth,
                               int32_t parentHeight);
