#include "platform/sdl/sdl_window_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/api/text_units.h"
#include "platform/sdl/frame_shape.h"
#include "platform/sdl/full_screen_state.h"
#include "platform/sdl/mouse_over_window.h"
#include "platform/sdl/scaled_presentation.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/sdl/window_fit.h"
#include "platform/sdl/window_place_now.h"

namespace platform {

namespace {

// How soon after gaining the focus a press still counts as the click that activated the
// window (the system reports the focus just before the press that caused it).
constexpr uint32_t kActivationClickMs = 100;

std::optional<MouseButton> ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_X1: return MouseButton::X1;
    case SDL_BUTTON_X2: return MouseButton::X2;
    default: return std::nullopt;
  }
}

int FirstButtonAnswer(uint32_t type) {
  const uint32_t buttons = type & message_box::ButtonsMask;
  return (buttons == message_box::YesNo || buttons == message_box::YesNoCancel) ? message_box::AnswerYes
                                                                               : message_box::AnswerOk;
}

// Why no display could be had: none is named, or the ones named could not be reached.
std::string NoDisplayReason() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    named += named.empty() ? "" : ", ";
    named += std::string(variable) + "=" + value;
  }
  if (named.empty()) return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return "the display it was given cannot be opened (" + named + ")";
}

// How long a window manager may take to put a frame on a window or take it off.
constexpr uint32_t kFrameChangeMs = 500;
// How long after asking for a fit the window is looked at once more (see fitCheck_).
constexpr uint32_t kFitCheckMs = 400;
constexpr int kFitChecks = 8;

bool HasFrame(SDL_Window* sdl) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(sdl, &top, &left, &bottom, &right) != 0) return false;
  return top > 0 || left > 0 || bottom > 0 || right > 0;
}

// SDL places a window by its inside, taking off the frame the window manager last reported.
// Placed before the manager has reported the frame it just put on or took off, the window
// lands off by the old frame (the full-screen window would sit a title bar too high).
void WaitForFrame(SDL_Window* sdl, bool framed) {
  const uint32_t start = SDL_GetTicks();
  while (HasFrame(sdl) != framed && SDL_GetTicks() - start < kFrameChangeMs) {
    SDL_PumpEvents();
    SDL_Delay(5);
  }
}

// The size first: SDL moves a window of a fixed size again when it sizes it, to where it
// last saw the window, so the place asked for must come last.
void PlaceInside(SDL_Window* sdl, int x, int y, int width, int height) {
  SDL_SetWindowSize(sdl, std::max(1, width), std::max(1, height));
  SDL_SetWindowPosition(sdl, x, y);
}

}  // namespace

SdlWindowSystem::SdlWindowSystem() {
  // The program decides about interrupts itself; a click that focuses the window must
  // still arrive, so the engine's own click filter can judge it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  // Without a display SDL falls back to a driver that draws nowhere, and the program would
  // run unseen with nobody able to close it. Only a caller that asked for such a driver by
  // name (SDL_VIDEODRIVER, as the tests do) gets one.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (HeadlessDriver() && (asked == nullptr || *asked == '\0')) {
    error_ = NoDisplayReason();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(0) == 0) SDL_Quit();
    return;
  }
  ok_ = true;
  arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  SDL_StartTextInput();
}

