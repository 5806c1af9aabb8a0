// TGameState: the process-wide store of small facts (command line, level, score, pause,
// mute) that the engine, the game, scripts and outside parties exchange as text by text key.
// Every change is offered to the handler chain, every read passes through the handlers'
// value filters. There is at most one store; it exists only while the application does.
// Main thread only.
#pragma once

#include <cstddef>
#include <map>

#include "core/base/str.h"
#include "core/lua/lua.h"
#include "core/script/game_state_handler.h"

class TGameState {
 public:
  // The store, created on the first call once the application exists (a game-state host is
  // installed); null before that, and then nothing is created.
  static TGameState* GetGameState();
  // Deletes the store, if any, and every handler in the chain (also when no store was
  // ever made). The application calls this when it shuts down.
  static void Shutdown();
  // Appends to the process-wide handler chain, which the store owns. Handlers may be added
  // before the store exists.
  static void AddHandler(TGameStateHandler* handler);
  static size_t GetHandlerCount();
  // Defines the script functions "GetState", "_SetState", "QueryMuteGame",
  // "QueryRestartMode" and "QueryJumpToMenu" in a script state. They reach whatever store
  // exists when they are called. The constructor does this for the host's script state; a
  // window manager whose script state is made after the store calls it for that state.
  static void RegisterScriptFunctions(lua_State* L);

  // An empty store; registers the script functions "GetState", "_SetState",
  // "QueryMuteGame", "QueryRestartMode" and "QueryJumpToMenu" in the host's script state.
  TGameState();
  // Deletes every handler, empties the chain and the map, clears the single-store pointer.
  virtual ~TGameState();
  TGameState(const TGameState&) = delete;
  TGameState& operator=(const TGameState&) = delete;

  // The stored value (an absent key is stored empty), passed through every handler's filter.
  str GetState(const str& key);
  // Stores the value and offers the change to the handlers. A key beginning "++" counts
  // the rest of the key up by one instead. "mute" mutes and restores the master volume
  // when no handler takes the change.
  void SetState(const str& key, const str& value);
  void SetStateInt(const str& key, int value);

  // True when any handler answers true.
  bool QueryRestartMode();
  bool QueryJumpToMenu();
  bool QuerySuspendGame();
  // True when any handler answers true, else whether "mute" holds a non-zero number.
  bool QueryMuteGame();

 private:
  void ApplyMute(const str& previous, const str& current);

  std::map<str, str> values_;
  float savedVolume_ = 0.0f;
};
