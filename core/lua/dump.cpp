#include "core/lua/dump.h"

#include <cstring>
#include <utility>

#include "core/lua/chunk_format.h"
#include "core/lua/function.h"
#include "core/lua/lua_string.h"

namespace lua {

namespace {

class ChunkWriter {
 public:
  ChunkWriter(lua_State* L, lua_Chunkwriter writer, void* data, bool swap)
      : L_(L), writer_(writer), data_(data), swap_(swap) {}

  int status() const { return status_; }

  void bytes(const void* p, size_t n) {
    if (status_ == 0 && n > 0) status_ = writer_(L_, p, n, data_);
  }
  void byte(uint8_t b) { bytes(&b, 1); }

  // A value of `n` bytes in the chunk's byte order.
  void scalar(const void* p, size_t n) {
    uint8_t buffer[8];
    std::memcpy(buffer, p, n);
    if (swap_) {
      for (size_t i = 0; i < n / 2; i++) std::swap(buffer[i], buffer[n - 1 - i]);
    }
    bytes(buffer, n);
  }
  void integer(int32_t v) { scalar(&v, 4); }
  void size(uint32_t v) { scalar(&v, 4); }
  void number(double v) { scalar(&v, 8); }

  void string(const String* s) {
    if (s == nullptr) {
      size(0);
      return;
    }
    size(static_cast<uint32_t>(s->len + 1));
    bytes(s->data(), s->len + 1);
  }

  void wstring(const String* s) {
    size(static_cast<uint32_t>(s->len + 1));
    for (size_t i = 0; i <= s->len; i++) scalar(&s->wdata()[i], 2);
  }

  void header() {
    bytes(LUA_SIGNATURE, 4);
    byte(chunk::VERSION);
    bool little = chunk::machine_is_little_endian() != swap_;
    byte(little ? 1 : 0);
    byte(chunk::SIZE_INT);
    byte(chunk::SIZE_SIZE_T);
    byte(chunk::SIZE_INSTRUCTION);
    byte(SIZE_OP);
    byte(SIZE_A);
    byte(SIZE_B);
    byte(SIZE_C);
    byte(chunk::SIZE_NUMBER);
    number(chunk::TEST_NUMBER);
  }

  void function(const Proto* p, const String* parent_source) {
    string(p->source == parent_source ? nullptr : p->source);
    integer(p->line_defined);
    byte(p->num_upvalues);
    byte(p->num_params);
    byte(p->is_vararg);
    byte(p->max_stack);
    integer(p->line_info_size);
    for (int i = 0; i < p->line_info_size; i++) integer(p->line_info[i]);
    integer(p->num_local_vars);
    for (int i = 0; i < p->num_local_vars; i++) {
      string(p->local_vars[i].name);
      integer(p->local_vars[i].startpc);
      integer(p->local_vars[i].endpc);
    }
    integer(p->num_upvalue_names);
    for (int i = 0; i < p->num_upvalue_names; i++) string(p->upvalue_names[i]);
    integer(p->num_constants);
    for (int i = 0; i < p->num_constants; i++) {
      const Value* k = &p->constants[i];
      switch (k->tag) {
        case LUA_TNUMBER:
          byte(chunk::CONST_NUMBER);
          number(k->v.n);
          break;
        case LUA_TSTRING:
          byte(chunk::CONST_STRING);
          string(str_of(k));
          break;
        case LUA_TWSTRING:
          byte(chunk::CONST_WSTRING);
          wstring(str_of(k));
          break;
        default: byte(chunk::CONST_NIL); break;
      }
    }
    integer(p->num_protos);
    for (int i = 0; i < p->num_protos; i++) function(p->protos[i], p->source);
    integer(p->code_size);
    for (int i = 0; i < p->code_size; i++) scalar(&p->code[i], 4);
  }

 private:
  lua_State* L_;
  lua_Chunkwriter writer_;
  void* data_;
  bool swap_;
  int status_ = 0;
};

}  // namespace

int dump(lua_State* L, const Proto* p, lua_Chunkwriter writer, void* data, bool swap_bytes) {
  ChunkWriter w(L, writer, data, swap_bytes);
  w.header();
  w.function(p, nullptr);
  return w.status();
}

}  // namespace lua
