// Entry points used until the compiler is part of the build: every source chunk is rejected.
#if !__has_include("core/lua/parser.h")
#include "core/lua/compile.h"
#include "core/lua/errors.h"

namespace lua {

Proto* compile_chunk(lua_State* L, Stream* z, ScratchBuffer*) {
  push_fstring(L, "%s: source chunks cannot be compiled in this build", z->name);
  throw_status(L, LUA_ERRSYNTAX);
}

void init_lexer(lua_State*) {}

}  // namespace lua
#endif
