#include <cstring>
#include <utility>
#include <vector>

#include "core/lua/chunk_format.h"
#include "core/lua/debug_info.h"
#include "core/lua/dump.h"
#include "core/lua/errors.h"
#include "core/lua/function.h"
#include "core/lua/lua_string.h"
#include "core/lua/memory.h"

namespace lua {

namespace {

// Bounds that keep a damaged chunk from asking for absurd amounts of memory up front.
constexpr int MAX_ITEMS = 1 << 22;
constexpr uint32_t MAX_STRING = 1u << 26;
constexpr int MAX_NESTING = 200;

class ChunkReader {
 public:
  ChunkReader(lua_State* L, Stream* z) : L_(L), z_(z) {
    const char* s = z->name;
    if (*s == '@' || *s == '=') name_ = s + 1;
    else if (*s == LUA_SIGNATURE[0]) name_ = "binary string";
    else name_ = s;
  }

  [[noreturn]] void fail(const char* message) {
    push_fstring(L_, message, name_);
    throw_status(L_, LUA_ERRSYNTAX);
  }

  void bytes(void* out, size_t n) {
    if (stream_read(z_, out, n) != 0) fail("unexpected end of file in %s");
  }
  uint8_t byte() {
    uint8_t b;
    bytes(&b, 1);
    return b;
  }
  void scalar(void* out, size_t n) {
    uint8_t buffer[8];
    bytes(buffer, n);
    if (swap_) {
      for (size_t i = 0; i < n / 2; i++) std::swap(buffer[i], buffer[n - 1 - i]);
    }
    std::memcpy(out, buffer, n);
  }
  int32_t integer() {
    int32_t v;
    scalar(&v, 4);
    return v;
  }
  uint32_t size() {
    uint32_t v;
    scalar(&v, 4);
    return v;
  }
  double number() {
    double v;
    scalar(&v, 8);
    return v;
  }
  int count(int limit = MAX_ITEMS) {
    int32_t n = integer();
    if (n < 0 || n > limit) fail("bad count in %s");
    return n;
  }

  String* string() {
    uint32_t n = size();
    if (n == 0) return nullptr;
    if (n > MAX_STRING) fail("string too long in %s");
    std::vector<char> text(n);
    bytes(text.data(), n);
    return new_string(L_, text.data(), n - 1);
  }

  String* wstring() {
    uint32_t n = size();
    if (n == 0) return new_wstring(L_, nullptr, 0);
    if (n > MAX_STRING / 2) fail("string too long in %s");
    std::vector<lua_WChar> units(n);
    for (uint32_t i = 0; i < n; i++) scalar(&units[i], 2);
    return new_wstring(L_, units.data(), n - 1);
  }

  void header() {
    char signature[4];
    bytes(signature, 4);
    if (std::memcmp(signature, LUA_SIGNATURE, 4) != 0) fail("bad signature in %s");
    if (byte() != chunk::VERSION) fail("bad version in %s");
    uint8_t little = byte();
    if (little > 1) fail("bad byte order in %s");
    swap_ = (little == 1) != chunk::machine_is_little_endian();
    const uint8_t expected[] = {chunk::SIZE_INT, chunk::SIZE_SIZE_T, chunk::SIZE_INSTRUCTION,
                                SIZE_OP, SIZE_A, SIZE_B, SIZE_C, chunk::SIZE_NUMBER};
    for (uint8_t e : expected) {
      if (byte() != e) fail("virtual machine mismatch in %s");
    }
    if (number() != chunk::TEST_NUMBER) fail("unknown number format in %s");
  }

  Proto* function(String* parent_source, int depth) {
    if (depth > MAX_NESTING) fail("functions nested too deeply in %s");
    Proto* p = proto_new(L_);
    p->source = string();
    if (p->source == nullptr) p->source = parent_source != nullptr ? parent_source : new_string(L_, z_->name);
    p->line_defined = integer();
    p->num_upvalues = byte();
    p->num_params = byte();
    p->is_vararg = byte();
    p->max_stack = byte();

    int n = count();
    p->line_info = mem_new_array<int>(L_, static_cast<size_t>(n));
    p->line_info_size = n;
    for (int i = 0; i < n; i++) p->line_info[i] = integer();

    n = count();
    p->local_vars = mem_new_array<LocVar>(L_, static_cast<size_t>(n));
    p->num_local_vars = n;
    for (int i = 0; i < n; i++) p->local_vars[i] = LocVar{nullptr, 0, 0};
    for (int i = 0; i < n; i++) {
      p->local_vars[i].name = string();
      p->local_vars[i].startpc = integer();
      p->local_vars[i].endpc = integer();
      if (p->local_vars[i].name == nullptr) fail("bad local variable in %s");
    }

    n = count();
    if (n != 0 && n != p->num_upvalues) fail("bad upvalue names in %s");
    p->upvalue_names = mem_new_array<String*>(L_, static_cast<size_t>(n));
    p->num_upvalue_names = n;
    for (int i = 0; i < n; i++) p->upvalue_names[i] = nullptr;
    for (int i = 0; i < n; i++) {
      p->upvalue_names[i] = string();
      if (p->upvalue_names[i] == nullptr) fail("bad upvalue names in %s");
    }

    n = count();
    p->constants = mem_new_array<Value>(L_, static_cast<size_t>(n));
    p->num_constants = n;
    for (int i = 0; i < n; i++) set_nil(&p->constants[i]);
    for (int i = 0; i < n; i++) {
      int type = byte();
      switch (type) {
        case chunk::CONST_NIL: break;
        case chunk::CONST_NUMBER: set_number(&p->constants[i], number()); break;
        case chunk::CONST_STRING: {
          String* s = string();
          if (s == nullptr) fail("bad string constant in %s");
          set_string(&p->constants[i], s);
          break;
        }
        case chunk::CONST_WSTRING: set_string(&p->constants[i], wstring()); break;
        default:
          push_fstring(L_, "bad constant type (%d) in %s", type, name_);
          throw_status(L_, LUA_ERRSYNTAX);
      }
    }

    n = count(1 << 16);
    p->protos = mem_new_array<Proto*>(L_, static_cast<size_t>(n));
    p->num_protos = n;
    for (int i = 0; i < n; i++) p->protos[i] = nullptr;
    for (int i = 0; i < n; i++) p->protos[i] = function(p->source, depth + 1);

    n = count();
    p->code = mem_new_array<Instruction>(L_, static_cast<size_t>(n));
    p->code_size = n;
    for (int i = 0; i < n; i++) scalar(&p->code[i], 4);

    if (!verify_code(p)) fail("bad code in %s");
    return p;
  }

 private:
  lua_State* L_;
  Stream* z_;
  const char* name_;
  bool swap_ = false;
};

}  // namespace

Proto* undump(lua_State* L, Stream* z) {
  ChunkReader reader(L, z);
  reader.header();
  Proto* p = reader.function(nullptr, 0);
  if (p->num_upvalues != 0) reader.fail("bad main function in %s");
  return p;
}

}  // namespace lua
