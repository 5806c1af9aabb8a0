#include "platform/headless/headless_windows.h"

#include <algorithm>
#include <cstdio>

#include "platform/api/text_units.h"
#include "platform/api/virtual_keys.h"

namespace platform {

namespace {

// A scan code that is plausible for the key; only its presence in the message matters.
int ScanCodeOf(int virtualKey) { return virtualKey & 0x7F; }

}  // namespace

void HeadlessWindowSystem::KeyDown(int virtualKey, bool extended) {
  DeliverKey(true, virtualKey, ScanCodeOf(virtualKey), extended);
}

void HeadlessWindowSystem::KeyUp(int virtualKey, bool extended) {
  DeliverKey(false, virtualKey, ScanCodeOf(virtualKey), extended);
}

void HeadlessWindowSystem::PressKey(int virtualKey, bool extended) {
  KeyDown(virtualKey, extended);
  KeyUp(virtualKey, extended);
}

void HeadlessWindowSystem::TypeText(const std::string& utf8) { DeliverText(DecodeUtf8(utf8)); }

void HeadlessWindowSystem::MouseAt(Point screen, std::optional<platform::MouseButton> button, bool down) {
  const WindowHandle under = WindowAt(screen);
  if (button) {
    DeliverMouseButton(under, screen, *button, down, false);
  } else {
    DeliverMouseMove(under, screen);
  }
}

void HeadlessWindowSystem::MoveMouseTo(Point screen) { MouseAt(screen, std::nullopt, false); }

void HeadlessWindowSystem::MoveMouse(WindowHandle window, int clientX, int clientY) {
  MoveMouseTo(ClientToScreen(window, {clientX, clientY}));
}

void HeadlessWindowSystem::MouseButton(platform::MouseButton button, bool down) {
  MouseAt(GetCursorPos(), button, down);
}

void HeadlessWindowSystem::Click(platform::MouseButton button) {
  MouseButton(button, true);
  MouseButton(button, false);
}

void HeadlessWindowSystem::Wheel(int delta) {
  const Point at = GetCursorPos();
  DeliverWheel(WindowAt(at), at, delta);
}

void HeadlessWindowSystem::PointerLeaves(WindowHandle window) { DeliverPointerLeft(window); }

void HeadlessWindowSystem::MinimiseBySystem(WindowHandle window) { ReportMinimised(window); }

void HeadlessWindowSystem::RestoreBySystem(WindowHandle window) { ReportRestored(window, true); }

void HeadlessWindowSystem::ActivateBySystem(WindowHandle window) { ReportFocus(window, true); }

void HeadlessWindowSystem::ActivateOtherApplication() {
  const WindowHandle foreground = GetForegroundWindow();
  if (foreground) ReportFocus(foreground, false);
}

void HeadlessWindowSystem::RequestClose(WindowHandle window) { ReportCloseRequest(window); }

void HeadlessWindowSystem::Expose(WindowHandle window) { InvalidateWindow(window); }

void HeadlessWindowSystem::MoveBySystem(WindowHandle window, const Rect& screenRect) {
  ReportPlacement(window, screenRect);
}

WindowHandle HeadlessWindowSystem::CreateHostWindow(const Rect& screenRect) {
  return CreateForeignWindow(screenRect, [this](WindowHandle window, uint32_t message, uintptr_t wParam,
                                                intptr_t lParam) -> intptr_t {
    foreignMessages_.push_back({window, message, wParam, lParam});
    return 1;
  });
}

void HeadlessWindowSystem::SetClipboardContents(std::optional<std::string> text,
                                                std::optional<std::u16string> unicode) {
  clipText_ = std::move(text);
  clipUnicode_ = std::move(unicode);
}

void HeadlessWindowSystem::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

int HeadlessWindowSystem::RaiseCount(WindowHandle window) const {
  return static_cast<int>(std::count(raises_.begin(), raises_.end(), window));
}

bool HeadlessWindowSystem::SetClipboardText(const std::string& bytes) {
  if (clipboardFailing_) return false;
  // Plain text replaces everything on the clipboard; no Unicode form is made from it.
  clipText_ = bytes;
  clipUnicode_.reset();
  return true;
}

bool HeadlessWindowSystem::ClipboardHasText() { return !clipboardFailing_ && clipText_.has_value(); }

bool HeadlessWindowSystem::ClipboardHasUnicode() { return !clipboardFailing_ && clipUnicode_.has_value(); }

bool HeadlessWindowSystem::GetClipboardText(std::string& out) {
  if (clipboardFailing_ || !clipText_) return false;
  out = *clipText_;
  return true;
}

bool HeadlessWindowSystem::GetClipboardUnicode(std::u16string& out) {
  if (clipboardFailing_ || !clipUnicode_) return false;
  out = *clipUnicode_;
  return true;
}

int HeadlessWindowSystem::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                     uint32_t type) {
  messageBoxes_.push_back({owner, text, caption, type});
  std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
  if (messageBoxAnswer_) return messageBoxAnswer_;
  const uint32_t buttons = type & message_box::ButtonsMask;
  return (buttons == message_box::YesNo || buttons == message_box::YesNoCancel) ? message_box::AnswerYes
                                                                               : message_box::AnswerOk;
}

int HeadlessWindowSystem::GetMetric(Metric metric) {
  switch (metric) {
    case Metric::ScreenWidth: return screenWidth_;
    case Metric::ScreenHeight: return screenHeight_;
    default: return 0;  // no frame or caption is drawn around windows here
  }
}

bool HeadlessWindowSystem::BackendCreateWindow(WindowHandle, const WindowDesc&, const Rect&) {
  if (failCreations_ > 0) {
    --failCreations_;
    return false;
  }
  return true;
}

}  // namespace platform
