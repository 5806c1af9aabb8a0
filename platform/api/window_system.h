// The window and message layer: windows kept with their styles as data, one message queue
// with a fixed retrieval order, sent messages, key translation, capture, mouse tracking,
// timers, focus and activation, clipboard, cursors, titles and message boxes.
//
// Reached like every platform interface (see platform/api/os.h): `platform::windowing()`
// answers the implementation installed in `platform::Service<WindowSystem>`.
// Implementations: platform/sdl (a real window) and platform/headless (in memory, driven
// by tests).
//
// The queue's retrieval order, which the event pump relies on:
//   1. posted messages, oldest first (PostMessage, characters made by TranslateMessage,
//      mouse-leave and hover notices);
//   2. input (keys, characters typed, mouse), oldest first; consecutive pointer moves
//      are merged into the latest;
//   3. the quit message of PostQuitMessage;
//   4. a paint message for a window that needs painting (until it is validated);
//   5. a timer message for the earliest timer that is due.
// Sent messages (SendMessage, and the notices the layer sends itself: size, placement,
// application activation, close, cursor, mouse activation, capture change, focus,
// destroy) go straight to the window procedure and never appear in the queue.
//
// Threads: everything runs on the main thread, except the calls marked "any thread",
// which the pointer thread may make.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/api/service.h"
#include "platform/api/window_messages.h"
#include "platform/api/window_styles.h"

namespace platform {

using WindowHandle = uintptr_t;  // 0: no window
using CursorHandle = uintptr_t;  // 0: no cursor (the system draws none)

// The system's arrow pointer.
constexpr CursorHandle kArrowCursor = 1;

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;  // exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  bool operator==(const Rect&) const = default;
};

// Answers a message sent or dispatched to a window.
using WindowProc = std::function<intptr_t(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam)>;

struct Message {
  WindowHandle window = 0;  // 0 for messages to the thread (the quit message)
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;  // layer clock in ms when it was queued
  Point pt;           // pointer position in screen pixels when it was queued
};

struct WindowClass {
  std::string name;
  WindowProc proc;
  int iconResource = 0;
  CursorHandle cursor = kArrowCursor;
  // A wide window receives characters as UTF-16 units (a pair for characters beyond
  // the basic plane); another receives one Latin-1 byte per character ('?' when a
  // character has none).
  bool wide = false;
};

struct WindowDesc {
  std::string className;
  std::string title;  // UTF-8
  int x = 0;          // relative to the parent's client area for a child window
  int y = 0;
  int width = 0;
  int height = 0;
  uint32_t style = 0;    // style:: bits
  uint32_t exStyle = 0;  // ex_style:: bits
  WindowHandle parent = 0;
};

enum class PeekFilter {
  Any,       // the next message in retrieval order
  QuitOnly,  // only a quit message; everything else stays queued
};

enum class TextEncoding { Utf8, Latin1 };

