#include "backend/display/pointer_policy.h"

void TPointerPolicy::Activate(const Image& image) {
  offsetX_ = -image.hotX;
  offsetY_ = -image.hotY;
  width_ = image.width;
  height_ = image.height;
}

void TPointerPolicy::SetColorKeyedImage(int width, int height, int hotX, int hotY) {
  colorKeyed_ = Image{width, height, hotX, hotY};
  width_ = height_ = 0;
  // Setting the colour-keyed picture leaves the choice of the active picture alone.
  if (colorKeyed_.Exists() && !alphaActive_) Activate(colorKeyed_);
}

void TPointerPolicy::SetAlphaImage(int width, int height, int hotX, int hotY) {
  alpha_ = Image{width, height, hotX, hotY};
  alphaActive_ = alpha_.Exists();
  width_ = height_ = 0;
  // An alpha picture alone draws no pointer.
  if (alphaActive_ && colorKeyed_.Exists()) Activate(alpha_);
}

TPointerDecision TPointerPolicy::ShouldDrawOnScreen(const TPointerDrawQuery& query) const {
  if (!query.positionKnown) return TPointerDecision::kSkip;
  if (query.periodic && query.now - query.lastDrawTime < kPaceMs) return TPointerDecision::kSkip;
  // A composited desktop shows a window's screen only with its frames: a draw at a passed
  // position waits for the next frame there, and in the hosted mode.
  if (!query.periodic && (!query.fullScreen || query.hostedPage)) return TPointerDecision::kSkip;
  const int left = query.x + query.windowX;
  const int top = query.y + query.windowY;
  const bool onDesktop = left >= 0 && top >= 0 && left + width_ <= query.desktopWidth &&
                         top + height_ <= query.desktopHeight;
  if (!onDesktop || !query.available) return TPointerDecision::kRedraw;
  return TPointerDecision::kDraw;
}