SdlWindowSystem::~SdlWindowSystem() {
  if (!ok_) return;
  for (auto& [handle, window] : sdlWindows_) SDL_DestroyWindow(window);
  for (auto& [handle, cursor] : sdlCursors_) SDL_FreeCursor(cursor);
  if (arrow_) SDL_FreeCursor(arrow_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last user of SDL also lets go of what SDL itself set up (its message bus link).
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

bool SdlWindowSystem::HeadlessDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

SDL_Window* SdlWindowSystem::NativeWindow(WindowHandle window) const {
  auto it = sdlWindows_.find(window);
  return it == sdlWindows_.end() ? nullptr : it->second;
}

WindowHandle SdlWindowSystem::HandleOf(uint32_t windowId) const {
  SDL_Window* sdl = SDL_GetWindowFromID(windowId);
  for (const auto& [handle, window] : sdlWindows_) {
    if (window == sdl) return handle;
  }
  return 0;
}

// Windows ---------------------------------------------------------------------------------

bool SdlWindowSystem::BackendCreateWindow(WindowHandle window, const WindowDesc& desc, const Rect& rect) {
  if (!ok_ || desc.parent) return false;  // no child windows inside other programs here
  const std::string title = IsValidUtf8(desc.title) ? desc.title : Latin1ToUtf8(desc.title);
  // Hidden at first: a window manager reads the frame wishes when the window shows. The player
  // may resize or maximise it: the picture is scaled into whatever size it gets.
  SDL_Window* sdl = SDL_CreateWindow(title.c_str(), rect.left, rect.top, std::max(1, rect.Width()),
                                     std::max(1, rect.Height()), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!sdl) {
    error_ = SDL_GetError();
    std::fprintf(stderr, "SDL could not create a window: %s\n", error_.c_str());
    return false;
  }
  AskToKeepFrameShape(sdl, rect.Width(), rect.Height());
  if (desc.style & style::Visible) SDL_ShowWindow(sdl);
  sdlWindows_[window] = sdl;
  return true;
}

void SdlWindowSystem::BackendDestroyWindow(WindowHandle window) {
  auto it = sdlWindows_.find(window);
  if (it == sdlWindows_.end()) return;
  SDL_DestroyWindow(it->second);
  sdlWindows_.erase(it);
  fullScreen_.erase(window);
  framedBeforeFullScreen_.erase(window);
  maximisedBeforeFullScreen_.erase(window);
  chosenSize_.erase(window);
  fitAsked_.erase(window);
  fitCheck_.erase(window);
  placedSincePump_.erase(window);
}

void SdlWindowSystem::BackendShowWindow(WindowHandle window, bool visible) {
  if (SDL_Window* sdl = NativeWindow(window)) visible ? SDL_ShowWindow(sdl) : SDL_HideWindow(sdl);
}

void SdlWindowSystem::BackendMinimise(WindowHandle window) {
  if (SDL_Window* sdl = NativeWindow(window)) SDL_MinimizeWindow(sdl);
}

void SdlWindowSystem::BackendRestore(WindowHandle window) {
  if (SDL_Window* sdl = NativeWindow(window)) SDL_RestoreWindow(sdl);
}

void SdlWindowSystem::BackendRaise(WindowHandle window) {
  if (SDL_Window* sdl = NativeWindow(window)) SDL_RaiseWindow(sdl);
}

void SdlWindowSystem::BackendPlace(WindowHandle window, const Rect& rect) {
  SDL_Window* sdl = NativeWindow(window);
  // A full-screen window keeps covering the desktop, and a maximised one stays where its
  // window manager holds it; leaving full screen places it.
  if (!sdl || IsFullScreen(window) || Maximised(window)) return;
  const Rect inside = WindowedRect(window, rect);
  PlaceInside(sdl, inside.left, inside.top, inside.Width(), inside.Height());
}

bool SdlWindowSystem::Maximised(WindowHandle window) const {
  SDL_Window* sdl = NativeWindow(window);
  return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MAXIMIZED) != 0;
}

Rect SdlWindowSystem::WindowedRect(WindowHandle window, const Rect& layer) const {
  const auto chosen = chosenSize_.find(window);
  if (chosen == chosenSize_.end() || chosen->second.layerWidth != layer.Width() ||
      chosen->second.layerHeight != layer.Height())
    return layer;
  return {layer.left, layer.top, layer.left + chosen->second.width, layer.top + chosen->second.height};
}

void SdlWindowSystem::KeepOnWorkArea(WindowHandle window, const Rect& layer, bool again) {
  SDL_Window* sdl = NativeWindow(window);
  if (!sdl) return;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(sdl), 0), &usable) != 0) return;
  int width = 0, height = 0, x = 0, y = 0;
  SDL_GetWindowSize(sdl, &width, &height);
  SDL_GetWindowPosition(sdl, &x, &y);
  const Point at = WindowPlaceNow(sdl).value_or(Point{x, y});
  FrameExtents frame;
  if (SDL_GetWindowBordersSize(sdl, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
  const Rect inside{at.x, at.y, at.x + width, at.y + height};
  const Rect fitted = FitWindowInWorkArea(inside, frame, {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h},
                                          layer.Width(), layer.Height());
  if (fitted == inside) {
    fitAsked_.erase(window);
    fitCheck_.erase(window);
    return;
  }
  const auto asked = fitAsked_.find(window);
  if (!again && !AskForFit(asked == fitAsked_.end() ? nullptr : &asked->second, inside, fitted)) return;
  fitAsked_[window] = {fitted, inside};
  if (!again) fitCheck_[window] = {SDL_GetTicks() + kFitCheckMs, layer, kFitChecks};
  SDL_SetWindowSize(sdl, fitted.Width(), fitted.Height());
  if (fitted.left != inside.left || fitted.top != inside.top) SDL_SetWindowPosition(sdl, fitted.left, fitted.top);
}

void SdlWindowSystem::BackendSetTitle(WindowHandle window, const std::string& utf8) {
  if (SDL_Window* sdl = NativeWindow(window)) SDL_SetWindowTitle(sdl, utf8.c_str());
}

void SdlWindowSystem::BackendCapture(bool captured) {
  // Not every video driver can capture; the layer's own capture still routes the messages.
  SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
}

void SdlWindowSystem::SetFullScreen(WindowHandle window, bool fullScreen) {
  SDL_Window* sdl = NativeWindow(window);
  if (!sdl || IsFullScreen(window) == fullScreen) return;
  if (!fullScreen) {
    fullScreen_.erase(window);
    // Out of the manager's full-screen state first: it gives the window back the place it
    // had when the state came, the desktop's, and the place the player chose follows.
    AskWindowManagerForFullScreen(sdl, false);
    SDL_SetWindowBordered(sdl, SDL_TRUE);
    // Only a window that had a frame before gets one back: without a window manager none comes.
    if (framedBeforeFullScreen_.erase(window) != 0) WaitForFrame(sdl, true);
    Rect placed;
    if (GetWindowRect(window, placed)) {
      BackendPlace(window, placed);
      AskToKeepFrameShape(sdl, placed.Width(), placed.Height());
    }
    // Its window manager keeps the size and place it had before, to restore it to.
    if (maximisedBeforeFullScreen_.erase(window) != 0) SDL_MaximizeWindow(sdl);
    return;
  }
  // A frameless window over the whole desktop, placed by hand: a full-screen request is
  // only a wish to the window manager, and without one (a virtual server) nothing grants it.
  // A manager present is asked for its full-screen state as well, or its panels stay above.
  const int display = std::max(SDL_GetWindowDisplayIndex(sdl), 0);
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
    std::fprintf(stderr, "SDL knows no desktop to cover: %s\n", SDL_GetError());
    return;
  }
  fullScreen_.insert(window);
  // A maximised window stays where its manager keeps it: it is restored before it is placed,
  // and maximised again back from full screen.
  if (Maximised(window)) {
    maximisedBeforeFullScreen_.insert(window);
    SDL_RestoreWindow(sdl);
  }
  AskToKeepFrameShape(sdl, 0, 0);
  if (HasFrame(sdl)) framedBeforeFullScreen_.insert(window);
  SDL_SetWindowBordered(sdl, SDL_FALSE);
  WaitForFrame(sdl, false);
  PlaceInside(sdl, bounds.x, bounds.y, bounds.w, bounds.h);
  AskWindowManagerForFullScreen(sdl, true);
  SDL_RaiseWindow(sdl);
}

