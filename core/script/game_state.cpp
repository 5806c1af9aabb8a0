#include "core/script/game_state.h"

#include <cstdlib>
#include <vector>

#include "core/script/game_state_host.h"
#include "core/script/game_state_keys.h"
#include "core/script/native_function.h"
#include "platform/api/service.h"

namespace {

// The first store made is the store; it leaves the service when it is deleted.
using TheStore = platform::Service<TGameState>;

std::vector<TGameStateHandler*>& HandlerChain() {
  static std::vector<TGameStateHandler*> chain;
  return chain;
}

void DeleteHandlers() {
  std::vector<TGameStateHandler*> handlers;
  handlers.swap(HandlerChain());
  for (TGameStateHandler* handler : handlers) delete handler;
}

int AsInteger(const str& text) { return std::atoi(text.c_str()); }

// The script functions reach the store that exists when they are called, so a script
// that outlives the store finds an empty answer rather than a dead object.
str ScriptGetState(const str& key) {
  TGameState* store = TGameState::GetGameState();
  return store ? store->GetState(key) : str("");
}
void ScriptSetState(const str& key, const str& value) {
  if (TGameState* store = TGameState::GetGameState()) store->SetState(key, value);
}
bool ScriptQueryMuteGame() {
  TGameState* store = TGameState::GetGameState();
  return store && store->QueryMuteGame();
}
bool ScriptQueryRestartMode() {
  TGameState* store = TGameState::GetGameState();
  return store && store->QueryRestartMode();
}
bool ScriptQueryJumpToMenu() {
  TGameState* store = TGameState::GetGameState();
  return store && store->QueryJumpToMenu();
}

template <class Query>
bool AnyHandlerAnswers(Query query) {
  // By index: a handler may add handlers while it is asked.
  const std::vector<TGameStateHandler*>& chain = HandlerChain();
  for (size_t i = 0; i < chain.size(); ++i)
    if ((chain[i]->*query)()) return true;
  return false;
}

}  // namespace

TGameState* TGameState::GetGameState() {
  if (!TheStore::Get() && GetGameStateHost()) new TGameState();
  return TheStore::Get();
}

void TGameState::Shutdown() {
  delete TheStore::Get();
  DeleteHandlers();
}

void TGameState::AddHandler(TGameStateHandler* handler) {
  if (handler) HandlerChain().push_back(handler);
}

size_t TGameState::GetHandlerCount() { return HandlerChain().size(); }

void TGameState::RegisterScriptFunctions(lua_State* L) {
  if (!L) return;
  RegisterLuaFunction(L, "GetState", &ScriptGetState);
  RegisterLuaFunction(L, "_SetState", &ScriptSetState);
  RegisterLuaFunction(L, "QueryMuteGame", &ScriptQueryMuteGame);
  RegisterLuaFunction(L, "QueryRestartMode", &ScriptQueryRestartMode);
  RegisterLuaFunction(L, "QueryJumpToMenu", &ScriptQueryJumpToMenu);
}

TGameState::TGameState() {
  if (!TheStore::Get()) TheStore::Install(this);
  TGameStateHost* host = GetGameStateHost();
  RegisterScriptFunctions(host ? host->GetScriptState() : nullptr);
}

TGameState::~TGameState() {
  DeleteHandlers();
  values_.clear();
  TheStore::Uninstall(this);
}

str TGameState::GetState(const str& key) {
  str value = values_[key];
  const std::vector<TGameStateHandler*>& chain = HandlerChain();
  for (size_t i = 0; i < chain.size(); ++i) {
    // A filter that answers nothing leaves the value as it is.
    if (const char* filtered = chain[i]->FilterValue(key.c_str(), value.c_str())) value = str(filtered);
  }
  return value;
}

void TGameState::SetState(const str& key, const str& value) {
  str name = key;
  str stored = value;
  if (key.Find("++") == 0) {
    name = key.Substr(2);
    stored = str::Format("%d", AsInteger(GetState(name)) + 1);
  }
  const str previous = values_[name];
  values_[name] = stored;

  const std::vector<TGameStateHandler*>& chain = HandlerChain();
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]->OnStateChange(name.c_str(), stored.c_str())) return;

  if (name == str(game_state_keys::kMute)) ApplyMute(previous, stored);
}

void TGameState::SetStateInt(const str& key, int value) { SetState(key, str::Format("%d", value)); }

void TGameState::ApplyMute(const str& previous, const str& current) {
  const bool wasMuted = AsInteger(previous) != 0;
  const bool muted = AsInteger(current) != 0;
  TGameStateHost* host = GetGameStateHost();
  if (!host || wasMuted == muted) return;
  if (muted) {
    savedVolume_ = host->GetMasterVolume();
    host->SetMasterVolume(0.0f);
  } else {
    host->SetMasterVolume(savedVolume_);
    savedVolume_ = 0.0f;
  }
}

bool TGameState::QueryRestartMode() { return AnyHandlerAnswers(&TGameStateHandler::QueryRestartMode); }

bool TGameState::QueryJumpToMenu() { return AnyHandlerAnswers(&TGameStateHandler::QueryJumpToMenu); }

bool TGameState::QuerySuspendGame() { return AnyHandlerAnswers(&TGameStateHandler::QuerySuspendGame); }

bool TGameState::QueryMuteGame() {
  if (AnyHandlerAnswers(&TGameStateHandler::QueryMuteGame)) return true;
  return AsInteger(GetState(game_state_keys::kMute)) != 0;
}
