// The string library: the table `string`, which is also the per-type table of strings, so every
// string value indexes it (s:sub(1, 2)). The matching, formatting, packing and unescaping work
// is done by the helpers beside this file; the functions here read their arguments from the
// stack and push their results.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "core/lua/lauxlib.h"
#include "core/lua/lua.h"
#include "core/lua/lualib.h"
#include "core/lua/number_cast.h"
#include "core/lua/standard_libs.h"
#include "core/lua/string_format.h"
#include "core/lua/string_pack.h"
#include "core/lua/string_pattern.h"
#include "core/lua/string_unescape.h"

namespace {

using lua::clamp_to_int;

std::string_view check_text(lua_State* L, int arg) {
  size_t length;
  const char* s = luaL_checklstring(L, arg, &length);
  return {s, length};
}

// A 1-based position that may count from the end (-1 is the last byte), as a value from 0 up:
// positions before the start become 0.
long long relative_position(lua_Number n, size_t length) {
  long long pos = clamp_to_int(n);
  if (pos < 0) pos += static_cast<long long>(length) + 1;
  return pos >= 0 ? pos : 0;
}

// Runs `body`, turning the helpers' exceptions into script errors. Script errors raised inside
// it (argument checks, a failing replacement function) are not touched and pass through.
template <typename Body>
int with_library_errors(lua_State* L, Body&& body) {
  std::string message;
  int argument = 0;
  try {
    return body();
  } catch (const lua::LibraryError& e) {
    message = e.what();
    argument = e.argument();
  } catch (const lua::PatternError& e) {
    message = e.what();
  } catch (const std::bad_alloc&) {
    message = "not enough memory";
  }
  if (argument > 0) return luaL_argerror(L, argument, message.c_str());
  return luaL_error(L, "%s", message.c_str());
}

// The helpers' view of this call's arguments.
class StackArguments : public lua::ArgumentSource {
 public:
  explicit StackArguments(lua_State* L) : L_(L) {}
  lua_Number number(int arg) override { return luaL_checknumber(L_, arg); }
  std::string_view string(int arg) override { return check_text(L_, arg); }
  bool is_wide_string(int arg) override { return lua_type(L_, arg) == LUA_TWSTRING; }
  std::span<const lua_WChar> wide_string(int arg) override {
    size_t length;
    const lua_WChar* units = luaL_checkwstring(L_, arg, &length);
    return {units, length};
  }
  bool boolean(int arg) override {
    int type = lua_type(L_, arg);
    if (type == LUA_TNONE || type == LUA_TNIL) return false;
    if (type != LUA_TBOOLEAN) luaL_typerror(L_, arg, "boolean");
    return lua_toboolean(L_, arg) != 0;
  }
  bool truth(int arg) override {
    luaL_checkany(L_, arg);
    return lua_toboolean(L_, arg) != 0;
  }

 private:
  lua_State* L_;
};

// Pushes decoded values, checking for stack room as they come.
class StackSink : public lua::ValueSink {
 public:
  explicit StackSink(lua_State* L) : L_(L) {}
  void number(lua_Number n) override {
    room();
    lua_pushnumber(L_, n);
  }
  void string(std::string_view s) override {
    room();
    lua_pushlstring(L_, s.data(), s.size());
  }
  void wide_string(std::span<const lua_WChar> units) override {
    room();
    // An empty span may have no storage at all; the empty wide string still needs a source.
    static const lua_WChar none = 0;
    lua_pushlwstring(L_, units.empty() ? &none : units.data(), units.size());
  }
  void boolean(bool b) override {
    room();
    lua_pushboolean(L_, b);
  }

 private:
  void room() { luaL_checkstack(L_, 1, "too many results"); }
  lua_State* L_;
};

// Pushes the captures of a match; with no explicit capture and `whole_if_none`, the whole match.
int push_captures(lua_State* L, const lua::PatternMatcher& m, std::string_view subject,
                  bool whole_if_none) {
  int n = m.capture_count();
  if (n == 0 && whole_if_none) {
    std::string_view whole = subject.substr(m.match_start(), m.match_end() - m.match_start());
    lua_pushlstring(L, whole.data(), whole.size());
    return 1;
  }
  luaL_checkstack(L, n, "too many captures");
  for (int i = 0; i < n; i++) {
    if (m.capture_is_position(i)) {
      lua_pushnumber(L, static_cast<lua_Number>(m.capture_position(i)));
    } else {
      std::string_view text = m.capture_text(i);
      lua_pushlstring(L, text.data(), text.size());
    }
  }
  return n;
}

int str_len(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(check_text(L, 1).size()));
  return 1;
}

