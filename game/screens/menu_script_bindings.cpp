#include "game/screens/menu_script_bindings.h"

#include "game/screens/main_menu.h"

TScriptBinding<TMainMenu> BindMainMenuScriptFunctions(lua_State* L, TMainMenu& window) {
  TScriptBinding<TMainMenu> binding(L, window);
  binding.Method("SetWelcomeName", &TMainMenu::SetWelcomeName);
  binding.Method("GetCurrentVenue", &TMainMenu::GetCurrentVenue);
  binding.Method("GetCurrentLevel", &TMainMenu::GetCurrentLevel);
  binding.Method("IsFirstTime", &TMainMenu::IsFirstTime);
  binding.Method("SetComicOff", &TMainMenu::SetComicOff);
  binding.Method("GetUser", &TMainMenu::GetUser);
  binding.Method("GetCurrentUser", &TMainMenu::GetCurrentUser);
  binding.Method("HideMainMenu", &TMainMenu::HideMainMenu);
  binding.Method("PlayButton", &TMainMenu::PlayButton);
  return binding;
}
