#include "core/ui/window_anim.h"

#include "core/ui/window.h"

TWindowAnim::~TWindowAnim() {
  if (window_) window_->anim_ = nullptr;
}

bool TWindowAnim::Fire() { return window_ && window_->OnAnimate(); }
