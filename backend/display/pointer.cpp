#include "backend/display/pointer.h"

using platform::SurfacePtr;
using platform::SurfaceRect;

bool TSoftwarePointer::SetImage(platform::DisplayDriver* driver, const platform::PixelFormat& displayFormat,
                                const uint32_t* pixels, int width, int height, int pitch, int hotX, int hotY,
                                bool alpha) {
  if (!pixels) width = height = 0;
  saveUnder_.Hide();
  if (alpha) {
    alphaRuns_.BuildAlpha(pixels, width, height, pitch, displayFormat);
    policy_.SetAlphaImage(width, height, hotX, hotY);
  } else {
    colorKeyedRuns_.BuildColorKeyed(pixels, width, height, pitch, displayFormat);
    policy_.SetColorKeyedImage(width, height, hotX, hotY);
  }
  const int w = policy_.Width(), h = policy_.Height();
  if (w == 0 || h == 0) return true;
  if (saveUnder_.HasSurfaces() && w == surfaceWidth_ && h == surfaceHeight_) return true;
  if (!driver) return false;
  const platform::DisplayResult result = saveUnder_.Create(*driver, w, h, displayFormat);
  if (result == platform::kDisplayOutOfVideoMemory) {
    // Without video memory there is no pointer, which is not a failure.
    available_ = false;
    return true;
  }
  available_ = result == platform::kDisplayOk;
  surfaceWidth_ = available_ ? w : 0;
  surfaceHeight_ = available_ ? h : 0;
  return available_;
}

void TSoftwarePointer::DrawIntoBackBuffer(const SurfacePtr& back, const SurfaceRect& clip, int x, int y) {
  if (!back || policy_.Width() == 0 || !available_ || x < 0 || y < 0) return;
  // Whatever pointer is on the screen goes away with the present.
  saveUnder_.Forget();
  saveUnder_.Draw(back, clip, x + policy_.OffsetX(), y + policy_.OffsetY(), ActiveRuns());
}

void TSoftwarePointer::AfterPresent(bool windowed, const SurfacePtr& front, const SurfacePtr& back, int windowX,
                                    int windowY) {
  if (!saveUnder_.IsShown()) return;
  if (windowed) {
    // The back buffer is drawn on again next frame: it gets its background back, and the
    // pointer shows in the window on the screen.
    saveUnder_.RestoreBackgroundOn(back);
    saveUnder_.Retarget(front, windowX, windowY);
  } else {
    // The flip put the pointer's picture on the screen.
    saveUnder_.Retarget(front, 0, 0);
  }
}

void TSoftwarePointer::AfterCopyFrontToBack(const SurfacePtr& back) {
  if (saveUnder_.IsShown()) saveUnder_.RestoreBackgroundOn(back);
}

TPointerDecision TSoftwarePointer::DrawOnScreen(const SurfacePtr& front, const SurfaceRect& clip,
                                                TPointerDrawQuery query) {
  query.lastDrawTime = lastDrawTime_;
  query.available = available_;
  const TPointerDecision decision = policy_.ShouldDrawOnScreen(query);
  if (decision != TPointerDecision::kDraw || policy_.Width() == 0 || !available_) return decision;
  // The screen holds the whole desktop: the window's corner lies at (windowX, windowY).
  const int left = query.x + query.windowX + policy_.OffsetX();
  const int top = query.y + query.windowY + policy_.OffsetY();
  if (saveUnder_.ShowsAt(front, left, top)) return TPointerDecision::kSkip;
  saveUnder_.Draw(front, clip, left, top, ActiveRuns());
  lastDrawTime_ = query.now;
  return decision;
}
