// The pointer's part of the device context: drawing the software pointer onto the screen
// between frames (the pointer thread's periodic call and the window procedure's moves),
// hiding it, and following the window when it moves. Frames carry the pointer through
// Present (dx_context.cpp).
#include "backend/display/dx_context.h"

#include <cmath>

#include "backend/display/display_host.h"

using namespace platform;

void TDXContext::ResetPointer() {
  pointerX_ = -1;
  pointerY_ = -1;
  positionKnown_ = false;
  softPointer_.Reset();
  lastWindowOrigin_ = display_.GetWindowOrigin();
}

Point TDXContext::ReadPointerPosition() {
  WindowSystem& windows = windowing();
  const WindowHandle window = display_.GetWindow();
  const Point screen = windows.GetCursorPos();
  const Point origin = window != 0 ? windows.ClientToScreen(window, Point{0, 0}) : Point{};
  float scale = GetDisplayHost().ViewScale();
  if (scale <= 0.0f) scale = 1.0f;
  return Point{static_cast<int>((screen.x - origin.x) / scale), static_cast<int>((screen.y - origin.y) / scale)};
}

Point TDXContext::DrawPointer(int x, int y, int32_t now) {
  const WindowHandle window = display_.GetWindow();
  const SurfacePtr& front = display_.GetFrontBuffer();
  if (window == 0 || !front || windowing().IsMinimised(window) || !pointerVisible_) return GetPointerPosition();
  const bool periodic = x == -1 && y == -1;
  if (periodic) {
    // A periodic call never learns a position: the window procedure's first move does.
    if (!positionKnown_) return GetPointerPosition();
    SetPointerPosition(ReadPointerPosition());
  } else {
    SetPointerPosition(Point{x, y});
  }
  // Full screen, the screen belongs to the flip chain: only draw while it is ours and the
  // last flip has finished. Without a back buffer the display is being rebuilt.
  const SurfacePtr& back = display_.GetBackBuffer();
  if (!back) return GetPointerPosition();
  if (!display_.IsWindowed()) {
    if (display_.GetDriver() && DisplayFailed(display_.GetDriver()->TestCooperativeLevel())) return GetPointerPosition();
    if (back->GetFlipStatus() == kDisplayWasStillDrawing) return GetPointerPosition();
  }

  display_.UpdateBounds();
  const Rect bounds = display_.GetBounds();
  const Point position = GetPointerPosition();
  const float scale = GetDisplayHost().ViewScale() > 0.0f ? GetDisplayHost().ViewScale() : 1.0f;
  const Point onScreen{static_cast<int>(std::floor(position.x * scale + 0.5f)),
                       static_cast<int>(std::floor(position.y * scale + 0.5f))};
  if (display_.IsWindowed() && !Rect{0, 0, bounds.Width(), bounds.Height()}.Contains(onScreen)) {
    // Outside the window the pointer is the desktop's: ours leaves no trace there.
    if (softPointer_.IsShown()) HidePointer();
    SetPointerPosition(ReadPointerPosition());
    return GetPointerPosition();
  }

  TPointerDrawQuery query;
  query.periodic = periodic;
  query.positionKnown = true;
  query.now = now;
  query.x = onScreen.x;
  query.y = onScreen.y;
  query.windowX = display_.IsWindowed() ? bounds.left : 0;
  query.windowY = display_.IsWindowed() ? bounds.top : 0;
  query.desktopWidth = desktopWidth_;
  query.desktopHeight = desktopHeight_;
  query.fullScreen = !display_.IsWindowed();
  query.hostedPage = GetDisplayHost().IsHostedPage();
  const SurfaceRect clip{query.windowX, query.windowY, query.windowX + bounds.Width(), query.windowY + bounds.Height()};
  switch (softPointer_.DrawOnScreen(front, clip, query)) {
    case TPointerDecision::kDraw: screenChanged_ = true; break;
    case TPointerDecision::kRedraw: GetDisplayHost().RequestRedraw(); break;
    case TPointerDecision::kSkip: break;
  }
  return GetPointerPosition();
}

void TDXContext::RestartPointerAtMouse(bool wasInUse, int32_t now) {
  std::lock_guard<std::recursive_timed_mutex> lock(mouseMutex_);
  lastWindowOrigin_ = display_.GetWindowOrigin();
  if (!wasInUse) return;
  ResetPointer();
  const Point at = ReadPointerPosition();
  DrawPointer(at.x, at.y, now);
}

void TDXContext::HidePointer() {
  std::lock_guard<std::recursive_timed_mutex> lock(mouseMutex_);
  if (softPointer_.IsShown()) {
    softPointer_.Hide();
    screenChanged_ = true;
  }
  if (positionKnown_) {
    ResetPointer();
    GetDisplayHost().RequestRedraw();
  }
}

void TDXContext::RefreshPointer() {
  std::lock_guard<std::recursive_timed_mutex> lock(mouseMutex_);
  const Point origin = display_.GetWindowOrigin();
  if (origin == lastWindowOrigin_) return;
  lastWindowOrigin_ = origin;
  // The window's picture moved with it: what the save buffers hold is no longer under the pointer.
  softPointer_.Reset();
  if (positionKnown_) SetPointerPosition(ReadPointerPosition());
}
