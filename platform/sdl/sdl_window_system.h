// The window layer on SDL2: real top-level windows, SDL's events translated into the
// layer's messages, and the layer's requests (show, raise, title, capture, cursor) carried
// out through SDL. Only the main thread calls SDL; the calls the layer allows from other
// threads (pointer position, window rectangles) answer from its own memory.
//
// Hosted child windows do not exist here: no handle of another program names a window.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/sdl/window_fit.h"
#include "platform/winsys/window_system_core.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class SdlWindowSystem : public WindowSystemCore {
 public:
  // Starts SDL's video; check Ok() before installing it.
  SdlWindowSystem();
  ~SdlWindowSystem() override;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  // The SDL window behind a handle (null for none), for the display that presents into it.
  SDL_Window* NativeWindow(WindowHandle window) const;
  // Full screen: the SDL window covers the desktop whatever size the layer gives the
  // window, and shows its picture scaled (ScaledPresentation). The layer keeps its own
  // placement (the display mode's size) and pointer positions are mapped back to it. A
  // window that the player or the window manager gives another size is shown the same way,
  // and back from full screen it has that size again, maximised again if it was.
  // Main thread only.
  void SetFullScreen(WindowHandle window, bool fullScreen);
  bool IsFullScreen(WindowHandle window) const { return fullScreen_.count(window) != 0; }
  // The client position under a position in the SDL window's pixels.
  Point ClientPointOf(WindowHandle window, Point native);

  bool SetClipboardText(const std::string& bytes) override;
  bool ClipboardHasText() override;
  bool ClipboardHasUnicode() override;
  bool GetClipboardText(std::string& out) override;
  bool GetClipboardUnicode(std::u16string& out) override;
  int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t type) override;
  int GetMetric(Metric metric) override;
  Rect GetWorkArea() override;

 protected:
  void PumpEvents() override;
  // SDL's text input types the printable characters in the user's own layout.
  KeyText TranslatedKeyText() override { return KeyText::ControlOnly; }
  bool BackendCreateWindow(WindowHandle window, const WindowDesc& desc, const Rect& rect) override;
  void BackendDestroyWindow(WindowHandle window) override;
  void BackendShowWindow(WindowHandle window, bool visible) override;
  void BackendMinimise(WindowHandle window) override;
  void BackendRestore(WindowHandle window) override;
  void BackendRaise(WindowHandle window) override;
  void BackendPlace(WindowHandle window, const Rect& rect) override;
  void BackendSetTitle(WindowHandle window, const std::string& utf8) override;
  void BackendCapture(bool captured) override;
  void BackendShowCursor(CursorHandle cursor) override;
  bool BackendCreateCursor(CursorHandle cursor, const uint32_t* pixels, int width, int height, int hotX,
                           int hotY) override;
  void BackendDestroyCursor(CursorHandle cursor) override;

 private:
  void Translate(const SDL_Event& event);
  void TranslateWindowEvent(const SDL_Event& event);
  WindowHandle HandleOf(uint32_t windowId) const;
  // Whether the pointer at a client position lies over the window (it may be outside
  // while the mouse is captured).
  WindowHandle UnderPointer(WindowHandle window, Point client);
  // Whether a position in the SDL window's pixels lies on the bars beside the scaled
  // picture (and the mouse is not captured); entering and leaving them is handled here.
  bool PointerOnBars(WindowHandle window, Point native);
  // A window shown, moved or resized under a resting mouse (a first start, a switch to or
  // from full screen) hears of no motion: the pointer is placed where the mouse now lies
  // over the window.
  void FollowRestingPointer(WindowHandle window);
  bool HeadlessDriver() const;
  bool Maximised(WindowHandle window) const;
  // Where the SDL window's inside lies outside full screen: at the layer's place, of the
  // size the player gave it for the layer's present size (the picture's), else the layer's.
  Rect WindowedRect(WindowHandle window, const Rect& layer) const;
  // A new size the window was given reaches past the desktop's work area: the window is
  // fitted to the work area (window_fit.h); `layer` is the layer's window (the picture's size).
  // `again`: the look a moment after a fit was asked (see fitCheck_), which asks once more.
  void KeepOnWorkArea(WindowHandle window, const Rect& layer, bool again = false);

  bool ok_ = false;
  std::string error_;
  std::map<WindowHandle, SDL_Window*> sdlWindows_;
  std::map<CursorHandle, SDL_Cursor*> sdlCursors_;
  std::set<WindowHandle> fullScreen_;  // windows that cover the desktop
  std::set<WindowHandle> framedBeforeFullScreen_;  // a window manager framed them
  std::set<WindowHandle> maximisedBeforeFullScreen_;
  // The inside size the player gave a window (by its border, or a manager's resize), and the
  // layer's size (the picture's) it was given for: another picture size goes by its own.
  struct ChosenSize {
    int width = 0, height = 0;
    int layerWidth = 0, layerHeight = 0;
  };
  std::map<WindowHandle, ChosenSize> chosenSize_;
  // The fit last asked of the window manager: one that does not take it is not asked again.
  std::map<WindowHandle, FitAsked> fitAsked_;
  // A moment after a fit is asked the window is looked at again, a few times while it still
  // does not fit: a manager still following the player's hand on the window's corner keeps the
  // hand's size, and no word of the hand letting go comes after.
  struct FitCheck {
    uint32_t dueMs = 0;
    Rect layer;
    int checksLeft = 0;
  };
  std::map<WindowHandle, FitCheck> fitCheck_;
  SDL_Cursor* arrow_ = nullptr;
  // The first press soon after the window gained the focus is the click that activated it.
  bool activationClickPending_ = false;
  bool pointerOnBars_ = false;  // the system's arrow shows on the bars
  std::set<WindowHandle> placedSincePump_;  // shown, moved or resized in this batch of events
  uint32_t focusGainedAt_ = 0;
};

}  // namespace platform
