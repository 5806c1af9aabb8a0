#include "game/gym/level/level_script_bindings.h"

#include "game/gym/level/game.h"

TScriptBinding<TGame> BindLevelScriptFunctions(lua_State* L, TGame& game) {
  TScriptBinding<TGame> binding(L, game);
  binding.Method("SendGameMessage", &TGame::SendGameMessage);
  binding.Method("ClearMusic", &TGame::ClearMusic);
  binding.Method("ChooseDecor", &TGame::ChooseDecor);
  binding.Method("SkipTutorial", &TGame::SkipTutorial);
  binding.Method("ButtonContinue", &TGame::ButtonContinue);
  binding.Method("GetDecorUpgradePrice", &TGame::GetDecorUpgradePrice);
  binding.Method("GetDecorUpgradeLevel", &TGame::GetDecorUpgradeLevel);
  return binding;
}
