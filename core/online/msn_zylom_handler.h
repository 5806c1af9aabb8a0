// TMsnZylomHandler: the game-state handler of the portal host modes. Until the host link
// exists it observes nothing: it takes no change, filters nothing and answers every query
// with false.
#pragma once

#include "core/script/game_state_handler.h"

class TMsnZylomHandler : public TGameStateHandler {
 public:
  bool OnStateChange(const char* key, const char* value) override;
  const char* FilterValue(const char* key, const char* value) override;
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QuerySuspendGame() override;
};
