#pragma once
// What the profile needs of the running engine: the display, the sound manager's volumes,
// the window manager's modal stack and its script state, and the browser. The program uses
// TPlatformProfileHost; tests give their own.

#include "core/base/str.h"

struct lua_State;
class TSoundManagerInterface;
class TWindowManager;

class TProfileHost {
 public:
  virtual ~TProfileHost() = default;
  virtual void SetDisplay(int width, int height, bool fullScreen) = 0;
  virtual bool IsFullScreen() = 0;
  // False when the display cannot switch.
  virtual bool SetFullScreen(bool on) = 0;
  // Whether a window of the game's size fits inside the desktop.
  virtual bool WindowFitsDesktop() = 0;
  // Null without sound: volumes are then only stored.
  virtual TSoundManagerInterface* GetSoundManager() = 0;
  // Null when there is no window system; the script functions are then not registered.
  virtual TWindowManager* GetWindowManager() = 0;
  virtual lua_State* GetScriptState() = 0;
  virtual void OpenBrowser(const str& url) = 0;
};

// The host backed by the application object.
class TPlatformProfileHost : public TProfileHost {
 public:
  void SetDisplay(int width, int height, bool fullScreen) override;
  bool IsFullScreen() override;
  bool SetFullScreen(bool on) override;
  bool WindowFitsDesktop() override;
  TSoundManagerInterface* GetSoundManager() override;
  TWindowManager* GetWindowManager() override;
  lua_State* GetScriptState() override;
  void OpenBrowser(const str& url) override;
};
