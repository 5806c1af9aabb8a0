// Loading a script file by logical name through the engine's file layer, so scripts load from
// archives and the asset folder alike. Source text is read in text mode; a file whose first
// byte is neither white space nor printable is a compiled chunk and is read in binary mode.
#pragma once

#include "core/lua/lua.h"

// Pushes the loaded chunk (named "@" + the name) and answers 0, or pushes the message and
// answers the load error: LUA_ERRFILE with "cannot read <name>: <reason>" when the file
// cannot be read, else the compiler's code.
int LoadScriptFile(lua_State* L, const char* name);
