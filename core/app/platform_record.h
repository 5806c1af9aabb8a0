#pragma once
// TPlatformRecord: the system half of the application object. The application runner
// creates one (main window, event pump, clipboard, application clock, folders, version
// strings) and hands it to TPlatform, which owns it from then on. It keeps system services
// only: the engine's objects above this layer are built and deleted by the runner.
//
// Every operation has a harmless default, so a record that is built only in part (or the
// one a test uses) still gives a working application object.

#include <cstdint>
#include <memory>

#include "core/base/str.h"

struct TEvent;
class TTexture;

class TPlatformRecord {
 public:
  virtual ~TPlatformRecord() = default;

  // Application clock in milliseconds (pausable, wrapping).
  virtual uint32_t Timer();
  virtual void Sleep(int milliseconds);

  // Folders for "user:", "common:" and "desktop:", empty when not available.
  virtual str UserFolder() { return str(); }
  virtual str CommonFolder() { return str(); }
  virtual str DesktopFolder() { return str(); }

  // The version resource: file version "%d.%d.%d.%d", product name, internal name.
  virtual str FileVersion() { return "0.0.0.0"; }
  virtual str ProductName() { return str(); }
  virtual str InternalName() { return str(); }

  // Settings that reach the system half: "vsync" (the display's wait for vertical sync)
  // and "viewportscale" (the view scale). Called for every setting written while the
  // application object exists; the record ignores the keys it does not know.
  virtual void OnSetting(const str& key, const str& value) { (void)key, (void)value; }
  // The view scale, and whether the game is drawn scaled (embedded in a host window).
  virtual float GetViewScale(bool* embedded) const {
    if (embedded) *embedded = false;
    return 1.0f;
  }

  // Main window.
  virtual bool CreateMainWindow() { return false; }
  // The main window's handle in the window system (platform/api/window_system.h), 0 while
  // there is none.
  virtual uintptr_t MainWindow() const { return 0; }
  virtual void SetWindowTitle(const str& utf8Title) { (void)utf8Title; }
  virtual bool IsForeground() { return false; }
  virtual bool SetFullScreen(bool on) { return (void)on, false; }
  virtual bool IsFullScreen() { return false; }
  // Whether a window of the game's size fits inside the desktop (see TShellDisplay).
  virtual bool WindowFitsDesktop() { return true; }
  // Sets the display mode (the engine has made the root screen before the first call).
  virtual void SetDisplay(int width, int height, bool fullScreen) { (void)width, (void)height, (void)fullScreen; }
  // The pointer was shown or hidden (TPlatform::ShowMouse): the window's cursor requests and
  // pointer pictures follow it.
  virtual void OnPointerShown(bool shown) { (void)shown; }
  virtual void SetCursorTexture(const std::shared_ptr<TTexture>& texture, int hotX, int hotY, int flag) {
    (void)texture, (void)hotX, (void)hotY, (void)flag;
  }
  // Fills the next input event; the default answers the idle event.
  virtual void GetEvent(TEvent& event);
  virtual void PostQuit(int exitCode) { (void)exitCode; }
  virtual void OpenBrowser(const str& url) { (void)url; }
  virtual bool SetClipboardText(const str& text) { return (void)text, false; }
  virtual str GetClipboardText() { return str(); }
};
