#include "core/online/msn_zylom_handler.h"

bool TMsnZylomHandler::OnStateChange(const char*, const char*) { return false; }

const char* TMsnZylomHandler::FilterValue(const char*, const char* value) { return value; }

bool TMsnZylomHandler::QueryRestartMode() { return false; }

bool TMsnZylomHandler::QueryJumpToMenu() { return false; }

bool TMsnZylomHandler::QueryMuteGame() { return false; }

bool TMsnZylomHandler::QuerySuspendGame() { return false; }
