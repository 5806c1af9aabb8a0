#pragma once
// TMainWindow: the program's main window: its class and its making (a top-level window of
// its own, or a child inside a host window), its title, the clipboard it owns, whether it
// is in front, and its end. Its messages go to the procedure its owner gives; the owner is
// kept in the window's slot, so the class (which outlives any one owner) never holds one.

#include <cstdint>

#include "core/base/str.h"
#include "platform/api/window_system.h"

class TMainWindow {
 public:
  // The window as made, before the display sizes it.
  static constexpr int kInitialWidth = 480;
  static constexpr int kInitialHeight = 360;

  struct Options {
    str className;
    // UTF-8 mode: characters arrive as UTF-16 units.
    bool wide = false;
    // A host window to live in, 0 for a top-level window.
    platform::WindowHandle externalParent = 0;
    // The window test mode: the window is sized for it and shown at once.
    bool axTest = false;
    platform::WindowProc proc;
    uintptr_t owner = 0;
  };

  TMainWindow() = default;
  ~TMainWindow() { Destroy(0); }
  TMainWindow(const TMainWindow&) = delete;
  TMainWindow& operator=(const TMainWindow&) = delete;

  // Registers the class and makes the window. A host window that no longer exists ends the
  // program with code -1; false when the window could not be made.
  bool Create(const Options& options);
  // Clears the window's slot and destroys it, unless it is `keep` (a window that is its own
  // host stays for the host).
  void Destroy(platform::WindowHandle keep);

  platform::WindowHandle Handle() const { return window_; }
  // The main window's parent: the host window, or 0.
  platform::WindowHandle Host() const { return host_; }

  void SetTitle(const str& utf8Title, bool utf8Mode);
  // The window is the foreground window, or (`orAnAncestor`) one of its ancestors is.
  bool IsForeground(bool orAnAncestor) const;
  // The text's bytes as plain text (also in UTF-8 mode).
  bool SetClipboardText(const str& text);
  // Plain text; in UTF-8 mode Unicode text, when there is some, converted to UTF-8. Empty on
  // any failure.
  str GetClipboardText(bool utf8Mode);

 private:
  platform::WindowHandle window_ = 0;
  platform::WindowHandle host_ = 0;
};
