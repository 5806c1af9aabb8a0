#pragma once
// The profile's script functions: the players, the modes, the medals and the settings the
// screen scripts read and change.

#include "core/script/script_binding.h"

class TGameProfile;

// Registers the functions in `L` (nothing without a state); the profile keeps the binding
// and unbinds it when it goes.
TScriptBinding<TGameProfile> BindProfileScriptFunctions(lua_State* L, TGameProfile& profile);
