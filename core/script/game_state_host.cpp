#include "core/script/game_state_host.h"

namespace {
TGameStateHost* gHost = nullptr;
}

TGameStateHost* GetGameStateHost() { return gHost; }

TGameStateHost* SetGameStateHost(TGameStateHost* host) {
  TGameStateHost* previous = gHost;
  gHost = host;
  return previous;
}
