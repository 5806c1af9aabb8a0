// What the game-state store needs of the running application: it exists only while the
// application does, registers its script functions in the window manager's script state,
// and mutes through the sound manager's master volume. The engine the runner builds installs
// a host with the application object and removes it after the store has gone; tests install
// a double.
#pragma once

#include "core/lua/lua.h"
#include "platform/api/service.h"

class TGameStateHost {
 public:
  virtual ~TGameStateHost() = default;
  // The window manager's script state, or null when there is none.
  virtual lua_State* GetScriptState() = 0;
  virtual float GetMasterVolume() = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

// The installed host (platform::Service<TGameStateHost>); null while no application object
// exists.
inline TGameStateHost* GetGameStateHost() { return platform::Service<TGameStateHost>::Get(); }
