#include "backend/shell/event_translation.h"

#include "core/render/renderer.h"
#include "platform/api/virtual_keys.h"

using platform::WindowHandle;
using platform::windowing;
namespace msg = platform::msg;

namespace {

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

TEvent ShellEvent(int32_t type, int32_t data, int32_t modifiers) {
  TEvent event;
  event.type = type;
  event.data = data;
  event.modifiers = modifiers;
  return event;
}

void TEventTranslator::OnClickActivated(uint32_t now) {
  clickPending_ = true;
  clickTime_ = now;
}

void TEventTranslator::OnPointerLeft() {
  hoverArmed_ = false;
  leaveArmed_ = false;
}

// Message table ---------------------------------------------------------------------------------

bool TEventTranslator::Translate(const platform::Message& message, TEvent& event) {
  platform::WindowSystem& ws = windowing();
  event = ShellEvent(kEventNothing);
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
      event = ShellEvent(kEventKeyUp, KeyCodeFromVirtualKey(static_cast<int>(message.wParam)), KeyModifiers());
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
  return !(context_.IsEmbedded() && rightButton && message.window == context_.MainWindow());
}

int TEventTranslator::KeyModifiers() {
  platform::WindowSystem& ws = windowing();
  int modifiers = 0;
  if (ws.IsKeyDown(platform::vk::Shift)) modifiers |= kModShift;
  if (ws.IsKeyDown(platform::vk::Control)) modifiers |= kModCtrl;
  return modifiers;
}

void TEventTranslator::TranslateKeyDown(const platform::Message& message, TEvent& event) {
  const int virtualKey = static_cast<int>(message.wParam);
  const int modifiers =
      KeyModifiers() | ((message.lParam & platform::key_bits::Extended) ? static_cast<int>(kModExtended) : 0);
  // Insert counts only as Shift+Insert (paste); alone or with Ctrl it is nothing.
  if (virtualKey == platform::vk::Insert && (modifiers & (kModShift | kModCtrl)) != kModShift) return;
  event = ShellEvent(kEventKeyDown, KeyCodeFromVirtualKey(virtualKey), modifiers);
}

void TEventTranslator::TranslateSysKeyDown(const platform::Message& message, TEvent& event) {
  const int virtualKey = static_cast<int>(message.wParam);
  if (virtualKey == platform::vk::Enter) {
    if (!context_.ToggleFullScreen()) return;  // the host page owns the screen
    event = ShellEvent(kEventFullScreenToggle, context_.IsDisplayFullScreen() ? 1 : 0);
    return;
  }
  if (virtualKey == platform::vk::F1) {
    if (TRenderer::Exists()) TRenderer::GetInstance()->ToggleStatistics();
    return;
  }
  const int modifiers = KeyModifiers() | kModAlt |
                        ((message.lParam & platform::key_bits::Extended) ? static_cast<int>(kModExtended) : 0);
  event = ShellEvent(kEventKeyDown, virtualKey, modifiers);
}

void TEventTranslator::TranslateChar(const platform::Message& message, TEvent& event) {
  const uint32_t unit = static_cast<uint32_t>(message.wParam);
  if (!context_.IsUtf8Mode()) {
    event = ShellEvent(kEventChar, static_cast<int32_t>(unit & 0xFF), KeyModifiers());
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
    event = ShellEvent(kEventUnicodeChar, codePoint, KeyModifiers());
    return;
  }
  event = ShellEvent(kEventUnicodeChar, static_cast<int32_t>(unit), KeyModifiers());
}

void TEventTranslator::TranslateMouse(const platform::Message& message, TEvent& event) {
  platform::WindowSystem& ws = windowing();
  const uint32_t keyState = static_cast<uint32_t>(message.wParam);
  int modifiers = 0;
  if (keyState & platform::mouse_flag::Shift) modifiers |= kModShift;
  if (keyState & platform::mouse_flag::Control) modifiers |= kModCtrl;

  const WindowHandle mainWindow = context_.MainWindow();
  auto pressFocusAndCapture = [&] {
    if (context_.HasExternalParent()) ws.SetFocus(mainWindow);
    ws.SetCapture(mainWindow);
  };
  auto withPosition = [&](int32_t type, int32_t data, int32_t mods) {
    event = ShellEvent(type, data, mods);
    const TPointerPosition at = context_.PointerPosition();
    event.x = at.x;
    event.y = at.y;
  };

  switch (message.message) {
    case msg::MouseMove:
      withPosition(kEventMouseMove, 0, 0);
      if (!hoverArmed_) hoverArmed_ = ws.TrackMouse(mainWindow, platform::track::Hover);
      if (!leaveArmed_) leaveArmed_ = ws.TrackMouse(mainWindow, platform::track::Leave);
      return;
    case msg::CaptureChanged:
      if (static_cast<WindowHandle>(message.lParam) == mainWindow) return;
      withPosition(kEventMouseLeave, 0, 0);
      return;
    case msg::MouseHover:
      hoverArmed_ = ws.TrackMouse(mainWindow, platform::track::Hover);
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

bool TEventTranslator::FilterClick(uint32_t message) {
  if (context_.IsInputBlocked()) return true;
  if (!clickPending_ || context_.IsMovieShowing()) return false;
  // The click that brought the window to the front is not meant for the game.
  const bool soon = context_.Now() - clickTime_ < kClickFilterMs;
  const bool release = message == msg::LButtonUp || message == msg::RButtonUp || message == msg::MButtonUp;
  if (release) clickPending_ = false;
  return soon;
}
