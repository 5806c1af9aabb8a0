// TDllGameState: a game-state handler that a plug-in module provides. Load() opens the
// module, finds its "CreateHandler" and "DestroyHandler" exports and asks for the handler;
// every slot then forwards to that handler. Without one, the changes are not taken, the
// queries answer false and values pass unfiltered.
#pragma once

#include "core/base/str.h"
#include "core/script/game_state_handler.h"

class TDllGameState : public TGameStateHandler {
 public:
  TDllGameState() = default;
  // Hands the handler back to the module (DestroyHandler), then unloads the module.
  ~TDllGameState() override;
  TDllGameState(const TDllGameState&) = delete;
  TDllGameState& operator=(const TDllGameState&) = delete;

  // Resolves the logical name, loads the module and creates its handler. True only when
  // every step worked and the module gave a handler; a failure logs one line and keeps
  // what was found so far (the destructor releases it).
  bool Load(const str& path);

  bool OnStateChange(const char* key, const char* value) override;
  const char* FilterValue(const char* key, const char* value) override;
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QuerySuspendGame() override;

 private:
  void* module_ = nullptr;
  TCreateHandlerFunction create_ = nullptr;
  TDestroyHandlerFunction destroy_ = nullptr;
  TGameStateHandler* handler_ = nullptr;
};