Point SdlWindowSystem::ClientPointOf(WindowHandle window, Point native) {
  SDL_Window* sdl = NativeWindow(window);
  Rect client;
  if (!sdl || !GetClientRect(window, client)) return native;
  // The size SDL's window surface has, which the picture is scaled to.
  int width = 0, height = 0;
  SDL_GetWindowSize(sdl, &width, &height);
  if (width == client.Width() && height == client.Height()) return native;
  return ScaledPresentation(client.Width(), client.Height(), width, height).WindowToFrame(native);
}

// The bars beside a scaled picture belong to no window of the layer: there the pointer has
// left the window, and the system's arrow shows where the game draws no pointer. A drag
// (the mouse captured) goes on over them, held at the picture's edge.
bool SdlWindowSystem::PointerOnBars(WindowHandle window, Point native) {
  SDL_Window* sdl = NativeWindow(window);
  Rect client;
  bool onBars = false;
  if (sdl && GetCapture() == 0 && GetClientRect(window, client)) {
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    const ScaledPresentation presentation(client.Width(), client.Height(), width, height);
    onBars = !presentation.Unscaled() && !presentation.Placed().Contains(native);
  }
  if (onBars && !pointerOnBars_) {
    pointerOnBars_ = true;
    DeliverPointerLeft(window);
    SDL_SetCursor(arrow_);
    SDL_ShowCursor(SDL_ENABLE);
  } else if (!onBars && pointerOnBars_) {
    pointerOnBars_ = false;
    BackendShowCursor(GetCursor());
  }
  return onBars;
}

