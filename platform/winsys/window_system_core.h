// The part of the window layer both back ends share: windows, the message queue and its
// retrieval order, sent notices, key translation, capture, mouse tracking, timers, focus,
// activation and minimise state, all kept in memory.
//
// A back end derives from it. It reports what the user did through the Deliver* and
// Report* calls (from its own event loop, on the main thread, typically in PumpEvents),
// and makes the layer's decisions visible through the Backend* hooks (a real window
// shown, raised, titled; the mouse captured; a cursor shown). The layer never calls a
// hook while it holds its own lock, and hooks never run on another thread.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "platform/winsys/key_characters.h"
#include "platform/api/window_system.h"

namespace platform {

enum class MouseButton { Left, Right, Middle, X1, X2 };

class WindowSystemCore : public WindowSystem {
 public:
  WindowSystemCore();
  ~WindowSystemCore() override;
  WindowSystemCore(const WindowSystemCore&) = delete;
  WindowSystemCore& operator=(const WindowSystemCore&) = delete;

  bool RegisterWindowClass(const WindowClass& windowClass) override;
  WindowHandle CreateWindow(const WindowDesc& desc) override;
  bool DestroyWindow(WindowHandle window) override;
  bool IsWindow(WindowHandle window) override;
  WindowHandle FindWindowByClass(const std::string& className) override;
  WindowHandle GetParent(WindowHandle window) override;
  WindowHandle SetParent(WindowHandle window, WindowHandle parent) override;
  WindowHandle GetRootAncestor(WindowHandle window) override;
  uintptr_t GetUserData(WindowHandle window) override;
  void SetUserData(WindowHandle window, uintptr_t value) override;
  uint32_t GetStyle(WindowHandle window) override;
  void SetStyle(WindowHandle window, uint32_t value) override;
  uint32_t GetExStyle(WindowHandle window) override;
  void SetExStyle(WindowHandle window, uint32_t value) override;
  bool GetWindowRect(WindowHandle window, Rect& out) override;
  bool GetClientRect(WindowHandle window, Rect& out) override;
  Point ClientToScreen(WindowHandle window, Point client) override;
  bool MoveWindow(WindowHandle window, int x, int y, int width, int height) override;
  bool SetWindowPos(WindowHandle window, uintptr_t insertAfter, int x, int y, int width, int height,
                    uint32_t flags) override;
  bool ShowWindow(WindowHandle window, int command) override;
  bool IsVisible(WindowHandle window) override;
  bool IsMinimised(WindowHandle window) override;
  bool SetWindowTitle(WindowHandle window, const std::string& text, TextEncoding encoding) override;
  std::string GetWindowTitle(WindowHandle window) override;

  WindowHandle GetForegroundWindow() override;
  bool SetForegroundWindow(WindowHandle window) override;
  bool BringWindowToTop(WindowHandle window) override;
  WindowHandle GetTopWindow() override;
  WindowHandle SetActiveWindow(WindowHandle window) override;
  WindowHandle GetActiveWindow() override;
  WindowHandle SetFocus(WindowHandle window) override;
  WindowHandle GetFocus() override;

  bool PeekMessage(Message& out, PeekFilter filter) override;
  bool TranslateMessage(const Message& message) override;
  intptr_t DispatchMessage(const Message& message) override;
  bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void PostQuitMessage(int exitCode) override;
  intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void InvalidateWindow(WindowHandle window) override;
  void ValidateWindow(WindowHandle window) override;
  bool IsKeyDown(int virtualKey) override;

  bool SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) override;
  bool KillTimer(WindowHandle window, uintptr_t id) override;

  WindowHandle SetCapture(WindowHandle window) override;
  bool ReleaseCapture() override;
  WindowHandle GetCapture() override;
  bool TrackMouse(WindowHandle window, uint32_t flags, uint32_t hoverMs = kDefaultHoverMs) override;
  Point GetCursorPos() override;

  CursorHandle SetCursor(CursorHandle cursor) override;
  CursorHandle GetCursor() override;
  void SetClassCursor(WindowHandle window, CursorHandle cursor) override;
  CursorHandle CreateColorCursor(const uint32_t* pixels, int width, int height, int hotX, int hotY) override;
  void DestroyCursor(CursorHandle cursor) override;

 protected:
  // The layer's clock in ms (the installed Os's monotonic clock, wrapping at 2^32).
  uint32_t Now();

