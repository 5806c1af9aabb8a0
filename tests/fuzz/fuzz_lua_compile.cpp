// Feeds arbitrary text to the script compiler: it must answer a prototype or a syntax error,
// never crash, hang or leak, and what it compiles must pass the checks the chunk loader applies
// to stored code (registers, constants, jumps and upvalues in range). The input is handed over
// in small pieces, so tokens and UTF-16 units straddle the reader's boundaries.
#include <cstddef>
#include <cstdint>

#include "core/lua/compile.h"
#include "core/lua/debug_info.h"
#include "core/lua/errors.h"
#include "core/lua/gc.h"
#include "core/lua/lua.h"
#include "core/lua/memory.h"
#include "core/lua/state.h"
#include "core/lua/stream.h"

namespace {

struct Pieces {
  const uint8_t* data;
  size_t size;
  size_t step;
};

const char* next_piece(lua_State*, void* ud, size_t* size) {
  auto* p = static_cast<Pieces*>(ud);
  if (p->size == 0) {
    *size = 0;
    return nullptr;
  }
  size_t n = p->size < p->step ? p->size : p->step;
  const char* piece = reinterpret_cast<const char*>(p->data);
  p->data += n;
  p->size -= n;
  *size = n;
  return piece;
}

bool verifies(const lua::Proto* p) {
  if (!lua::verify_code(p)) return false;
  for (int i = 0; i < p->num_protos; i++) {
    if (!verifies(p->protos[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lua_State* L = lua_open();
  if (L == nullptr) return 0;
  // The first byte picks the piece size, the rest is the source.
  size_t step = size > 0 ? 1 + data[0] % 64 : 1;
  Pieces pieces{size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0, step};
  lua::Stream z;
  lua::stream_init(&z, L, next_piece, &pieces, "=fuzz");
  lua::ScratchBuffer text;
  {
    lua::GCPause pause(L);
    try {
      const lua::Proto* p = lua::compile_chunk(L, &z, &text);
      if (!verifies(p)) __builtin_trap();
    } catch (const lua::LuaError&) {
      L->top--;  // the message
    }
  }
  lua::scratch_free(L, &text);
  lua_close(L);
  return 0;
}
