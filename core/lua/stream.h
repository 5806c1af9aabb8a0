// The buffered input a chunk is read from: it pulls pieces from a lua_Chunkreader on demand.
#pragma once

#include <cstddef>

#include "core/lua/lua.h"

namespace lua {

constexpr int END_OF_STREAM = -1;

struct Stream {
  size_t n = 0;              // bytes left in the current piece
  const char* p = nullptr;   // next byte of the current piece
  lua_Chunkreader reader = nullptr;
  void* data = nullptr;      // the reader's own argument
  const char* name = "?";    // chunk name ("@file", "=name" or source text)
  lua_State* L = nullptr;
  bool wide = false;         // the lexer reads the rest as UTF-16 little endian
};

void stream_init(Stream* z, lua_State* L, lua_Chunkreader reader, void* data, const char* name);
// Fetches the next piece; answers its first byte (consumed) or END_OF_STREAM.
int stream_fill(Stream* z);
// The next byte (0..255) or END_OF_STREAM.
inline int stream_getc(Stream* z) {
  if (z->n > 0) {
    z->n--;
    return static_cast<unsigned char>(*z->p++);
  }
  return stream_fill(z);
}
// The next byte without consuming it, or END_OF_STREAM.
int stream_peek(Stream* z);
// Reads `n` bytes into `out`; answers how many could not be read (0 on success).
size_t stream_read(Stream* z, void* out, size_t n);

}  // namespace lua
