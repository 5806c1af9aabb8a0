#pragma once
// The main menu's script functions: the greeting, the player's venue and level, the first-run
// comic, and PlayButton, which starts the player's level.

#include "core/script/script_binding.h"

class TMainMenu;

// Registers the functions in `L` (nothing without a state); the window keeps the binding
// and unbinds it when it goes.
TScriptBinding<TMainMenu> BindMainMenuScriptFunctions(lua_State* L, TMainMenu& window);
