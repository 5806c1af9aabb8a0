#include "core/online/msn_zylom_handler.h"

#include "core/online/portal_link.h"

TMsnZylomHandler::TMsnZylomHandler(TPortalLink* link) : link_(link ? *link : PortalLink()) {}

bool TMsnZylomHandler::OnStateChange(const char* key, const char* value) {
  return link_.OnStateChange(key ? key : "", value ? value : "");
}

const char* TMsnZylomHandler::FilterValue(const char* key, const char* value) {
  const char* filtered = link_.FilterValue(key ? key : "");
  return filtered ? filtered : value;
}

bool TMsnZylomHandler::QueryRestartMode() { return link_.TakeRestartRequest(); }

bool TMsnZylomHandler::QueryJumpToMenu() { return link_.TakeJumpToMenuRequest(); }

bool TMsnZylomHandler::QueryMuteGame() { return link_.IsGameMuted(); }

bool TMsnZylomHandler::QuerySuspendGame() { return link_.TakeSuspendAnswer(); }
