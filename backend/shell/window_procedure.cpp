// The main window's procedure: it turns the window system's notices into the record's state
// flags, which the event pump reports one per call, and answers the notices the window
// system asks about (hit tests, cursor, placement requests).
#include "backend/shell/platform_impl.h"

#include "core/render/renderer.h"
#include "core/base/log.h"
#include "core/script/game_state.h"

using platform::WindowHandle;
using platform::windowing;
namespace msg = platform::msg;

intptr_t TPlatformImpl::WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  platform::WindowSystem& ws = windowing();
  TShellDisplay* display = pointerThread_.Display();
  switch (message) {
    case msg::Destroy:
      ws.PostQuitMessage(0);
      return 0;
    case msg::Timer:
      return 0;  // it only wakes the event pump
    case msg::Size:
      if (wParam == platform::size_kind::Minimised) {
        SetActive(false, true);
      } else {
        SetActive(true, true);
      }
      break;
    case msg::Paint:
      if (windowManager_) windowManager_->RequestRedraw();
      redrawPending_ = true;
      break;
    case msg::Close:
      // The game decides; the window stays until the program ends.
      closeRequested_ = true;
      return 0;
    case msg::EraseBackground:
      return 1;
    case msg::ActivateApp:
      SetApplicationActive(wParam == 1);
      break;
    case msg::SetCursor:
      if (platform::LowWord(static_cast<uintptr_t>(lParam)) == platform::hit::Client && display &&
          display->ApplyPointerCursor(pointerVisible_))
        return 1;
      break;
    case msg::MouseActivate:
      if (!embedded_) translator_.OnClickActivated(Timer());
      break;
    case msg::WindowPosChanging:
      OnWindowPosChanging(*reinterpret_cast<platform::WindowPos*>(lParam));
      break;
    case msg::WindowPosChanged:
      OnWindowPosChanged(*reinterpret_cast<const platform::WindowPos*>(lParam));
      break;
    case msg::DisplayChange:
      if (!active_ && display) display->RefreshDesktopMetrics();
      break;
    case msg::NcHitTest: {
      // The window is sized by the game only: its borders are not handles.
      const intptr_t hit = ws.DefWindowProc(window, message, wParam, lParam);
      switch (hit) {
        case platform::hit::Left: case platform::hit::Right: case platform::hit::Top:
        case platform::hit::TopLeft: case platform::hit::TopRight: case platform::hit::Bottom:
        case platform::hit::BottomLeft: case platform::hit::BottomRight: case platform::hit::Border:
        case platform::hit::SizeBox: case platform::hit::MaxButton:
          return platform::hit::Nowhere;
        default:
          return hit;
      }
    }
    case msg::InitMenuPopup:
      return 0;  // the layer's windows have no system menu to grey
    case msg::MouseMove:
      if (display) {
        display->RefreshPointer();
        const TPointerPosition at =
            display->UpdatePointer(platform::SignedLowWord(static_cast<uintptr_t>(lParam)),
                                   platform::SignedHighWord(static_cast<uintptr_t>(lParam)));
        lParam = platform::MakeParam(at.x, at.y);
      }
      break;
    case msg::MouseLeave:
      if (display) display->HidePointer();
      translator_.OnPointerLeft();
      pointerLeftPending_ = true;
      return 0;
    case msg::User:
      // A host that speaks over its channel speaks only there: nothing else may pass for it.
      if (hostChannel_) return 1;
      if (TGameState* store = TGameState::GetGameState())
        store->SetState("windowmessage", str::Format("%lu", static_cast<unsigned long>(wParam)));
      return 1;
    case msg::User + 2:
      ws.SendMessage(window_.Host(), message, wParam, lParam);
      return 1;
    case msg::User + 100:
      return 1;
    default:
      break;
  }
  return ws.DefWindowProc(window, message, wParam, lParam);
}

void TPlatformImpl::SetActive(bool active, bool forced) {
  if (active_ == active) return;
  SoundSetActive(active);
  // A full-screen display reports its own losses and returns; only forced changes count.
  if (DisplayFullScreen() && !forced) return;
  activationChanged_ = !activationChanged_;
  active_ = active;
}

void TPlatformImpl::SetApplicationActive(bool active) {
  if (applicationActive_ == active) return;
  SetActive(active, true);
  applicationActive_ = active;
  applicationActivationChanged_ = true;
  SoundSetActive(active);
  if (active) {
    minimised_ = false;
  } else if (DisplayFullScreen()) {
    minimised_ = true;
  }
}

void TPlatformImpl::OnWindowPosChanging(platform::WindowPos& request) {
  TShellDisplay* display = pointerThread_.Display();
  if (display == nullptr || IsHostedMode() || embedded_ || (request.flags & platform::swp::NoSize) ||
      display->IsFullScreen() || !TRenderer::Exists())
    return;
  // The window keeps the display's size, whatever the request.
  const TRect viewport = TRenderer::GetInstance()->GetViewport();
  if (viewport.Width() <= 0 || viewport.Height() <= 0) return;
  platform::WindowSystem& ws = windowing();
  const int frameWidth = ws.GetMetric(platform::Metric::FrameWidth);
  const int frameHeight = ws.GetMetric(platform::Metric::FrameHeight);
  request.width = viewport.Width() + 2 * frameWidth;
  request.height = viewport.Height() + 2 * frameHeight + ws.GetMetric(platform::Metric::CaptionHeight);
}

void TPlatformImpl::OnWindowPosChanged(const platform::WindowPos& placed) {
  // The system parks a minimised window far off screen.
  const bool parked = placed.width == 0 || placed.height == 0 || placed.x < -10000 || placed.y < -10000;
  if (parked) {
    minimised_ = true;
    SetApplicationActive(false);
    minimisedByPlacement_ = true;
  } else {
    minimised_ = false;
    if (minimisedByPlacement_) {
      SetApplicationActive(true);
      minimisedByPlacement_ = false;
    }
  }
}

void TPlatformImpl::KeepInFront() {
  platform::WindowSystem& ws = windowing();
  if (minimised_) {
    Sleep(50);
    return;
  }
  if (!(ws.GetExStyle(window_.Handle()) & platform::ex_style::Topmost)) DebugLog("Window does NOT have topmost style");
  if (ws.GetForegroundWindow() != window_.Handle() && !ws.SetForegroundWindow(window_.Handle()))
    DebugLog("Error using BringWindowToTop: the window system did not make the game's window the foreground window; "
             "it is asked again on the next idle turn");
  ws.SetActiveWindow(window_.Handle());
  platform::Rect placed;
  if (ws.GetWindowRect(window_.Handle(), placed) && (placed.left != 0 || placed.top != 0))
    ws.ShowWindow(window_.Handle(), platform::show::Normal);
  const WindowHandle top = ws.GetTopWindow();
  if (top != 0 && top != window_.Handle() && ws.IsVisible(top)) {
    if (!ws.SetWindowPos(window_.Handle(), platform::z_order::Topmost, 0, 0, displayWidth_, displayHeight_, 0))
      DebugLog("Error using BringWindowToTop: the window system did not place the game's window above the others; "
               "it is asked again on the next idle turn");
  }
}
