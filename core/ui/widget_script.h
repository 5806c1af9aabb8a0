#pragma once
// What the widgets ask of the window script: the value a closing dialog hands back, and
// the script commands buttons run. Without an installed window script these do nothing.

#include "core/base/str.h"

class TLuaFunction;

// Sets the script global "gReturnValue" to the text.
void SetScriptReturnValue(const str& value);
// Hands a button's command to the window script with a "LuaAction:<button>" message; while
// it runs, the script's "GetButtonName" answers the button's name. Names reach the script
// as values, never as script text.
void RunButtonCommand(const TLuaFunction& command, const str& buttonName);
