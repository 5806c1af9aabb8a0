#pragma once
// The parameter compiler behind the script function CompileParam: turns one script value
// (a number, a member handle, a literal vector or an expression node) into postfix code
// on the system's pending list, operands first, each node after its operands.

#include "core/lua/lua.h"

class TLuaParticleSystem;

// What a value that compiles to nothing answers.
constexpr int kParticleNoResult = -1;

// Appends the code of the value at stack index `index` to the system's pending list and
// answers the width it leaves on the value stack, or kParticleNoResult. A node that cannot
// run as written (an unknown operation, an operand that compiled to nothing, more operands
// than an item holds) leaves no code at all, so the statement around it compiles to nothing
// instead of running with its slots out of place. May raise a script error (through the
// library's CompileParameters); the pending list is then as it was.
int CompileParticleParam(lua_State* L, int index, TLuaParticleSystem& system);
