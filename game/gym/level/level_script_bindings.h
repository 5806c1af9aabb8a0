#pragma once
// The level's script functions: what the level screen's buttons, the level dialogs and the
// level scripts call on the level being played.

#include "core/script/script_binding.h"

class TGame;

// Registers the level's functions in `L` (nothing without a state); the level keeps the
// binding, and unbinds it when it goes.
TScriptBinding<TGame> BindLevelScriptFunctions(lua_State* L, TGame& game);
