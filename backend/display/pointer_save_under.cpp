#include "backend/display/pointer_save_under.h"

#include <algorithm>

#include "backend/display/surface_lock.h"

using platform::DisplayResult;
using platform::SurfaceRect;

namespace {

SurfaceRect Moved(const SurfaceRect& r, int dx, int dy) {
  return SurfaceRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

SurfaceRect IntersectRects(const SurfaceRect& a, const SurfaceRect& b) {
  SurfaceRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
  if (r.IsEmpty()) r = SurfaceRect{};
  return r;
}

DisplayResult TPointerSaveUnder::Create(platform::DisplayDriver& driver, int width, int height,
                                        const platform::PixelFormat& format) {
  Release();
  platform::SurfaceRequest request;
  request.caps = platform::kSurfaceOffscreenPlain;
  request.width = static_cast<uint32_t>(width);
  request.height = static_cast<uint32_t>(height);
  request.hasFormat = true;
  request.format = format;
  platform::SurfacePtr made[3];
  for (platform::SurfacePtr& surface : made) {
    const DisplayResult result = driver.CreateSurface(request, &surface);
    if (result != platform::kDisplayOk) return result;
  }
  save_[0] = made[0];
  save_[1] = made[1];
  compose_ = made[2];
  width_ = width;
  height_ = height;
  return platform::kDisplayOk;
}

void TPointerSaveUnder::Release() {
  save_[0].reset();
  save_[1].reset();
  compose_.reset();
  Forget();
}

void TPointerSaveUnder::Forget() {
  shown_ = false;
  saveIndex_ = 0;
  lastTarget_.reset();
  lastRect_ = SurfaceRect{};
}

DisplayResult TPointerSaveUnder::Draw(const platform::SurfacePtr& target, const SurfaceRect& clip, int x, int y,
                                      const TPointerRunList& runs) {
  if (!HasSurfaces() || !target) return platform::kDisplayOk;
  const SurfaceRect rect = IntersectRects(SurfaceRect{x, y, x + width_, y + height_}, clip);
  if (rect.IsEmpty()) return Hide();
  // The visible part in the pointer's own pixels.
  const SurfaceRect local = Moved(rect, -x, -y);
  platform::Surface& oldSave = *save_[saveIndex_];
  platform::Surface& newSave = *save_[1 - saveIndex_];

  auto fail = [this](DisplayResult result) {
    shown_ = false;
    return result;
  };
  // 1. What lies under the new place.
  DisplayResult result = newSave.BlitFast(local.left, local.top, target.get(), &rect);
  if (result != platform::kDisplayOk) return fail(result);
  // 2. Where the old pointer covers part of it, the old save holds the true background.
  if (shown_ && lastTarget_ == target) {
    const SurfaceRect overlap = IntersectRects(lastRect_, rect);
    if (!overlap.IsEmpty()) {
      const SurfaceRect fromOld = Moved(overlap, -lastX_, -lastY_);
      result = newSave.BlitFast(overlap.left - x, overlap.top - y, &oldSave, &fromOld);
      if (result != platform::kDisplayOk) return fail(result);
    }
  }
  // 3. The pointer over its background.
  result = compose_->BlitFast(0, 0, &newSave, nullptr);
  if (result != platform::kDisplayOk) return fail(result);
  {
    TSurfaceLock locked(*compose_);
    if (!locked.IsLocked()) return fail(locked.Result());
    runs.BlendOnto(static_cast<uint8_t*>(locked.Bits()), locked.Pitch(), width_, height_);
  }
  // 4. The old place gets its background back ...
  if (shown_ && lastTarget_) {
    const SurfaceRect fromOld = Moved(lastRect_, -lastX_, -lastY_);
    result = lastTarget_->BlitFast(lastRect_.left, lastRect_.top, &oldSave, &fromOld);
    if (result != platform::kDisplayOk) return fail(result);
  }
  // 5. ... and the new place the pointer.
  result = target->BlitFast(rect.left, rect.top, compose_.get(), &local);
  if (result != platform::kDisplayOk) return fail(result);

  saveIndex_ = 1 - saveIndex_;
  shown_ = true;
  lastTarget_ = target;
  lastRect_ = rect;
  lastX_ = x;
  lastY_ = y;
  return platform::kDisplayOk;
}

void TPointerSaveUnder::Retarget(const platform::SurfacePtr& target, int dx, int dy) {
  if (!shown_) return;
  lastTarget_ = target;
  lastRect_ = Moved(lastRect_, dx, dy);
  lastX_ += dx;
  lastY_ += dy;
}

DisplayResult TPointerSaveUnder::RestoreBackgroundOn(const platform::SurfacePtr& surface) {
  if (!shown_ || !surface || !HasSurfaces()) return platform::kDisplayOk;
  const SurfaceRect fromSave = Moved(lastRect_, -lastX_, -lastY_);
  return surface->BlitFast(lastRect_.left, lastRect_.top, save_[saveIndex_].get(), &fromSave);
}

DisplayResult TPointerSaveUnder::Hide() {
  if (!shown_ || !lastTarget_ || !HasSurfaces()) {
    shown_ = false;
    return platform::kDisplayOk;
  }
  const SurfaceRect fromSave = Moved(lastRect_, -lastX_, -lastY_);
  const DisplayResult result = lastTarget_->BlitFast(lastRect_.left, lastRect_.top, save_[saveIndex_].get(), &fromSave);
  shown_ = false;
  return result;
}
