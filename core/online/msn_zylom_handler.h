// TMsnZylomHandler: the portal host link's game-state handler. Each host mode adds one to
// the store's chain; it hands the keys the game sets to the link (portal_link.h), filters the
// values "systemmode" and "restartbutton" and answers the engine's questions from the link.
#pragma once

#include "core/script/game_state_handler.h"

class TPortalLink;

class TMsnZylomHandler : public TGameStateHandler {
 public:
  // The process's link unless a test gives its own (not owned; it must outlive the handler).
  explicit TMsnZylomHandler(TPortalLink* link = nullptr);

  bool OnStateChange(const char* key, const char* value) override;
  const char* FilterValue(const char* key, const char* value) override;
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QuerySuspendGame() override;

 private:
  TPortalLink& link_;
};