enum class Metric { ScreenWidth, ScreenHeight, FrameWidth, FrameHeight, CaptionHeight };

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Classes and windows ------------------------------------------------------------
  // False when a class of that name exists already or the class has no procedure.
  virtual bool RegisterWindowClass(const WindowClass& windowClass) = 0;
  // 0 when the class is unknown, a child's parent is not a window, or the system
  // refuses the window.
  virtual WindowHandle CreateWindow(const WindowDesc& desc) = 0;
  // Destroys the window and its children, each after sending it the destroy message.
  virtual bool DestroyWindow(WindowHandle window) = 0;
  virtual bool IsWindow(WindowHandle window) = 0;  // any thread
  virtual WindowHandle FindWindowByClass(const std::string& className) = 0;
  virtual WindowHandle GetParent(WindowHandle window) = 0;
  // The previous parent, or 0 on failure. A parent of 0 makes the window top-level.
  virtual WindowHandle SetParent(WindowHandle window, WindowHandle parent) = 0;
  // The top-level window that contains `window` (the window itself when top-level).
  virtual WindowHandle GetRootAncestor(WindowHandle window) = 0;

  // One pointer-sized value kept for the window's owner.
  virtual uintptr_t GetUserData(WindowHandle window) = 0;
  virtual void SetUserData(WindowHandle window, uintptr_t value) = 0;
  virtual uint32_t GetStyle(WindowHandle window) = 0;
  virtual void SetStyle(WindowHandle window, uint32_t value) = 0;
  virtual uint32_t GetExStyle(WindowHandle window) = 0;
  virtual void SetExStyle(WindowHandle window, uint32_t value) = 0;

  // Placement: the window rectangle in screen pixels; the client rectangle from (0, 0).
  // This layer draws no frame, so the client area is the whole window.
  virtual bool GetWindowRect(WindowHandle window, Rect& out) = 0;  // any thread
  virtual bool GetClientRect(WindowHandle window, Rect& out) = 0;  // any thread
  virtual Point ClientToScreen(WindowHandle window, Point client) = 0;  // any thread
  virtual bool MoveWindow(WindowHandle window, int x, int y, int width, int height) = 0;
  // `insertAfter` is a z_order:: value or a window; flags are swp:: bits.
  virtual bool SetWindowPos(WindowHandle window, uintptr_t insertAfter, int x, int y, int width, int height,
                            uint32_t flags) = 0;
  // A show:: command; answers whether the window was visible before.
  virtual bool ShowWindow(WindowHandle window, int command) = 0;
  virtual bool IsVisible(WindowHandle window) = 0;
  virtual bool IsMinimised(WindowHandle window) = 0;  // any thread
  virtual bool SetWindowTitle(WindowHandle window, const std::string& text, TextEncoding encoding) = 0;
  virtual std::string GetWindowTitle(WindowHandle window) = 0;  // UTF-8

  // Activation and focus -------------------------------------------------------------
  // The application is active while one of its own windows is the foreground window;
  // each change is sent to its top-level windows as ActivateApp (1 active, 0 not).
  virtual WindowHandle GetForegroundWindow() = 0;
  virtual bool SetForegroundWindow(WindowHandle window) = 0;
  virtual bool BringWindowToTop(WindowHandle window) = 0;
  // The first top-level window in the Z order (any application's).
  virtual WindowHandle GetTopWindow() = 0;
  virtual WindowHandle SetActiveWindow(WindowHandle window) = 0;
  virtual WindowHandle GetActiveWindow() = 0;
  // Keyboard messages go to the focus window (else the active window). Answers the
  // previous focus window; sends KillFocus and SetFocus.
  virtual WindowHandle SetFocus(WindowHandle window) = 0;
  virtual WindowHandle GetFocus() = 0;

  // Messages -------------------------------------------------------------------------
  // Takes the next message in retrieval order (see the header comment). False when none.
  virtual bool PeekMessage(Message& out, PeekFilter filter) = 0;
  // For a key press, posts the characters it types (Char, or SysChar with Alt held):
  // Backspace 8, Tab 9, Enter 13 and Escape 27 always, Ctrl with a letter its control
  // character, and printable characters where the back end has no text input of its
  // own. True when anything was posted.
  virtual bool TranslateMessage(const Message& message) = 0;
  // Hands a retrieved message to its window's procedure; 0 for thread messages.
  virtual intptr_t DispatchMessage(const Message& message) = 0;
  // Window 0 posts to the thread. False when the window does not exist.
  virtual bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  virtual void PostQuitMessage(int exitCode) = 0;
  // Calls the window's procedure now and answers its result (0 when no such window).
  virtual intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  // The default handling: Close destroys the window, Paint validates it, SetCursor over
  // the client area shows the class cursor, NcHitTest answers the client area,
  // MouseActivate activates; anything else answers 0.
  virtual intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
  // Paint state: an invalid, visible window receives Paint until it is validated.
  virtual void InvalidateWindow(WindowHandle window) = 0;
  virtual void ValidateWindow(WindowHandle window) = 0;
  // Whether a key (vk::) was down as of the last message taken from the queue.
  virtual bool IsKeyDown(int virtualKey) = 0;

  // Timers: a Timer message (first parameter the id) at most once per period while
  // nothing else waits. Setting an existing id restarts it.
  virtual bool SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) = 0;
  virtual bool KillTimer(WindowHandle window, uintptr_t id) = 0;

  // Mouse -----------------------------------------------------------------------------
  // While captured, every mouse message goes to the capturing window. A change of
  // capture sends CaptureChanged (second parameter the new capturing window, or 0) to
  // the window losing it.
  virtual WindowHandle SetCapture(WindowHandle window) = 0;
  virtual bool ReleaseCapture() = 0;
  virtual WindowHandle GetCapture() = 0;
  // track:: flags. Leave: post MouseLeave once the pointer leaves the window (at once
  // when it is outside). Hover: post MouseHover once the pointer rested hoverMs inside
  // a small square. Each notice disarms its tracking.
  virtual bool TrackMouse(WindowHandle window, uint32_t flags, uint32_t hoverMs = kDefaultHoverMs) = 0;
  virtual Point GetCursorPos() = 0;  // screen pixels; any thread

  // Cursors: SetCursor shows one now (0 hides the system pointer); a window class's
  // cursor is what the default handling of SetCursor shows.
  virtual CursorHandle SetCursor(CursorHandle cursor) = 0;
  virtual CursorHandle GetCursor() = 0;
  virtual void SetClassCursor(WindowHandle window, CursorHandle cursor) = 0;
  // A 32-bit cursor image, 0xAARRGGBB pixels, rows top down. 0 on failure.
  virtual CursorHandle CreateColorCursor(const uint32_t* pixels, int width, int height, int hotX, int hotY) = 0;
  virtual void DestroyCursor(CursorHandle cursor) = 0;

  // Clipboard: plain text is bytes; Unicode text is UTF-16. Every call fails (false) when
  // the clipboard cannot be opened.
  virtual bool SetClipboardText(const std::string& bytes) = 0;
  virtual bool ClipboardHasText() = 0;
  virtual bool ClipboardHasUnicode() = 0;
  virtual bool GetClipboardText(std::string& out) = 0;
  virtual bool GetClipboardUnicode(std::u16string& out) = 0;

  // Message box: texts in UTF-8, type a message_box:: combination; answers the button.
  virtual int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                         uint32_t type) = 0;

  // Screen ------------------------------------------------------------------------------
  virtual int GetMetric(Metric metric) = 0;
  virtual Rect GetWorkArea() = 0;
};

// The installed implementation; aborts when none is installed (a start-up bug).
inline WindowSystem& windowing() { return Service<WindowSystem>::Require(); }

}  // namespace platform