// Without this a window placed under a resting mouse (a first start, a switch to or from
// full screen) would draw the pointer where SDL last heard of the mouse, in the window's
// pixels as the window lay then (a title bar away), or nowhere, until the mouse moved.
void SdlWindowSystem::FollowRestingPointer(WindowHandle window) {
  SDL_Window* sdl = NativeWindow(window);
  if (!sdl || GetCapture() != 0) return;
  const std::optional<Point> native = MouseOverWindowNow(sdl);
  if (!native || PointerOnBars(window, *native)) return;
  const Point client = ClientPointOf(window, *native);
  const Point screen = ClientToScreen(window, client);
  if (!(GetCursorPos() == screen)) DeliverMouseMove(UnderPointer(window, client), screen);
}

// Cursors -----------------------------------------------------------------------------------

void SdlWindowSystem::BackendShowCursor(CursorHandle cursor) {
  if (cursor == 0) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_Cursor* sdl = cursor == kArrowCursor ? arrow_ : nullptr;
  if (auto it = sdlCursors_.find(cursor); it != sdlCursors_.end()) sdl = it->second;
  if (sdl) SDL_SetCursor(sdl);
  SDL_ShowCursor(SDL_ENABLE);
}

bool SdlWindowSystem::BackendCreateCursor(CursorHandle cursor, const uint32_t* pixels, int width, int height,
                                          int hotX, int hotY) {
  std::vector<uint32_t> copy(pixels, pixels + static_cast<size_t>(width) * height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  SDL_Cursor* sdl = SDL_CreateColorCursor(surface, hotX, hotY);
  SDL_FreeSurface(surface);
  if (!sdl) return false;
  sdlCursors_[cursor] = sdl;
  return true;
}

void SdlWindowSystem::BackendDestroyCursor(CursorHandle cursor) {
  auto it = sdlCursors_.find(cursor);
  if (it == sdlCursors_.end()) return;
  SDL_FreeCursor(it->second);
  sdlCursors_.erase(it);
}

// Events -------------------------------------------------------------------------------------

void SdlWindowSystem::PumpEvents() {
  if (!ok_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
  // After the whole batch: a motion reported with the window's old place may come in the
  // same batch as the window's new place.
  std::set<WindowHandle> placed;
  placed.swap(placedSincePump_);
  for (WindowHandle window : placed) FollowRestingPointer(window);
  const uint32_t now = SDL_GetTicks();
  for (auto check = fitCheck_.begin(); check != fitCheck_.end();) {
    if (static_cast<int32_t>(now - check->second.dueMs) < 0) {
      ++check;
      continue;
    }
    const WindowHandle window = check->first;
    FitCheck next = check->second;
    check = fitCheck_.erase(check);
    if (Maximised(window) || IsFullScreen(window)) continue;
    KeepOnWorkArea(window, next.layer, true);
    // Still asked for (it did not fit): looked at again a moment later, a few times at most.
    if (fitAsked_.count(window) != 0 && --next.checksLeft > 0) {
      next.dueMs = now + kFitCheckMs;
      fitCheck_[window] = next;
    }
  }
}

WindowHandle SdlWindowSystem::UnderPointer(WindowHandle window, Point client) {
  Rect r;
  if (!GetClientRect(window, r)) return 0;
  return r.Contains(client) ? window : 0;
}

void SdlWindowSystem::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: TranslateWindowEvent(event); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const MappedKey key = MapSdlKey(event.key.keysym.scancode, event.key.keysym.sym);
      if (key.virtualKey == 0) break;
      activationClickPending_ = false;
      DeliverKey(event.type == SDL_KEYDOWN, key.virtualKey, event.key.keysym.scancode & 0xFF, key.extended);
      break;
    }
    case SDL_TEXTINPUT: DeliverText(DecodeUtf8(event.text.text)); break;
    case SDL_MOUSEMOTION: {
      const WindowHandle window = HandleOf(event.motion.windowID);
      if (!window || PointerOnBars(window, Point{event.motion.x, event.motion.y})) break;
      const Point client = ClientPointOf(window, Point{event.motion.x, event.motion.y});
      DeliverMouseMove(UnderPointer(window, client), ClientToScreen(window, client));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const WindowHandle window = HandleOf(event.button.windowID);
      const auto button = ButtonOf(event.button.button);
      if (!window || !button) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // Nothing of the picture lies under the bars: a button there reaches no window of the
      // layer, unless a drag holds the mouse.
      if (PointerOnBars(window, Point{event.button.x, event.button.y})) break;
      const bool activating = down && activationClickPending_ && Now() - focusGainedAt_ <= kActivationClickMs;
      if (down) activationClickPending_ = false;
      const Point client = ClientPointOf(window, Point{event.button.x, event.button.y});
      const Point screen = ClientToScreen(window, client);
      // The pointer may not have moved since the picture was last rescaled (entering full
      // screen under a resting pointer): the press is where the pointer is now.
      if (!(GetCursorPos() == screen)) DeliverMouseMove(UnderPointer(window, client), screen);
      DeliverMouseButton(UnderPointer(window, client), screen, *button, down, activating);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const WindowHandle window = HandleOf(event.wheel.windowID);
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (!window || notches == 0) break;
      DeliverWheel(window, GetCursorPos(), notches * kWheelDelta);
      break;
    }
    default: break;  // the quit event too: closing goes window by window
  }
}

