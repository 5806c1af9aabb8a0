#pragma once
// The cross-sell window's script functions: SetupXSell fills the window from the cross-sell
// file, LaunchGameLink opens a game's link.

#include "core/script/script_binding.h"

class TXSellWindow;

// Registers the functions in `L` (nothing without a state); the window keeps the binding
// and unbinds it when it goes.
TScriptBinding<TXSellWindow> BindXSellScriptFunctions(lua_State* L, TXSellWindow& window);
