#include "tests/core/lua/compiler_harness.h"

#include <cstdio>

#include "core/lua/compile.h"
#include "core/lua/dump.h"
#include "core/lua/lauxlib.h"
#include "core/lua/errors.h"
#include "core/lua/gc.h"
#include "core/lua/lua_string.h"
#include "core/lua/memory.h"
#include "core/lua/opcodes.h"
#include "core/lua/state.h"
#include "core/lua/stream.h"

namespace lua_test {

namespace {

struct WholeText {
  std::string_view text;
  bool given = false;
};

// Hands the source over in one piece.
const char* read_whole(lua_State*, void* data, size_t* size) {
  auto* source = static_cast<WholeText*>(data);
  if (source->given || source->text.empty()) {
    *size = 0;
    return nullptr;
  }
  source->given = true;
  *size = source->text.size();
  return source->text.data();
}

std::string error_text(lua_State* L) {
  const lua::Value* top = L->top - 1;
  if (!lua::is_string(top)) return "(no message)";
  const lua::String* s = lua::str_of(top);
  return std::string(s->data(), s->len);
}

std::string number_text(double n) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.14g", n);
  return buffer;
}

std::string units_text(const lua::String* s) {
  std::string out = "L[";
  for (size_t i = 0; i < s->len; i++) {
    if (i > 0) out += ",";
    out += std::to_string(s->wdata()[i]);
  }
  return out + "]";
}

}  // namespace

CompilerHarness::CompilerHarness() : L_(lua_open()) {}

CompilerHarness::~CompilerHarness() { lua_close(L_); }

lua::Proto* CompilerHarness::compile(std::string_view source, const std::string& name) {
  error_.clear();
  std::string chunk_name = name.empty() ? std::string(source) : name;
  WholeText data{source};
  lua::Stream z;
  lua::stream_init(&z, L_, read_whole, &data, chunk_name.c_str());
  lua::ScratchBuffer text;
  lua::Proto* result = nullptr;
  {
    lua::GCPause pause(L_);
    try {
      result = lua::compile_chunk(L_, &z, &text);
    } catch (const lua::LuaError&) {
      error_ = error_text(L_);
      L_->top--;
    }
  }
  lua::scratch_free(L_, &text);
  return result;
}

std::string CompilerHarness::run(std::string_view source, const std::string& name) {
  std::string chunk_name = name.empty() ? std::string(source) : name;
  WholeText data{source};
  int base = lua_gettop(L_);
  if (lua_load(L_, read_whole, &data, chunk_name.c_str()) != 0) {
    const char* message = lua_tostring(L_, -1);
    lua_settop(L_, base);
    return std::string("error: ") + (message != nullptr ? message : "(no message)");
  }
  return call_and_describe(base);
}

std::string CompilerHarness::run_reloaded(std::string_view source, ChunkOrder order, const std::string& name) {
  std::string chunk_name = name.empty() ? std::string(source) : name;
  WholeText data{source};
  int base = lua_gettop(L_);
  if (lua_load(L_, read_whole, &data, chunk_name.c_str()) != 0) {
    const char* message = lua_tostring(L_, -1);
    lua_settop(L_, base);
    return std::string("error: ") + (message != nullptr ? message : "(no message)");
  }
  std::string chunk;
  auto append = [](lua_State*, const void* p, size_t size, void* ud) -> int {
    static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
    return 0;
  };
  const auto* closure = static_cast<const lua::LuaClosure*>(lua::closure_of(L_->top - 1));
  int written = lua::dump(L_, closure->proto, append, &chunk, order == ChunkOrder::Swapped);
  lua_settop(L_, base);
  if (written != 0) return "dump error";
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), "=reloaded") != 0) {
    const char* message = lua_tostring(L_, -1);
    lua_settop(L_, base);
    return std::string("undump error: ") + (message != nullptr ? message : "(no message)");
  }
  return call_and_describe(base);
}

