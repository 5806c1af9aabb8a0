// TPlatform::GetEvent on the window system: each call answers exactly one event, a pending
// change of the main window's state, one translated message, or the idle event after the
// platform's idle work. The window manager draws its frames on idle events, so this is also
// the heartbeat of the frame loop.
#include "backend/shell/platform_impl.h"

#include "backend/shell/command_line.h"
#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/base/task_list.h"
#include "core/online/portal_modes.h"
#include "core/script/game_state.h"
#include "platform/api/virtual_keys.h"

using platform::WindowHandle;
using platform::windowing;
namespace msg = platform::msg;

namespace {

TEvent MakeEvent(int32_t type, int32_t data = 0, int32_t modifiers = 0) {
  TEvent event;
  event.type = type;
  event.data = data;
  event.modifiers = modifiers;
  return event;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void TPlatformImpl::GetEvent(TEvent& event) {
  platform::WindowSystem& ws = windowing();

  if ((IsZylomMode() || IsHostedMode()) && externalParent_ != 0 && !ws.IsWindow(externalParent_)) {
    event = MakeEvent(kEventQuit);
    return;
  }

  TGameState* store = TGameState::GetGameState();
  if (!firstEventDone_) {
    firstEventDone_ = true;
    if (store) store->SetState("sessionready", "0");
  }

  // While a host holds the game, only messages move (so the window stays alive).
  while (store && store->QuerySuspendGame()) {
    Sleep(1);
    platform::Message message;
    if (!ws.PeekMessage(message, platform::PeekFilter::Any)) continue;
    if (message.message == msg::Quit) {
      event = MakeEvent(kEventQuit);
      return;
    }
    TEvent ignored;
    if (TranslateMessage(message, ignored)) {
      ws.TranslateMessage(message);
      ws.DispatchMessage(message);
    }
  }

  if (activationChanged_) {
    activationChanged_ = false;
    if (!active_) StopDisplayWhenInactive();
    event = MakeEvent(kEventActivation, active_ ? 1 : 0);
    return;
  }

  const bool ready = DisplayReady();
  if (!ready) {
    // A lost display leaves input queued until it is back; only quitting gets through.
    platform::Message quit;
    if (ws.PeekMessage(quit, platform::PeekFilter::QuitOnly)) {
      event = MakeEvent(kEventQuit);
      return;
    }
    if (!minimised_ && active_ && !activationChanged_) {
      if (TShellDisplay* display = pointerThread_.Display()) display->Restore();
      event = MakeEvent(kEventNothing);
      return;
    }
  }

  if (displayResetPending_) {
    displayResetPending_ = false;
    event = MakeEvent(kEventSurfacesRecreated);
    return;
  }

  if (redrawPending_) {
    redrawPending_ = false;
    event = MakeEvent(kEventRedraw);
    if (!DisplayReady() && !minimised_)
      if (TShellDisplay* display = pointerThread_.Display()) display->Restore();
    return;
  }

  if (applicationActivationChanged_) {
    applicationActivationChanged_ = false;
    event = MakeEvent(kEventActivation, applicationActive_ ? 1 : 0);
    return;
  }

  if (closeRequested_) {
    closeRequested_ = false;
    if (windowManager_) windowManager_->StopMovieAndResume();
    event = MakeEvent(kEventCloseRequest);
    return;
  }

  if (pointerLeftPending_) {
    pointerLeftPending_ = false;
    const TPointerPosition at = PointerPosition();
    event = MakeEvent(kEventMouseLeave);
    event.x = at.x;
    event.y = at.y;
    return;
  }

  platform::Message message;
  if (ws.PeekMessage(message, platform::PeekFilter::Any)) {
    if (TranslateMessage(message, event)) {
      ws.TranslateMessage(message);
      ws.DispatchMessage(message);
    }
    return;
  }

  IdleTurn();
  event = MakeEvent(kEventIdle);
  // The wait follows the idle event's making; input arriving meanwhile waits for the next call.
  Sleep(1);
}

void TPlatformImpl::IdleTurn() {
  if (DisplayFullScreen() && active_ && !activationChanged_) KeepInFront();
  if (sound_) sound_->Feed();
  // A later start of the program asked this one to come to the front.
  if (instanceLock_ && instanceLock_->TakeActivationRequest() && mainWindow_ != 0) {
    windowing().SetForegroundWindow(mainWindow_);
    windowing().ShowWindow(mainWindow_, platform::show::Normal);
  }
  if (TPlatform* application = TPlatform::GetInstance()) application->GetTaskList()->Run(0);
}

void TPlatformImpl::StopDisplayWhenInactive() {
  if (TShellDisplay* display = pointerThread_.Display()) display->ResetWorkingCount();
}

// Message table ---------------------------------------------------------------------------------

bool TPlatformImpl::TranslateMessage(const platform::Message& message, TEvent& event) {
  platform::WindowSystem& ws = windowing();
  event = MakeEvent(kEventNothing);
  switch (message.message) {
    case msg::Paint:
      ws.ValidateWindow(message.window);
      event.type = kEventRedraw;
      hoverArmed_ = false;
      break;
    case msg::Quit:
      event.type = kEventQuit;
      break;
    case msg::KeyDown:
      TranslateKeyDown(message, event);
      break;
    case msg::SysKeyDown:
      if (message.lParam & platform::key_bits::AltContext) {
        TranslateSysKeyDown(message, event);
      } else {
        TranslateKeyDown(message, event);
      }
      break;
    case msg::KeyUp:
      event = MakeEvent(kEventKeyUp, KeyCodeFromVirtualKey(static_cast<int>(message.wParam)), KeyModifiers());
      break;
    case msg::Char:
      TranslateChar(message, event);
      break;
    case msg::MouseMove:
    case msg::LButtonDown:
    case msg::LButtonUp:
    case msg::RButtonDown:
    case msg::RButtonUp:
    case msg::MButtonDown:
    case msg::MButtonUp:
    case msg::MouseWheel:
    case msg::XButtonDown:
    case msg::CaptureChanged:
    case msg::MouseHover:
      TranslateMouse(message, event);
      break;
    default:
      break;
  }
  // The host page shows its own menu for right clicks; they never reach an embedded window.
  const bool rightButton = message.message == msg::RButtonDown || message.message == msg::RButtonUp;
  return !(embedded_ && rightButton && message.window == mainWindow_);
}

int TPlatformImpl::KeyModifiers() {
  platform::WindowSystem& ws = windowing();
  int modifiers = 0;
  if (ws.IsKeyDown(platform::vk::Shift)) modifiers |= kModShift;
  if (ws.IsKeyDown(platform::vk::Control)) modifiers |= kModCtrl;
  return modifiers;
}

void TPlatformImpl::TranslateKeyDown(const platform::Message& message, TEvent& event) {
  const int virtualKey = static_cast<int>(message.wParam);
  const int modifiers =
      KeyModifiers() | ((message.lParam & platform::key_bits::Extended) ? static_cast<int>(kModExtended) : 0);
  // Insert counts only as Shift+Insert (paste); alone or with Ctrl it is nothing.
  if (virtualKey == platform::vk::Insert && (modifiers & (kModShift | kModCtrl)) != kModShift) return;
  event = MakeEvent(kEventKeyDown, KeyCodeFromVirtualKey(virtualKey), modifiers);
}

void TPlatformImpl::TranslateSysKeyDown(const platform::Message& message, TEvent& event) {
  const int virtualKey = static_cast<int>(message.wParam);
  if (virtualKey == platform::vk::Enter) {
    if (embedded_ && !IsHostedMode()) return;  // the host page owns the screen
    if (IsHostedMode()) {
      SetFullScreen(!IsFullScreen());
    } else if (TShellDisplay* display = pointerThread_.Display()) {
      display->SetFullScreen(!display->IsFullScreen());
    }
    event = MakeEvent(kEventFullScreenToggle, DisplayFullScreen() ? 1 : 0);
    return;
  }
  if (virtualKey == platform::vk::F1) {
    if (TRenderer::Exists()) TRenderer::GetInstance()->ToggleStatistics();
    return;
  }
  const int modifiers = KeyModifiers() | kModAlt |
                        ((message.lParam & platform::key_bits::Extended) ? static_cast<int>(kModExtended) : 0);
  event = MakeEvent(kEventKeyDown, virtualKey, modifiers);
}

void TPlatformImpl::TranslateChar(const platform::Message& message, TEvent& event) {
  const uint32_t unit = static_cast<uint32_t>(message.wParam);
  if (!utf8Mode_) {
    event = MakeEvent(kEventChar, static_cast<int32_t>(unit & 0xFF), KeyModifiers());
    return;
  }
  if (IsHighSurrogate(unit)) {
    highSurrogate_ = static_cast<char16_t>(unit);
    return;
  }
  if (IsLowSurrogate(unit)) {
    if (highSurrogate_ == 0) return;
    const int32_t codePoint = 0x10000 + (highSurrogate_ - 0xD800) * 0x400 + (int32_t(unit) - 0xDC00);
    highSurrogate_ = 0;
    event = MakeEvent(kEventUnicodeChar, codePoint, KeyModifiers());
    return;
  }
  event = MakeEvent(kEventUnicodeChar, static_cast<int32_t>(unit), KeyModifiers());
}

void TPlatformImpl::TranslateMouse(const platform::Message& message, TEvent& event) {
  platform::WindowSystem& ws = windowing();
  const uint32_t keyState = static_cast<uint32_t>(message.wParam);
  int modifiers = 0;
  if (keyState & platform::mouse_flag::Shift) modifiers |= kModShift;
  if (keyState & platform::mouse_flag::Control) modifiers |= kModCtrl;

  auto pressFocusAndCapture = [&] {
    if (externalParent_ != 0) ws.SetFocus(mainWindow_);
    ws.SetCapture(mainWindow_);
  };
  auto withPosition = [&](int32_t type, int32_t data, int32_t mods) {
    event = MakeEvent(type, data, mods);
    const TPointerPosition at = PointerPosition();
    event.x = at.x;
    event.y = at.y;
  };

  switch (message.message) {
    case msg::MouseMove:
      withPosition(kEventMouseMove, 0, 0);
      if (!hoverArmed_) hoverArmed_ = ws.TrackMouse(mainWindow_, platform::track::Hover);
      if (!leaveArmed_) leaveArmed_ = ws.TrackMouse(mainWindow_, platform::track::Leave);
      return;
    case msg::CaptureChanged:
      if (static_cast<WindowHandle>(message.lParam) == mainWindow_) return;
      withPosition(kEventMouseLeave, 0, 0);
      return;
    case msg::MouseHover:
      hoverArmed_ = ws.TrackMouse(mainWindow_, platform::track::Hover);
      withPosition(kEventMouseHover, 0, 0);
      return;
    default:
      break;
  }

  if (FilterClick(message.message)) return;
  switch (message.message) {
    case msg::LButtonDown:
      pressFocusAndCapture();
      withPosition(kEventLeftDown, 0, modifiers);
      return;
    case msg::LButtonUp:
      ws.ReleaseCapture();
      withPosition(kEventLeftUp, 0, modifiers);
      return;
    case msg::RButtonDown:
    case msg::MButtonDown:
      pressFocusAndCapture();
      withPosition(kEventOtherButton, message.message == msg::RButtonDown ? kButtonRightDown : kButtonMiddleDown,
                   modifiers);
      return;
    case msg::RButtonUp:
    case msg::MButtonUp:
      ws.ReleaseCapture();
      withPosition(kEventOtherButton, message.message == msg::RButtonUp ? kButtonRightUp : kButtonMiddleUp,
                   modifiers);
      return;
    case msg::MouseWheel:
      withPosition(kEventOtherButton,
                   platform::SignedHighWord(message.wParam) > 0 ? kButtonWheelAway : kButtonWheelToward, modifiers);
      return;
    case msg::XButtonDown: {
      const int button = platform::HighWord(message.wParam);
      if (button != int(platform::kXButton1) && button != int(platform::kXButton2)) return;
      pressFocusAndCapture();
      withPosition(kEventOtherButton, button == int(platform::kXButton1) ? kButtonExtra1Down : kButtonExtra2Down,
                   modifiers);
      return;
    }
    default:
      return;
  }
}

bool TPlatformImpl::FilterClick(uint32_t message) {
  if (windowManager_ && windowManager_->IsInputBlocked()) return true;
  if (!clickPending_ || MovieShowing()) return false;
  // The click that brought the window to the front is not meant for the game.
  const bool soon = Timer() - clickTime_ < kClickFilterMs;
  const bool release = message == msg::LButtonUp || message == msg::RButtonUp || message == msg::MButtonUp;
  if (release) clickPending_ = false;
  return soon;
}

// Services, with the answers that stand in while one is missing -----------------------------------

bool TPlatformImpl::DisplayReady() {
  TShellDisplay* display = pointerThread_.Display();
  return display == nullptr || display->IsReady();
}

bool TPlatformImpl::DisplayFullScreen() {
  TShellDisplay* display = pointerThread_.Display();
  return display != nullptr && display->IsFullScreen();
}

TPointerPosition TPlatformImpl::PointerPosition() {
  if (TShellDisplay* display = pointerThread_.Display()) return display->GetPointerPosition();
  // Without a display: where the system's pointer is, in the window's client area.
  platform::WindowSystem& ws = windowing();
  const platform::Point screen = ws.GetCursorPos();
  const platform::Point origin = ws.ClientToScreen(mainWindow_, {0, 0});
  TPointerPosition at;
  at.x = static_cast<int>((screen.x - origin.x) / viewScaleX_);
  at.y = static_cast<int>((screen.y - origin.y) / viewScaleY_);
  return at;
}

bool TPlatformImpl::MovieShowing() { return windowManager_ && windowManager_->IsMovieShowing(); }

void TPlatformImpl::SoundSetActive(bool active) {
  if (sound_) sound_->SetActive(active);
}