int str_sub(lua_State* L) {
  std::string_view s = check_text(L, 1);
  long long start = relative_position(luaL_checknumber(L, 2), s.size());
  long long end = relative_position(luaL_optnumber(L, 3, -1), s.size());
  if (start < 1) start = 1;
  if (end > static_cast<long long>(s.size())) end = static_cast<long long>(s.size());
  if (start <= end)
    lua_pushlstring(L, s.data() + start - 1, static_cast<size_t>(end - start + 1));
  else
    lua_pushlstring(L, "", 0);
  return 1;
}

template <char (*Convert)(char)>
int str_map_bytes(lua_State* L) {
  std::string_view text = check_text(L, 1);
  return with_library_errors(L, [&] {
    std::string mapped(text);
    for (char& c : mapped) c = Convert(c);
    lua_pushlstring(L, mapped.data(), mapped.size());
    return 1;
  });
}
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

int str_char(lua_State* L) {
  int n = lua_gettop(L);
  return with_library_errors(L, [&] {
    std::string out;
    for (int i = 1; i <= n; i++) {
      int c = clamp_to_int(luaL_checknumber(L, i));
      luaL_argcheck(L, c >= 0 && c <= 255, i, "invalid value");
      out += static_cast<char>(c);
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
  });
}

int str_rep(lua_State* L) {
  std::string_view s = check_text(L, 1);
  int n = clamp_to_int(luaL_checknumber(L, 2));
  // Beyond this a script string cannot be allocated at all.
  constexpr unsigned long long LARGEST = 4294967292ull;
  if (n > 0 && s.size() * static_cast<unsigned long long>(n) > LARGEST)
    return luaL_error(L, "memory allocation error: block too big");
  if (s.empty()) n = 0;  // nothing to repeat, however often
  return with_library_errors(L, [&] {
    std::string out;
    if (n > 0) out.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; i++) out.append(s);
    lua_pushlstring(L, out.data(), out.size());
    return 1;
  });
}

int str_byte(lua_State* L) {
  std::string_view s = check_text(L, 1);
  long long pos = relative_position(luaL_optnumber(L, 2, 1), s.size());
  if (pos <= 0 || pos > static_cast<long long>(s.size())) return 0;
  lua_pushnumber(L, static_cast<unsigned char>(s[pos - 1]));
  return 1;
}

int dump_writer(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

int str_dump(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 1);
  return with_library_errors(L, [&] {
    std::string chunk;
    if (!lua_dump(L, dump_writer, &chunk)) return luaL_error(L, "unable to dump given function");
    lua_pushlstring(L, chunk.data(), chunk.size());
    return 1;
  });
}

int str_find(lua_State* L) {
  std::string_view s = check_text(L, 1);
  std::string_view p = check_text(L, 2);
  long long init = relative_position(luaL_optnumber(L, 3, 1), s.size()) - 1;
  luaL_argcheck(L, init >= 0 && init <= static_cast<long long>(s.size()), 3, "out of range");
  if (lua_toboolean(L, 4) || !lua::pattern_has_specials(p)) {
    size_t at = lua::find_plain(s, p, static_cast<size_t>(init));
    if (at != std::string_view::npos) {
      lua_pushnumber(L, static_cast<lua_Number>(at + 1));
      lua_pushnumber(L, static_cast<lua_Number>(at + p.size()));
      return 2;
    }
    lua_pushnil(L);
    return 1;
  }
  return with_library_errors(L, [&] {
    bool anchored = p[0] == '^';
    lua::PatternMatcher matcher(s, anchored ? p.substr(1) : p);
    if (!matcher.find(static_cast<size_t>(init), anchored)) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushnumber(L, static_cast<lua_Number>(matcher.match_start() + 1));
    lua_pushnumber(L, static_cast<lua_Number>(matcher.match_end()));
    return 2 + push_captures(L, matcher, s, false);
  });
}

// The iterator gfind returns: its upvalues are the subject, the pattern and where to go on.
int gfind_next(lua_State* L) {
  size_t s_length, p_length;
  const char* s = lua_tostring(L, lua_upvalueindex(1));
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  if (s == nullptr || p == nullptr) return 0;
  s_length = lua_strlen(L, lua_upvalueindex(1));
  p_length = lua_strlen(L, lua_upvalueindex(2));
  std::string_view subject(s, s_length);
  lua_Number from = lua_tonumber(L, lua_upvalueindex(3));
  if (!(from >= 0) || from > static_cast<lua_Number>(s_length)) return 0;
  return with_library_errors(L, [&] {
    lua::PatternMatcher matcher(subject, std::string_view(p, p_length));
    if (!matcher.find(static_cast<size_t>(from), false)) return 0;
    size_t next = matcher.match_end();
    if (next == matcher.match_start()) next++;  // an empty match moves on by one
    lua_pushnumber(L, static_cast<lua_Number>(next));
    lua_replace(L, lua_upvalueindex(3));
    return push_captures(L, matcher, subject, true);
  });
}

