// The window layer in memory, for tests: input is injected as a user would make it,
// window state is changed as the system would change it, host windows of another program
// can be made and record what they receive, and faults can be forced.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/winsys/window_system_core.h"

namespace platform {

class HeadlessWindowSystem : public WindowSystemCore {
 public:
  struct ForeignMessage {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
  };
  struct MessageBoxCall {
    WindowHandle owner;
    std::string text;
    std::string caption;
    uint32_t type;
  };

  // Keyboard, as typed. Generic modifier keys (vk::Shift, vk::Control, vk::Alt) are held
  // with KeyDown and let go with KeyUp.
  void KeyDown(int virtualKey, bool extended = false);
  void KeyUp(int virtualKey, bool extended = false);
  void PressKey(int virtualKey, bool extended = false);  // down, then up
  // Text from an input method: characters without key presses.
  void TypeText(const std::string& utf8);

  // Mouse. Positions are screen pixels; the window under the pointer is found by Z order.
  void MoveMouseTo(Point screen);
  void MoveMouse(WindowHandle window, int clientX, int clientY);
  void MouseButton(platform::MouseButton button, bool down);
  void Click(platform::MouseButton button);
  void Wheel(int delta);
  // The pointer leaves every window (`window` 0) or the given one.
  void PointerLeaves(WindowHandle window = 0);
  // An input message queued exactly as given (an extra button naming neither button, a
  // key with chosen bits): for cases no user action here makes.
  void InjectInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    DeliverRawInput(window, message, wParam, lParam);
  }

  // What the system or the user does to windows.
  void MinimiseBySystem(WindowHandle window);
  void RestoreBySystem(WindowHandle window);
  void ActivateBySystem(WindowHandle window);  // the user switches to this window
  void ActivateOtherApplication();             // the user switches to another program
  void RequestClose(WindowHandle window);      // the window's close button
  void Expose(WindowHandle window);
  void MoveBySystem(WindowHandle window, const Rect& screenRect);

  // A window of another program (a host page); it records everything it receives.
  WindowHandle CreateHostWindow(const Rect& screenRect);
  const std::vector<ForeignMessage>& ForeignMessages() const { return foreignMessages_; }
  void ClearForeignMessages() { foreignMessages_.clear(); }

  // Faults.
  void FailWindowCreations(int count) { failCreations_ = count; }
  void SetClipboardFailing(bool failing) { clipboardFailing_ = failing; }

  // Clipboard contents as another program would leave them (nullopt: format absent).
  void SetClipboardContents(std::optional<std::string> text, std::optional<std::u16string> unicode);
  const std::optional<std::string>& ClipboardTextSlot() const { return clipText_; }

  // Message boxes are recorded and answered at once: by the configured answer, or by the
  // first button of the box when none is configured (0).
  void SetMessageBoxAnswer(int answer) { messageBoxAnswer_ = answer; }
  const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }

  void SetScreenSize(int width, int height);
  void SetWorkArea(const Rect& area) { workArea_ = area; }

  // Observations of what a real back end would have done.
  bool MouseCaptured() const { return captured_; }
  CursorHandle ShownCursor() const { return shownCursor_; }
  int RaiseCount(WindowHandle window) const;

  bool SetClipboardText(const std::string& bytes) override;
  bool ClipboardHasText() override;
  bool ClipboardHasUnicode() override;
  bool GetClipboardText(std::string& out) override;
  bool GetClipboardUnicode(std::u16string& out) override;
  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t type) override;
  int GetMetric(Metric metric) override;
  Rect GetWorkArea() override { return workArea_; }

 protected:
  bool BackendCreateWindow(WindowHandle, const WindowDesc&, const Rect&) override;
  void BackendRaise(WindowHandle window) override { raises_.push_back(window); }
  void BackendCapture(bool captured) override { captured_ = captured; }
  void BackendShowCursor(CursorHandle cursor) override { shownCursor_ = cursor; }

 private:
  void MouseAt(Point screen, std::optional<platform::MouseButton> button, bool down);

  std::vector<ForeignMessage> foreignMessages_;
  int failCreations_ = 0;
  bool clipboardFailing_ = false;
  std::optional<std::string> clipText_;
  std::optional<std::u16string> clipUnicode_;
  int messageBoxAnswer_ = 0;
  std::vector<MessageBoxCall> messageBoxes_;
  int screenWidth_ = 1024;
  int screenHeight_ = 768;
  Rect workArea_{0, 0, 1024, 768};
  bool captured_ = false;
  CursorHandle shownCursor_ = kArrowCursor;
  std::vector<WindowHandle> raises_;
};

}  // namespace platform