std::string CompilerHarness::call_and_describe(int base) {
  int status = lua_pcall(L_, 0, LUA_MULTRET, 0);
  std::string out;
  if (status != 0) {
    const char* message = lua_tostring(L_, -1);
    out = std::string("error: ") + (message != nullptr ? message : "(no message)");
  } else {
    for (int i = base + 1; i <= lua_gettop(L_); i++) {
      if (i > base + 1) out += ", ";
      switch (lua_type(L_, i)) {
        case LUA_TNIL: out += "nil"; break;
        case LUA_TBOOLEAN: out += lua_toboolean(L_, i) ? "true" : "false"; break;
        case LUA_TNUMBER: out += number_text(lua_tonumber(L_, i)); break;
        case LUA_TSTRING: out += "\"" + std::string(lua_tostring(L_, i), lua_strlen(L_, i)) + "\""; break;
        case LUA_TWSTRING: {
          const lua_WChar* units = lua_towstring(L_, i);
          size_t n = lua_strlen(L_, i);
          out += "L[";
          for (size_t k = 0; k < n; k++) out += (k > 0 ? "," : "") + std::to_string(units[k]);
          out += "]";
          break;
        }
        default: out += lua_typename(L_, lua_type(L_, i)); break;
      }
    }
  }
  lua_settop(L_, base);
  return out;
}

std::vector<std::string> CompilerHarness::tokens(std::string_view source, const std::string& name) {
  error_.clear();
  std::string chunk_name = name.empty() ? std::string(source) : name;
  WholeText data{source};
  lua::Stream z;
  lua::stream_init(&z, L_, read_whole, &data, chunk_name.c_str());
  lua::ScratchBuffer text;
  std::vector<std::string> out;
  {
    lua::GCPause pause(L_);
    try {
      lua::Lexer lexer(L_, &z, &text, lua::new_string(L_, chunk_name.c_str()));
      do {
        lexer.next();
        const lua::LexToken& t = lexer.token();
        switch (t.kind) {
          case lua::TK_NAME: out.emplace_back(t.string->data(), t.string->len); break;
          case lua::TK_NUMBER: out.push_back("#" + number_text(t.number)); break;
          case lua::TK_STRING: out.push_back("\"" + std::string(t.string->data(), t.string->len) + "\""); break;
          case lua::TK_WSTRING: out.push_back(units_text(t.string)); break;
          default: out.emplace_back(lexer.token_name(t.kind)); break;
        }
      } while (lexer.kind() != lua::TK_EOS);
    } catch (const lua::LuaError&) {
      error_ = error_text(L_);
      L_->top--;
    }
  }
  lua::scratch_free(L_, &text);
  return out;
}

std::vector<std::string> disassemble(const lua::Proto* p) {
  std::vector<std::string> out;
  for (int pc = 0; pc < p->code_size; pc++) {
    lua::Instruction i = p->code[pc];
    const lua::OpInfo& info = lua::opcode_info[lua::get_op(i)];
    std::string line = info.name;
    line += " " + std::to_string(lua::arg_a(i));
    switch (info.mode) {
      case lua::MODE_ABC:
        line += " " + std::to_string(lua::arg_b(i)) + " " + std::to_string(lua::arg_c(i));
        break;
      case lua::MODE_ABX: line += " " + std::to_string(lua::arg_bx(i)); break;
      case lua::MODE_ASBX: line += " " + std::to_string(lua::arg_sbx(i)); break;
    }
    out.push_back(line);
  }
  return out;
}

std::string constant_text(const lua::Proto* p, int index) {
  const lua::Value* k = &p->constants[index];
  if (lua::is_nil(k)) return "nil";
  if (lua::is_number(k)) return number_text(lua::num_of(k));
  const lua::String* s = lua::str_of(k);
  if (s->is_wide()) return units_text(s);
  return "s:" + std::string(s->data(), s->len);
}

std::string utf16_source(std::string_view ascii, const std::vector<uint16_t>& extra_units) {
  std::string out = "\xFF\xFE";
  size_t next_extra = 0;
  for (char c : ascii) {
    uint16_t unit = static_cast<unsigned char>(c);
    if (c == '@' && next_extra < extra_units.size()) unit = extra_units[next_extra++];
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

}  // namespace lua_test
