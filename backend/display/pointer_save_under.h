#pragma once
// The software pointer's drawing: three surfaces of the pointer's size (two save-under
// buffers and a composition buffer). Each draw saves what lies under the new place,
// composes the pointer over that background, puts the background back at the old place
// and copies the composition to the new place, so the pointer moves over a live screen
// without a frame being drawn and without leaving a trace.

#include "backend/display/pointer_runs.h"
#include "platform/api/display_device.h"
#include "platform/api/surface.h"

class TPointerSaveUnder {
 public:
  // Makes the three surfaces in the display's format; on failure none is kept.
  platform::DisplayResult Create(platform::DisplayDriver& driver, int width, int height,
                                 const platform::PixelFormat& format);
  void Release();
  bool HasSurfaces() const { return compose_ != nullptr; }

  // Draws the pointer with its top-left corner at (x, y) onto `target`, clipped to `clip`.
  // A lost surface ends the draw with the pointer taken as not shown.
  platform::DisplayResult Draw(const platform::SurfacePtr& target, const platform::SurfaceRect& clip, int x, int y,
                               const TPointerRunList& runs);
  // Puts the background back where the pointer was last drawn.
  platform::DisplayResult Hide();
  // Forgets the pointer on the screen without touching it (the screen was redrawn).
  void Forget();
  // The pointer drawn last now shows on `target`, moved by (dx, dy): a present copied it.
  void Retarget(const platform::SurfacePtr& target, int dx, int dy);
  // Puts the background under the last place onto `surface`, a copy of the surface the
  // pointer was drawn on; the pointer stays shown where it is.
  platform::DisplayResult RestoreBackgroundOn(const platform::SurfacePtr& surface);

  // The pointer is on a surface and a save buffer holds what lies under it.
  bool IsShown() const { return shown_; }
  // The pointer shows on `target` with its corner at (x, y).
  bool ShowsAt(const platform::SurfacePtr& target, int x, int y) const {
    return shown_ && lastTarget_ == target && lastX_ == x && lastY_ == y;
  }
  // Where it was last drawn on its surface (clipped).
  const platform::SurfaceRect& LastRect() const { return lastRect_; }

 private:
  platform::SurfacePtr save_[2];
  platform::SurfacePtr compose_;
  int width_ = 0, height_ = 0;
  int saveIndex_ = 0;  // the save buffer holding the background under the shown pointer
  bool shown_ = false;
  platform::SurfacePtr lastTarget_;
  platform::SurfaceRect lastRect_;
  int lastX_ = 0, lastY_ = 0;  // the unclipped corner of the last draw
};

// The intersection of two rectangles (empty when they do not meet).
platform::SurfaceRect IntersectRects(const platform::SurfaceRect& a, const platform::SurfaceRect& b);
