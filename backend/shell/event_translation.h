#pragma once
// TEventTranslator: turns one message of the main window's queue into one engine event:
// keys and characters (with the Shift+Insert rule, Alt+Enter and Alt+F1, UTF-16 pairs in
// UTF-8 mode), pointer moves, hover and leave with the tracking they re-arm, buttons with
// focus and capture, the wheel, and the click filter that drops the click which brought the
// window to the front. The event pump asks it for every message it takes from the queue.
//
// What it needs to know of the program around it comes through Context, which the platform
// record implements.

#include <cstdint>

#include "core/app/event.h"
#include "core/render/shell_display.h"
#include "platform/api/window_system.h"

// An event of the given type, data and modifier keys.
TEvent ShellEvent(int32_t type, int32_t data = 0, int32_t modifiers = 0);

class TEventTranslator {
 public:
  // A press within this time after a click activated the window is that click.
  static constexpr uint32_t kClickFilterMs = 400;

  class Context {
   public:
    virtual ~Context() = default;
    virtual platform::WindowHandle MainWindow() = 0;
    // A host window given on the command line ("-wnd=") is the main window's parent.
    virtual bool HasExternalParent() = 0;
    virtual bool IsEmbedded() = 0;
    virtual bool IsUtf8Mode() = 0;
    virtual uint32_t Now() = 0;
    // Where the pointer is, in the game's pixels.
    virtual TPointerPosition PointerPosition() = 0;
    virtual bool IsInputBlocked() = 0;
    virtual bool IsMovieShowing() = 0;
    // Alt+Enter: switches between full screen and a window; false when the mode keeps the
    // screen as it is (an embedded program without a hosting page).
    virtual bool ToggleFullScreen() = 0;
    // The state the full-screen toggle event reports.
    virtual bool IsDisplayFullScreen() = 0;
  };

  explicit TEventTranslator(Context& context) : context_(context) {}

  // Fills the event for the message (the empty event when it means nothing) and answers
  // whether the message is dispatched to the window afterwards.
  bool Translate(const platform::Message& message, TEvent& event);

  // The window procedure's notices: a click activated the window at `now`; the pointer left
  // the window (hover and leave tracking must be armed again).
  void OnClickActivated(uint32_t now);
  void OnPointerLeft();

 private:
  void TranslateKeyDown(const platform::Message& message, TEvent& event);
  void TranslateSysKeyDown(const platform::Message& message, TEvent& event);
  void TranslateChar(const platform::Message& message, TEvent& event);
  void TranslateMouse(const platform::Message& message, TEvent& event);
  // True when the press, release or wheel message is dropped.
  bool FilterClick(uint32_t message);
  static int KeyModifiers();

  Context& context_;
  bool clickPending_ = false;
  uint32_t clickTime_ = 0;
  bool hoverArmed_ = false;
  bool leaveArmed_ = false;
  char16_t highSurrogate_ = 0;
};
