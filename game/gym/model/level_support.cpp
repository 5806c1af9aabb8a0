#include "game/gym/model/level_support.h"

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/script/game_state.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"

namespace level_support {

lua_State* ScriptState() {
  TWindowManager* manager = GetInstalledWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

str Text(const str& label) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : label;
}

str Text(const str& label, const str& first, const str& second) {
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label, first, second) : label;
}

void SetStateInt(const char* key, int value) {
  if (TGameState* state = TGameState::GetGameState()) state->SetStateInt(key, value);
}

void SetState(const char* key, const char* value) {
  if (TGameState* state = TGameState::GetGameState()) state->SetState(key, value);
}

void CountUp(const char* key) { SetState((str("++") + str(key)).c_str(), "1"); }

str GetState(const char* key) {
  TGameState* state = TGameState::GetGameState();
  return state ? state->GetState(key) : str("");
}

}  // namespace level_support
