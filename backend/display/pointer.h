#pragma once
// TSoftwarePointer: the pointer the display draws itself. It keeps the pointer's pictures
// as run lists (pointer_runs.h), decides when it may draw (pointer_policy.h) and draws
// through save-under buffers (pointer_save_under.h), onto the screen between frames or
// into the back buffer just before a frame is presented, so every frame carries it.
//
// The device context owns one and calls it under the mouse mutex.

#include <cstdint>

#include "backend/display/pointer_policy.h"
#include "backend/display/pointer_runs.h"
#include "backend/display/pointer_save_under.h"
#include "platform/api/display_device.h"
#include "platform/api/surface.h"

class TSoftwarePointer {
 public:
  // Sets the colour-keyed (`alpha` false) or alpha picture from 0xAARRGGBB pixels (null or
  // 0 x 0 takes the alpha picture away) and makes the pointer surfaces for the drawn size.
  // False when the surfaces cannot be made.
  bool SetImage(platform::DisplayDriver* driver, const platform::PixelFormat& displayFormat, const uint32_t* pixels,
                int width, int height, int pitch, int hotX, int hotY, bool alpha);

  // Before a frame is presented: the pointer at (x, y) of the window drawn into the back
  // buffer, clipped to `clip`. Nothing without a picture or position.
  void DrawIntoBackBuffer(const platform::SurfacePtr& back, const platform::SurfaceRect& clip, int x, int y);
  // After the present: the picture with the pointer is now on `front`. Windowed, the back
  // buffer kept its picture (the background under the pointer goes back into it) and the
  // window lies at (windowX, windowY) of the screen.
  void AfterPresent(bool windowed, const platform::SurfacePtr& front, const platform::SurfacePtr& back,
                    int windowX, int windowY);
  // After the screen was copied into the back buffer: the copy brought the pointer along,
  // so the back buffer gets the background back.
  void AfterCopyFrontToBack(const platform::SurfacePtr& back);

  // The pointer thread's draw onto the screen when the policy allows it; `query.now` and
  // the position (in the window, whose corner lies at (windowX, windowY) of the screen)
  // decide. Answers kDraw only when the screen changed; a pointer already showing at that
  // place is not drawn again.
  TPointerDecision DrawOnScreen(const platform::SurfacePtr& front, const platform::SurfaceRect& clip,
                                TPointerDrawQuery query);

  void Hide() { saveUnder_.Hide(); }
  void Reset() { saveUnder_.Forget(); }
  bool IsShown() const { return saveUnder_.IsShown(); }
  bool IsAvailable() const { return available_; }
  const TPointerPolicy& Policy() const { return policy_; }

 private:
  const TPointerRunList& ActiveRuns() const { return policy_.IsAlphaActive() ? alphaRuns_ : colorKeyedRuns_; }

  TPointerPolicy policy_;
  TPointerRunList colorKeyedRuns_;
  TPointerRunList alphaRuns_;
  TPointerSaveUnder saveUnder_;
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  bool available_ = true;
  int32_t lastDrawTime_ = 0;
};
