// The boundary between the loader (runtime) and the compiler (lexer, parser, code generator).
// The runtime calls these; the compiler implements them.
#pragma once

#include "core/lua/memory.h"
#include "core/lua/stream.h"
#include "core/lua/value.h"

namespace lua {

// Compiles the source text read from `z` (its name is the chunk name) into the prototype of
// the chunk's main function (vararg, no parameters, no upvalues). `buff` is scratch space for
// token text; the loader owns and frees it. The collector does not run while this runs, so the
// compiler need not anchor what it builds. On bad input raises a syntax error: the message
// "chunk:line: msg near `token'" pushed and throw_status(L, LUA_ERRSYNTAX).
Proto* compile_chunk(lua_State* L, Stream* z, ScratchBuffer* buff);

// Prepares the lexer's per-state data (interns and marks the reserved words, whose strings the
// collector keeps for ever). Called once while a state is created.
void init_lexer(lua_State* L);

}  // namespace lua
