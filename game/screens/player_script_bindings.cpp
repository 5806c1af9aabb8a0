#include "game/screens/player_script_bindings.h"

#include "game/screens/player_windows.h"

TScriptBinding<TChoosePlayer> BindChoosePlayerScriptFunctions(lua_State* L, TChoosePlayer& window) {
  TScriptBinding<TChoosePlayer> binding(L, window);
  binding.Method("SetPlayerChoices", &TChoosePlayer::SetPlayerChoices);
  binding.Method("GetCurrentSelectedUser", &TChoosePlayer::GetCurrentSelectedUser);
  binding.Method("GetSelectedPlayerName", &TChoosePlayer::GetSelectedPlayerName);
  return binding;
}
