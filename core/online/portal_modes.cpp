#include "core/online/portal_modes.h"

#include "core/online/msn_zylom_handler.h"
#include "core/script/game_state.h"

namespace {
bool gMsnMode = false;
bool gZylomMode = false;
uint32_t gHostPausedMs = 0;

void AddPortalHandler() {
  TGameState::GetGameState();  // made now when the application already exists
  TGameState::AddHandler(new TMsnZylomHandler());
}
}  // namespace

void EnterMsnMode() {
  gMsnMode = true;
  AddPortalHandler();
}

void EnterZylomMode() {
  gZylomMode = true;
  AddPortalHandler();
}

bool IsZylomMode() { return gZylomMode; }

uint32_t GetHostPausedTime() { return (gMsnMode || gZylomMode) ? gHostPausedMs : 0; }
