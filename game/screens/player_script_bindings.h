#pragma once
// The player chooser's script functions: the list of players and the one selected.

#include "core/script/script_binding.h"

class TChoosePlayer;

// Registers the functions in `L` (nothing without a state); the window keeps the binding
// and unbinds it when it goes.
TScriptBinding<TChoosePlayer> BindChoosePlayerScriptFunctions(lua_State* L, TChoosePlayer& window);