int str_gfind(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  lua_settop(L, 2);
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, gfind_next, 3);
  return 1;
}

int str_gsub(lua_State* L) {
  std::string_view subject = check_text(L, 1);
  std::string_view pattern = check_text(L, 2);
  int max = clamp_to_int(luaL_optnumber(L, 4, static_cast<lua_Number>(subject.size()) + 1));
  int kind = lua_type(L, 3);
  // Wide strings are excluded: their units are not bytes to splice into the result.
  luaL_argcheck(L, kind == LUA_TSTRING || kind == LUA_TNUMBER || kind == LUA_TFUNCTION, 3,
                "string or function expected");
  std::string_view replacement;
  if (kind != LUA_TFUNCTION) replacement = check_text(L, 3);
  return with_library_errors(L, [&] {
    std::string out;
    auto replace = [&](const lua::PatternMatcher& m, std::string& into) {
      if (kind != LUA_TFUNCTION) {
        m.expand_replacement(replacement, into);
        return;
      }
      lua_pushvalue(L, 3);
      int n = push_captures(L, m, subject, true);
      lua_call(L, n, 1);
      // Anything but a string or a number replaces the match with nothing.
      int result = lua_type(L, -1);
      if (result == LUA_TSTRING || result == LUA_TNUMBER) {
        const char* text = lua_tostring(L, -1);
        into.append(text, lua_strlen(L, -1));
      }
      lua_pop(L, 1);
    };
    size_t count = lua::substitute(subject, pattern, max > 0 ? static_cast<size_t>(max) : 0,
                                   replace, out);
    lua_pushlstring(L, out.data(), out.size());
    lua_pushnumber(L, static_cast<lua_Number>(count));
    return 2;
  });
}

int str_format(lua_State* L) {
  std::string_view format = check_text(L, 1);
  return with_library_errors(L, [&] {
    StackArguments args(L);
    std::string out;
    lua::format_values(out, format, args);
    lua_pushlstring(L, out.data(), out.size());
    return 1;
  });
}

int str_lualex(lua_State* L) {
  std::string_view text = check_text(L, 1);
  bool wide = lua_isboolean(L, 2) ? lua_toboolean(L, 2) != 0 : luaL_optnumber(L, 2, 0) != 0;
  return with_library_errors(L, [&] {
    std::string out = lua::unescape_text(text, wide);
    lua_pushlstring(L, out.data(), out.size());
    return 1;
  });
}

int str_pack(lua_State* L) {
  std::string_view format = check_text(L, 1);
  return with_library_errors(L, [&] {
    StackArguments args(L);
    std::string out;
    lua::pack_values(out, format, args, 1, 2);
    lua_pushlstring(L, out.data(), out.size());
    return 1;
  });
}

int str_unpack(lua_State* L) {
  std::string_view data = check_text(L, 1);
  std::string_view format = check_text(L, 2);
  lua_Number position = luaL_optnumber(L, 3, 1);
  lua_settop(L, 3);
  // Reading starts nowhere before the first byte: such a position reads nothing.
  if (!(position >= 1)) {
    lua_pushnumber(L, position);
    return 1;
  }
  size_t start = static_cast<size_t>(clamp_to_int(position)) - 1;
  return with_library_errors(L, [&] {
    lua_pushnil(L);  // becomes the position, which comes before the values
    StackSink sink(L);
    size_t end = lua::unpack_values(data, format, start, sink, 2);
    lua_pushnumber(L, static_cast<lua_Number>(end + 1));
    lua_replace(L, 4);
    return lua_gettop(L) - 3;
  });
}

const luaL_reg STRING_FUNCTIONS[] = {
    {"len", str_len},
    {"sub", str_sub},
    {"lower", str_map_bytes<ascii_lower>},
    {"upper", str_map_bytes<ascii_upper>},
    {"char", str_char},
    {"rep", str_rep},
    {"byte", str_byte},
    {"format", str_format},
    {"dump", str_dump},
    {"find", str_find},
    {"gfind", str_gfind},
    {"gsub", str_gsub},
    {"lualex", str_lualex},
    {"pack", str_pack},
    {"unpack", str_unpack},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_string(lua_State* L) {
  luaL_openlib(L, LUA_STRLIBNAME, STRING_FUNCTIONS, 0);
  lua_pushvalue(L, -1);
  lua_settypetable(L, LUA_TSTRING);
  return 1;
}
