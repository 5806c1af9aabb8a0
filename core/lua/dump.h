// Compiled chunks: a header that names the machine's sizes and byte order, then the main
// function's prototype with its constants, nested prototypes, debug data and code.
#pragma once

#include "core/lua/stream.h"
#include "core/lua/value.h"

namespace lua {

// Writes `p` as a chunk. `swap_bytes` writes the opposite byte order from the machine's (as a
// machine of the other order would). Answers the writer's last status (0 = success).
int dump(lua_State* L, const Proto* p, lua_Chunkwriter writer, void* data, bool swap_bytes = false);

// Reads a chunk whose first byte is next in `z`; raises a syntax error for a damaged one
// (including code that would reach outside its function).
Proto* undump(lua_State* L, Stream* z);

}  // namespace lua