  // What the user did, as the back end saw it. Screen positions are in screen pixels.
  // `under` is the window the pointer is over (0 for none of ours).
  void DeliverKey(bool down, int virtualKey, int scanCode, bool extended);
  void DeliverText(const std::u32string& text);
  void DeliverMouseMove(WindowHandle under, Point screen);
  // `activatingClick`: the back end knows this press activated the window (even when the
  // activation itself was already reported).
  void DeliverMouseButton(WindowHandle under, Point screen, MouseButton button, bool down, bool activatingClick);
  void DeliverWheel(WindowHandle under, Point screen, int delta);
  void DeliverPointerLeft(WindowHandle window);
  // An input message exactly as given, for input no user action here makes.
  void DeliverRawInput(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  // What happened to a window outside the program's own requests.
  void ReportMinimised(WindowHandle window);
  void ReportRestored(WindowHandle window, bool activates);
  void ReportFocus(WindowHandle window, bool gained);
  void ReportPlacement(WindowHandle window, const Rect& screenRect);
  void ReportCloseRequest(WindowHandle window);

  // A window of another program (a host page's window) with a procedure that receives
  // whatever is sent or posted to it, at once.
  WindowHandle CreateForeignWindow(const Rect& screenRect, WindowProc proc);
  // The deepest visible window under a screen point, in Z order; 0 when none.
  WindowHandle WindowAt(Point screen);
  // The top-level window of `window` when it belongs to this program; else 0.
  WindowHandle OwnRoot(WindowHandle window);
  bool IsPhysicalKeyDown(int virtualKey);

  // Hooks --------------------------------------------------------------------------
  // Before every retrieval: translate the back end's pending events.
  virtual void PumpEvents() {}
  // Which characters TranslateMessage makes by itself.
  virtual KeyText TranslatedKeyText() { return KeyText::All; }
  // False refuses the window.
  virtual bool BackendCreateWindow(WindowHandle, const WindowDesc&, const Rect&) { return true; }
  virtual void BackendDestroyWindow(WindowHandle) {}
  virtual void BackendShowWindow(WindowHandle, bool /*visible*/) {}
  virtual void BackendMinimise(WindowHandle) {}
  virtual void BackendRestore(WindowHandle) {}
  virtual void BackendRaise(WindowHandle) {}
  virtual void BackendPlace(WindowHandle, const Rect&) {}
  virtual void BackendSetTitle(WindowHandle, const std::string& /*utf8*/) {}
  virtual void BackendCapture(bool /*captured*/) {}
  virtual void BackendShowCursor(CursorHandle) {}
  virtual bool BackendCreateCursor(CursorHandle, const uint32_t*, int, int, int, int) { return true; }
  virtual void BackendDestroyCursor(CursorHandle) {}

 private:
  struct Window {
    WindowHandle handle = 0;
    WindowHandle parent = 0;
    std::string className;
    WindowProc proc;
    bool wide = false;
    bool foreign = false;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    Rect rect;         // screen pixels
    Rect restoreRect;  // where a minimised window goes back to
    uintptr_t userData = 0;
    std::string title;
    bool visible = false;
    bool minimised = false;
    bool invalid = false;
    bool destroying = false;
    uint32_t tracking = 0;  // track:: Hover | Leave
    uint32_t hoverMs = kDefaultHoverMs;
    uint32_t hoverStart = 0;
    Point hoverAnchor;
  };
  struct TimerEntry {
    WindowHandle window;
    uintptr_t id;
    uint32_t periodMs;
    uint32_t due;
  };

  Window* Find(WindowHandle window);
  bool IsOwn(WindowHandle window);
  std::vector<WindowHandle> ChildrenOf(WindowHandle window);
  Point ClientOrigin(const Window& w) const;
  Message MakeMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  void PostOwn(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  void QueueInput(const Message& message);
  void TakeInput(const Message& message);
  void GenerateHover();
  bool NextTimer(Message& out);
  WindowHandle KeyboardTarget();
  WindowHandle MouseTarget(WindowHandle under);
  uintptr_t MouseFlags();
  void PointerMoved(WindowHandle under, Point screen);
  void PostLeave(WindowHandle window);
  void ChangeForeground(WindowHandle window, bool requested);
  void Raise(WindowHandle topLevel);
  void Minimise(WindowHandle window, bool requested);
  void Restore(WindowHandle window, bool requested, bool activate);
  void SetRect(Window& w, const Rect& rect);
  void PlaceLocked(Window& w, const Rect& rect);
  void SendPlacement(WindowHandle window, uint32_t swpFlags, bool sizeChanged);
  void DestroyOne(WindowHandle window);

  // Guards windows_ and the rectangles and minimise flags inside it against readers on
  // other threads; the main thread reads without it and locks only to change them.
  mutable std::mutex geometryMutex_;
  std::map<WindowHandle, Window> windows_;
  std::map<std::string, WindowClass> classes_;
  std::vector<WindowHandle> zOrder_;  // top-level windows, front first
  std::deque<Message> posted_;
  std::deque<Message> input_;
  std::vector<TimerEntry> timers_;
  bool quitPending_ = false;
  int quitCode_ = 0;
  WindowHandle foreground_ = 0;
  WindowHandle active_ = 0;
  WindowHandle focus_ = 0;
  WindowHandle capture_ = 0;
  WindowHandle pointerWindow_ = 0;
  std::atomic<uint64_t> cursorPos_{0};
  // Bit 0x80: down; bit 0x01: toggled (Caps Lock). The queue state moves as messages are
  // taken; the physical state as the back end delivers them.
  std::array<uint8_t, 256> queueKeys_{};
  std::array<uint8_t, 256> physicalKeys_{};
  std::map<CursorHandle, bool> cursors_;
  CursorHandle currentCursor_ = kArrowCursor;
  uintptr_t nextHandle_ = 0x100;
  static constexpr int kMaxSendDepth = 64;
  int sendDepth_ = 0;
};

}  // namespace platform
