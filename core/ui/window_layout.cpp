#include "core/ui/window_layout.h"

#include <algorithm>
#include <cstdint>

#include "core/base/log.h"

namespace {

// Arithmetic runs in 64 bits: codes come from scripts and may be anywhere in int32.
using Wide = int64_t;

int32_t Narrow(Wide value) {
  return static_cast<int32_t>(std::clamp<Wide>(value, INT32_MIN, INT32_MAX));
}

bool IsAbsolute(Wide position, Wide size) {
  return position >= 0 && position <= kLayoutNearMax && size >= 0 && size <= kLayoutSizeMax;
}

bool IsRelativePosition(Wide position) { return position > kLayoutNearMax || position < 0; }

// A position code resolved against the parent's extent P.
Wide ResolvePosition(Wide position, Wide size, Wide extent, bool alignGiven) {
  if (position >= kLayoutFarMin) return position - kLayoutFar + extent;
  if (position > kLayoutNearMax) return (extent / 2 - size / 2) + (position - kLayoutCentre);
  if (position < 0 && !alignGiven) return extent + position;
  return position;
}

// One axis: position and size codes in, pixels out.
void ResolveAxis(Wide& position, Wide& size, bool hasParent, Wide extent, bool centreBit, bool farBit,
                 bool alignGiven) {
  if (position < kLayoutNearMax || position >= kLayoutFarMin) {
    if (centreBit) {
      if (size == 0) return;
      position -= size / 2;
    } else if (farBit) {
      if (size == 0) return;
      position -= size;
    }
  }
  if (!hasParent) return;

  if (size > kLayoutSizeMax) {
    if (position > kLayoutNearMax && position < kLayoutFarMin) {
      // Centred: the largest window centred at the parent's centre + d, shortened by
      // 160000 - size.
      const Wide d = position - kLayoutCentre;
      if (d >= 0) {
        size = size + extent - 2 * d - kLayoutFar;
        position = 2 * d;
      } else {
        size = size + extent + 2 * d - kLayoutFar;
        position = 0;
      }
    } else {
      // From the position to (160000 - size) before the far edge. A far-edge position
      // code takes this road too, which keeps the placement meaningful.
      position = ResolvePosition(position, size, extent, alignGiven);
      size = size + extent - position - kLayoutFar;
    }
  } else if (size >= 0) {
    position = ResolvePosition(position, size, extent, alignGiven);
  } else {
    size = -size;
    if (size <= kLayoutSizeMax) {
      position = ResolvePosition(position, size, extent, alignGiven);
      position -= size;
    } else {
      DebugLog("ERROR: Window layout: size code %lld is out of range", static_cast<long long>(-size));
      size = 0;
    }
  }
}

}  // namespace

TLayoutPlacement ResolveLayout(const TLayoutCodes& codes, bool hasParent, int32_t parentWidth,
                               int32_t parentHeight) {
  Wide x = codes.x, y = codes.y, w = codes.w, h = codes.h;
  TLayoutPlacement placement;
  if (hasParent) {
    if (!IsAbsolute(x, w) && parentWidth == 0) return placement;
    if (!IsAbsolute(y, h) && parentHeight == 0) return placement;
  }
  if (IsRelativePosition(x) && w == 0) return placement;
  if (IsRelativePosition(y) && h == 0) return placement;

  const bool alignGiven = codes.align != -1;
  const int32_t align = alignGiven ? codes.align : 0;
  ResolveAxis(x, w, hasParent, parentWidth, align & kAlignCentreX, align & kAlignRight, alignGiven);
  ResolveAxis(y, h, hasParent, parentHeight, align & kAlignCentreY, align & kAlignBottom, alignGiven);

  placement.placed = true;
  placement.left = Narrow(x);
  placement.top = Narrow(y);
  placement.width = Narrow(w);
  placement.height = Narrow(h);
  return placement;
}
