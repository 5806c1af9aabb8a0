#include "game/sprite/sprite_anchor.h"

bool AnchoredTopLeft(float x, float y, int anchor, float width, float height, TVec2* topLeft) {
  const float lastColumn = x - (width - 1), lastRow = y - (height - 1);
  const float middleX = x - width * 0.5f, middleY = y - height * 0.5f;
  switch (anchor) {
    case kAnchorTopLeft: *topLeft = TVec2(x, y); return true;
    case kAnchorTopRight: *topLeft = TVec2(lastColumn, y); return true;
    case kAnchorBottomLeft: *topLeft = TVec2(x, lastRow); return true;
    case kAnchorBottomRight: *topLeft = TVec2(lastColumn, lastRow); return true;
    case kAnchorLeftMiddle: *topLeft = TVec2(x, middleY); return true;
    case kAnchorRightMiddle: *topLeft = TVec2(lastColumn, middleY); return true;
    case kAnchorTopMiddle: *topLeft = TVec2(middleX, y); return true;
    case kAnchorBottomMiddle: *topLeft = TVec2(middleX, lastRow); return true;
    case kAnchorCentre: *topLeft = TVec2(middleX, middleY); return true;
    default: return false;
  }
}

void AnchorShift(int anchor, int width, int height, int* dx, int* dy) {
  *dx = 0;
  *dy = 0;
  switch (anchor) {
    case kAnchorTopRight: *dx = -width; break;
    case kAnchorBottomLeft: *dy = -height; break;
    case kAnchorBottomRight: *dx = -width, *dy = -height; break;
    case kAnchorLeftMiddle: *dy = -(height / 2); break;
    case kAnchorRightMiddle: *dx = -width, *dy = -(height / 2); break;
    case kAnchorTopMiddle: *dx = -(width / 2); break;
    case kAnchorBottomMiddle: *dx = -(width / 2), *dy = -height; break;
    case kAnchorCentre: *dx = -(width / 2), *dy = -(height / 2); break;
    default: break;
  }
}
