#include "core/online/portal_modes.h"

#include "core/online/msn_zylom_handler.h"
#include "core/online/portal_link.h"
#include "core/script/game_state.h"

namespace {

void AddPortalHandler() {
  TGameState::GetGameState();  // made now when the application already exists
  TGameState::AddHandler(new TMsnZylomHandler());
}

}  // namespace

void EnterMsnMode() {
  PortalLink().EnterFirstMode();
  AddPortalHandler();
}

void EnterZylomMode() {
  PortalLink().EnterSecondMode();
  AddPortalHandler();
}

bool IsMsnMode() { return PortalLink().IsFirstMode(); }

bool IsZylomMode() { return PortalLink().IsSecondMode(); }

uint32_t GetHostPausedTime() { return PortalLink().HostPausedTime(); }
