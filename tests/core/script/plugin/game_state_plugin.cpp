// A game-state plug-in as a module author would write it, against the handler header only.
// Its handler shows "7" for "level", takes every change of "secret", mutes the game, and
// counts what it sees so the tests can read it back through its "Plugin..." exports.
#include <cstring>

#include "core/script/game_state_handler.h"

namespace {

struct Counters {
  int created = 0;
  int destroyed = 0;
  int changesSeen = 0;
};
Counters gCounters;

class PluginHandler : public TGameStateHandler {
 public:
  bool OnStateChange(const char* key, const char*) override {
    ++gCounters.changesSeen;
    return std::strcmp(key, "secret") == 0;
  }
  const char* FilterValue(const char* key, const char* value) override {
    return std::strcmp(key, "level") == 0 ? "7" : value;
  }
  bool QueryMuteGame() override { return true; }
};

}  // namespace

extern "C" {

#if !PLUGIN_WITHOUT_CREATE
__attribute__((visibility("default"))) TGameStateHandler* CreateHandler() {
#if PLUGIN_GIVES_HANDLER
  ++gCounters.created;
  return new PluginHandler();
#else
  return nullptr;
#endif
}
#endif

#if !PLUGIN_WITHOUT_DESTROY
__attribute__((visibility("default"))) void DestroyHandler(TGameStateHandler* handler) {
  ++gCounters.destroyed;
  delete handler;
}
#endif

__attribute__((visibility("default"))) int PluginHandlersCreated() { return gCounters.created; }
__attribute__((visibility("default"))) int PluginHandlersDestroyed() { return gCounters.destroyed; }
__attribute__((visibility("default"))) int PluginChangesSeen() { return gCounters.changesSeen; }
}
