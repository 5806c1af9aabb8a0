// What the game-state store needs of the running application: it exists only while the
// application does, registers its script functions in the window manager's script state,
// and mutes through the sound manager's master volume. The application object installs a
// host when it is built and removes it when it shuts down; tests install a double.
#pragma once

#include "core/lua/lua.h"

class TGameStateHost {
 public:
  virtual ~TGameStateHost() = default;
  // The window manager's script state, or null when there is none.
  virtual lua_State* GetScriptState() = 0;
  virtual float GetMasterVolume() = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

// The installed host; null while no application object exists.
TGameStateHost* GetGameStateHost();
// Installs the host (not owned; null removes it) and answers the previous one.
TGameStateHost* SetGameStateHost(TGameStateHost* host);
