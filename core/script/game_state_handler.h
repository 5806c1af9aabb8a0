// TGameStateHandler: an observer of the game-state store. Every change is offered to the
// handlers in order, every read passes through their value filters, and they answer the
// engine's four questions.
//
// This header is also the contract of plug-in modules: a module built against it exports
// "CreateHandler" (no arguments; answers a new handler, or null to refuse) and
// "DestroyHandler" (takes that handler). The slot order below is part of the contract and
// must not change; the engine never calls a plug-in handler's destructor, only
// DestroyHandler. Texts are zero-terminated 8-bit strings; FilterValue's answer is copied
// at once. Keep this header free of engine types.
#pragma once

class TGameStateHandler {
 public:
  virtual ~TGameStateHandler() {}
  // True when the handler took the change: it is then offered to no further handler.
  virtual bool OnStateChange(const char* key, const char* value) = 0;
  // The text to use instead of `value` when `key` is read.
  virtual const char* FilterValue(const char* key, const char* value) { return (void)key, value; }
  virtual bool QueryRestartMode() { return false; }
  virtual bool QueryJumpToMenu() { return false; }
  virtual bool QueryMuteGame() { return false; }
  virtual bool QuerySuspendGame() { return false; }
};

// The plug-in exports, as the engine looks them up.
extern "C" {
typedef TGameStateHandler* (*TCreateHandlerFunction)();
typedef void (*TDestroyHandlerFunction)(TGameStateHandler* handler);
}
