#include "core/lua/stream.h"

#include <cstring>

namespace lua {

void stream_init(Stream* z, lua_State* L, lua_Chunkreader reader, void* data, const char* name) {
  z->L = L;
  z->reader = reader;
  z->data = data;
  z->name = name;
  z->n = 0;
  z->p = nullptr;
  z->wide = false;
}

int stream_fill(Stream* z) {
  size_t size = 0;
  const char* piece = z->reader(z->L, z->data, &size);
  if (piece == nullptr || size == 0) return END_OF_STREAM;
  z->n = size - 1;
  z->p = piece;
  return static_cast<unsigned char>(*z->p++);
}

int stream_peek(Stream* z) {
  if (z->n == 0) {
    if (stream_fill(z) == END_OF_STREAM) return END_OF_STREAM;
    z->n++;  // give the byte back
    z->p--;
  }
  return static_cast<unsigned char>(*z->p);
}

size_t stream_read(Stream* z, void* out, size_t n) {
  char* dst = static_cast<char*>(out);
  while (n > 0) {
    if (stream_peek(z) == END_OF_STREAM) return n;
    size_t m = n <= z->n ? n : z->n;
    std::memcpy(dst, z->p, m);
    z->n -= m;
    z->p += m;
    dst += m;
    n -= m;
  }
  return 0;
}

}  // namespace lua
