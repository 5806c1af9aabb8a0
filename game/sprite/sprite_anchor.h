#pragma once
// The nine anchors that place a game sprite: which point of its box a given point is.
//
//   0 top-left     1 top-right      2 bottom-left   3 bottom-right
//   4 left middle  5 right middle   6 top middle    7 bottom middle   8 centre
//
// Placing a box (AnchoredTopLeft) takes its far edges as the last pixel column and row
// (width - 1, height - 1); shifting a drawn text box (AnchorShift) takes them as the full
// width and height. The middles are half the size in both.

#include "core/base/vector.h"

enum TSpriteAnchor : int {
  kAnchorDefault = -1,  // the sprite's own default anchor
  kAnchorTopLeft = 0,
  kAnchorTopRight = 1,
  kAnchorBottomLeft = 2,
  kAnchorBottomRight = 3,
  kAnchorLeftMiddle = 4,
  kAnchorRightMiddle = 5,
  kAnchorTopMiddle = 6,
  kAnchorBottomMiddle = 7,
  kAnchorCentre = 8,
};

// The top-left corner of a width x height box whose `anchor` point lies at (x, y); false
// for a value that is no anchor (the caller keeps its previous corner).
bool AnchoredTopLeft(float x, float y, int anchor, float width, float height, TVec2* topLeft);

// How far a drawn box of width x height moves so that its `anchor` point lies where its
// top-left corner was; halves by integer division. Values that are no anchor move nothing.
void AnchorShift(int anchor, int width, int height, int* dx, int* dy);