void SdlWindowSystem::TranslateWindowEvent(const SDL_Event& event) {
  const WindowHandle window = HandleOf(event.window.windowID);
  if (!window) return;
  Rect r;
  GetWindowRect(window, r);
  // In full screen the SDL window's place is the desktop's, not the layer's.
  const bool placement = event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
  if (placement || event.window.event == SDL_WINDOWEVENT_SHOWN) placedSincePump_.insert(window);
  if (placement && IsFullScreen(window)) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED: InvalidateWindow(window); break;
    case SDL_WINDOWEVENT_MOVED: {
      // A maximised window keeps the place it is restored to: full screen and back returns there.
      if (Maximised(window)) break;
      // The place the window stands at now: a report may come late, after the window was
      // placed again (back from full screen the frame is first put on where the frameless
      // window lay, at the screen's corner, and the place asked for follows), and no later
      // report need come for the place it stands at.
      const Point at = WindowPlaceNow(NativeWindow(window)).value_or(Point{event.window.data1, event.window.data2});
      ReportPlacement(window, {at.x, at.y, at.x + r.Width(), at.y + r.Height()});
      break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Whatever size the window manager gives the window (a tiling manager, a maximise),
      // the layer's window keeps the picture's size: the picture is shown scaled into it
      // and the pointer mapped back (ClientPointOf), as in full screen. A size given outside
      // a maximise is the player's: the window comes back from full screen at that size.
      // The size SDL knows now: a report may come late, after the window was sized again.
      if (!Maximised(window)) {
        int width = 0, height = 0;
        SDL_GetWindowSize(NativeWindow(window), &width, &height);
        // Back from full screen the window has the size it had before: only a new one is fitted.
        const auto chosen = chosenSize_.find(window);
        if (chosen == chosenSize_.end() || chosen->second.width != width || chosen->second.height != height)
          KeepOnWorkArea(window, r);
        SDL_GetWindowSize(NativeWindow(window), &width, &height);
        chosenSize_[window] = {width, height, r.Width(), r.Height()};
      }
      InvalidateWindow(window);
      break;
    case SDL_WINDOWEVENT_MINIMIZED: ReportMinimised(window); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: ReportRestored(window, false); break;
    case SDL_WINDOWEVENT_LEAVE: DeliverPointerLeft(window); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      activationClickPending_ = true;
      focusGainedAt_ = Now();
      ReportFocus(window, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST: ReportFocus(window, false); break;
    case SDL_WINDOWEVENT_CLOSE: ReportCloseRequest(window); break;
    default: break;
  }
}

// Clipboard: SDL's holds UTF-8 text only. Plain text that is not UTF-8 is taken as Latin-1,
// and plain text read back is Latin-1 again.

bool SdlWindowSystem::SetClipboardText(const std::string& bytes) {
  if (!ok_) return false;
  const std::string text = IsValidUtf8(bytes) ? bytes : Latin1ToUtf8(bytes);
  return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlWindowSystem::ClipboardHasText() { return ok_ && SDL_HasClipboardText() == SDL_TRUE; }

bool SdlWindowSystem::ClipboardHasUnicode() { return ClipboardHasText(); }

bool SdlWindowSystem::GetClipboardText(std::string& out) {
  std::u16string unicode;
  if (!GetClipboardUnicode(unicode)) return false;
  out = Utf8ToLatin1(Utf16ToUtf8(unicode));
  return true;
}

bool SdlWindowSystem::GetClipboardUnicode(std::u16string& out) {
  if (!ClipboardHasText()) return false;
  char* text = SDL_GetClipboardText();
  if (!text) return false;
  out = Utf8ToUtf16(text);
  SDL_free(text);
  return true;
}

int SdlWindowSystem::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                uint32_t type) {
  std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
  // Without a screen nobody could answer; take the first button as a user would.
  if (!ok_ || HeadlessDriver()) return FirstButtonAnswer(type);

  std::vector<SDL_MessageBoxButtonData> buttons;
  const auto add = [&](int answer, const char* label) {
    buttons.push_back({0, answer, label});
  };
  switch (type & message_box::ButtonsMask) {
    case message_box::OkCancel:
      add(message_box::AnswerOk, "OK");
      add(message_box::AnswerCancel, "Cancel");
      break;
    case message_box::YesNo:
      add(message_box::AnswerYes, "Yes");
      add(message_box::AnswerNo, "No");
      break;
    case message_box::YesNoCancel:
      add(message_box::AnswerYes, "Yes");
      add(message_box::AnswerNo, "No");
      add(message_box::AnswerCancel, "Cancel");
      break;
    default: add(message_box::AnswerOk, "OK"); break;
  }
  buttons.front().flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
  buttons.back().flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;

  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  switch (type & message_box::IconMask) {
    case message_box::IconError: flags = SDL_MESSAGEBOX_ERROR; break;
    case message_box::IconWarning: flags = SDL_MESSAGEBOX_WARNING; break;
    default: break;
  }
  const std::string utf8Text = IsValidUtf8(text) ? text : Latin1ToUtf8(text);
  const std::string utf8Caption = IsValidUtf8(caption) ? caption : Latin1ToUtf8(caption);
  const SDL_MessageBoxData data{flags,
                                NativeWindow(owner),
                                utf8Caption.c_str(),
                                utf8Text.c_str(),
                                static_cast<int>(buttons.size()),
                                buttons.data(),
                                nullptr};
  int answer = 0;
  if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0) {
    std::fprintf(stderr, "message box could not be shown (%s); taking its first button\n", SDL_GetError());
    return FirstButtonAnswer(type);
  }
  return answer;
}

// Screen ---------------------------------------------------------------------------------------

int SdlWindowSystem::GetMetric(Metric metric) {
  SDL_DisplayMode mode{};
  const bool known = ok_ && SDL_GetDesktopDisplayMode(0, &mode) == 0;
  switch (metric) {
    case Metric::ScreenWidth: return known ? mode.w : 0;
    case Metric::ScreenHeight: return known ? mode.h : 0;
    default: return 0;  // windows here have no frame or caption of the layer's own
  }
}

Rect SdlWindowSystem::GetWorkArea() {
  SDL_Rect r{};
  if (!ok_ || SDL_GetDisplayUsableBounds(0, &r) != 0) {
    return {0, 0, GetMetric(Metric::ScreenWidth), GetMetric(Metric::ScreenHeight)};
  }
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}

}  // namespace platform
