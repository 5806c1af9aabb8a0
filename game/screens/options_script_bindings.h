#pragma once
// The options screen's script functions: SaveVolumes keeps the sliders' positions, and
// SwitchFullScreen is the full-screen toggle's press (it explains a refused switch).

#include "core/script/script_binding.h"

class TOptions;

// Registers the functions in `L` (nothing without a state); the window keeps the binding
// and unbinds it when it goes.
TScriptBinding<TOptions> BindOptionsScriptFunctions(lua_State* L, TOptions& window);
