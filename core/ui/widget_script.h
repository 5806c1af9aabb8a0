#pragma once
// What the widgets ask of the window script: the value a closing dialog hands back, and
// the script commands buttons run. Without an installed window script these do nothing.

#include "core/base/str.h"

// Sets the script global "gReturnValue" to the text.
void SetScriptReturnValue(const str& value);
