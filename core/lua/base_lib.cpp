// The base library and the coroutine table.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/lua/lauxlib.h"
#include "core/lua/lualib.h"
#include "core/lua/number_cast.h"

namespace {

// Appends one UTF-16 unit sequence as UTF-8 (a lone surrogate becomes U+FFFD).
void append_utf8(std::string& out, const lua_WChar* units, size_t n) {
  for (size_t i = 0; i < n; i++) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

int base_print(lua_State* L) {
  int n = lua_gettop(L);
  std::string line;
  for (int i = 1; i <= n; i++) {
    if (i > 1) line += '\t';
    if (lua_type(L, i) == LUA_TWSTRING) {
      lua_getglobal(L, "towstring");
      lua_pushvalue(L, i);
      lua_call(L, 1, 1);
      const lua_WChar* units = lua_towstring(L, -1);
      if (units != nullptr) append_utf8(line, units, lua_strlen(L, -1));
      lua_pop(L, 1);
      continue;
    }
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    const char* s = lua_tostring(L, -1);
    if (s == nullptr) return luaL_error(L, "`tostring' must return a string to `print'");
    line.append(s, lua_strlen(L, -1));
    lua_pop(L, 1);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return 0;
}

int base_error(lua_State* L) {
  int level = luaL_optint(L, 2, 1);
  luaL_checkany(L, 1);
  lua_settop(L, 1);
  int t = lua_type(L, 1);
  if ((t == LUA_TSTRING || t == LUA_TNUMBER) && level > 0) {
    luaL_where(L, level);
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
  }
  return lua_error(L);
}

// Pushes the "__metatable" field of the metatable of argument 1 (nil when there is none).
// The field name is the closure's upvalue, so that it is not interned on every call.
void push_protection(lua_State* L) {
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

int base_getmetatable(lua_State* L) {
  luaL_checkany(L, 1);
  push_protection(L);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    if (!lua_getmetatable(L, 1)) lua_pushnil(L);
  }
  return 1;
}

int base_setmetatable(lua_State* L) {
  int t = lua_type(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_argcheck(L, t == LUA_TNIL || t == LUA_TTABLE, 2, "nil or table expected");
  push_protection(L);
  if (!lua_isnil(L, -1)) luaL_error(L, "cannot change a protected metatable");
  lua_settop(L, 2);
  lua_setmetatable(L, 1);
  return 1;
}

void push_function_at(lua_State* L) {
  if (lua_isfunction(L, 1)) {
    lua_pushvalue(L, 1);
    return;
  }
  lua_Debug ar;
  int level = luaL_optint(L, 1, 1);
  luaL_argcheck(L, level >= 0, 1, "level must be non-negative");
  if (lua_getstack(L, level, &ar) == 0) luaL_argerror(L, 1, "invalid level");
  lua_getinfo(L, "f", &ar);
  if (lua_isnil(L, -1)) luaL_error(L, "no function environment for tail call at level %d", level);
}

int base_getfenv(lua_State* L) {
  push_function_at(L);
  lua_getfenv(L, -1);
  lua_pushliteral(L, "__fenv");
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) lua_pop(L, 1);
  return 1;
}

int base_setfenv(lua_State* L) {
  luaL_checktype(L, 2, LUA_TTABLE);
  // Level 0 names this native function, whose environment is the thread's globals.
  push_function_at(L);
  lua_getfenv(L, -1);
  lua_pushliteral(L, "__fenv");
  lua_rawget(L, -2);
  if (!lua_isnil(L, -1)) luaL_error(L, "`setfenv' cannot change a protected environment");
  lua_pop(L, 2);
  lua_pushvalue(L, 2);
  if (lua_isnumber(L, 1) && lua_tonumber(L, 1) == 0) {
    lua_replace(L, LUA_GLOBALSINDEX);  // the running thread's globals
    return 0;
  }
  if (lua_iscfunction(L, -2) || lua_setfenv(L, -2) == 0) {
    luaL_error(L, "`setfenv' cannot change environment of given function");
  }
  return 0;
}

int base_rawequal(lua_State* L) {
  luaL_checkany(L, 1);
  luaL_checkany(L, 2);
  lua_pushboolean(L, lua_rawequal(L, 1, 2));
  return 1;
}

int base_rawget(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  lua_rawget(L, 1);
  return 1;
}

int base_rawset(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  luaL_checkany(L, 2);
  luaL_checkany(L, 3);
  lua_rawset(L, 1);
  return 1;
}

int base_gcinfo(lua_State* L) {
  lua_pushnumber(L, lua_getgccount(L));
  lua_pushnumber(L, lua_getgcthreshold(L));
  return 2;
}

int base_collectgarbage(lua_State* L) {
  lua_setgcthreshold(L, luaL_optint(L, 1, 0));
  return 0;
}

// newproxy([false | true | proxy]): an empty userdata. With true it gets a fresh metatable of
// its own; given another proxy it shares that proxy's metatable. The metatables newproxy made
// are the keys of a weak table (the upvalue), so only a real proxy is accepted as a model.
int base_newproxy(lua_State* L) {
  lua_settop(L, 1);
  lua_newuserdata(L, 0);
  if (!lua_toboolean(L, 1)) return 1;
  if (lua_isboolean(L, 1)) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_pushboolean(L, 1);
    lua_rawset(L, lua_upvalueindex(1));
  } else {
    bool made_here = false;
    if (lua_getmetatable(L, 1)) {
      lua_rawget(L, lua_upvalueindex(1));
      made_here = lua_toboolean(L, -1) != 0;
      lua_pop(L, 1);
    }
    luaL_argcheck(L, made_here, 1, "boolean or proxy expected");
    lua_getmetatable(L, 1);
  }
  lua_setmetatable(L, 2);
  return 1;
}

int base_type(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushstring(L, lua_typename(L, lua_type(L, 1)));
  return 1;
}

int base_next(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_settop(L, 2);
  if (lua_next(L, 1)) return 2;
  lua_pushnil(L);
  return 1;
}

int base_pairs(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushliteral(L, "next");
  lua_rawget(L, LUA_GLOBALSINDEX);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

int base_ipairs(lua_State* L) {
  lua_Number i = lua_tonumber(L, 2);
  luaL_checktype(L, 1, LUA_TTABLE);
  if (i == 0 && lua_isnone(L, 2)) {
    lua_pushliteral(L, "ipairs");
    lua_rawget(L, LUA_GLOBALSINDEX);
    lua_pushvalue(L, 1);
    lua_pushnumber(L, 0);
    return 3;
  }
  i++;
  lua_pushnumber(L, i);
  lua_rawgeti(L, 1, lua::clamp_to_int(i));
  return lua_isnil(L, -1) ? 0 : 2;
}

// Reads an unsigned numeral of `base` the way a 32-bit strtoul does (saturating at
// 4294967295, a minus sign negating modulo 2^32). Answers false unless the whole text is
// used (trailing blanks allowed).
bool parse_unsigned(const char* s, int base, lua_Number* result) {
  while (std::isspace(static_cast<unsigned char>(*s))) s++;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
  uint64_t value = 0;
  bool overflow = false;
  const char* start = s;
  for (;; s++) {
    int c = static_cast<unsigned char>(*s);
    int digit = std::isdigit(c) ? c - '0' : (std::isalpha(c) ? std::tolower(c) - 'a' + 10 : 99);
    if (digit >= base) break;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFu) overflow = true, value = 0xFFFFFFFFu;
  }
  if (s == start) return false;
  while (std::isspace(static_cast<unsigned char>(*s))) s++;
  if (*s != '\0') return false;
  if (overflow) value = 0xFFFFFFFFu;
  else if (negative) value = (0x100000000ull - value) & 0xFFFFFFFFu;
  *result = static_cast<lua_Number>(value);
  return true;
}

int base_tonumber(lua_State* L) {
  int base = luaL_optint(L, 2, 10);
  if (base == 10) {
    luaL_checkany(L, 1);
    if (lua_isnumber(L, 1)) {
      lua_pushnumber(L, lua_tonumber(L, 1));
      return 1;
    }
  } else {
    std::string narrow;
    const char* text;
    if (lua_type(L, 1) == LUA_TWSTRING) {
      size_t n = lua_strlen(L, 1);
      const lua_WChar* units = lua_towstring(L, 1);
      luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
      if (n >= 100) {
        lua_pushnil(L);
        return 1;
      }
      for (size_t i = 0; i < n; i++) narrow += static_cast<char>(units[i] & 0xFF);
      text = narrow.c_str();
    } else {
      text = luaL_checkstring(L, 1);
      luaL_argcheck(L, 2 <= base && base <= 36, 2, "base out of range");
    }
    lua_Number n;
    if (parse_unsigned(text, base, &n)) {
      lua_pushnumber(L, n);
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

int base_tostring(lua_State* L) {
  char buffer[128];
  luaL_checkany(L, 1);
  if (luaL_callmeta(L, 1, "__tostring")) return 1;
  switch (lua_type(L, 1)) {
    case LUA_TNUMBER: lua_pushstring(L, lua_tostring(L, 1)); return 1;
    case LUA_TSTRING: lua_pushvalue(L, 1); return 1;
    case LUA_TWSTRING: {
      // The low byte of each unit.
      size_t n = lua_strlen(L, 1);
      const lua_WChar* units = lua_towstring(L, 1);
      std::string narrow(n, '\0');
      for (size_t i = 0; i < n; i++) narrow[i] = static_cast<char>(units[i] & 0xFF);
      lua_pushlstring(L, narrow.data(), n);
      return 1;
    }
    case LUA_TBOOLEAN: lua_pushstring(L, lua_toboolean(L, 1) ? "true" : "false"); return 1;
    case LUA_TNIL: lua_pushliteral(L, "nil"); return 1;
    case LUA_TTABLE: std::snprintf(buffer, sizeof(buffer), "table: %p", lua_topointer(L, 1)); break;
    case LUA_TFUNCTION: std::snprintf(buffer, sizeof(buffer), "function: %p", lua_topointer(L, 1)); break;
    case LUA_TUSERDATA:
    case LUA_TLIGHTUSERDATA: std::snprintf(buffer, sizeof(buffer), "userdata: %p", lua_touserdata(L, 1)); break;
    case LUA_TTHREAD: std::snprintf(buffer, sizeof(buffer), "thread: %p", static_cast<void*>(lua_tothread(L, 1))); break;
    default: buffer[0] = '\0'; break;
  }
  lua_pushstring(L, buffer);
  return 1;
}

void push_widened(lua_State* L, const char* s, size_t n) {
  std::u16string units(n, u'\0');
  // Bytes from 128 up widen as unsigned values (Latin-1).
  for (size_t i = 0; i < n; i++) units[i] = static_cast<unsigned char>(s[i]);
  lua_pushlwstring(L, reinterpret_cast<const lua_WChar*>(units.data()), n);
}

int base_towstring(lua_State* L) {
  char buffer[128];
  switch (lua_type(L, 1)) {
    case LUA_TNIL: push_widened(L, "nil", 3); return 1;
    case LUA_TNUMBER:
      lua_pushvalue(L, 1);
      lua_numbertowstring(L, -1);
      return 1;
    case LUA_TSTRING: push_widened(L, lua_tostring(L, 1), lua_strlen(L, 1)); return 1;
    case LUA_TWSTRING: lua_pushvalue(L, 1); return 1;
    case LUA_TTABLE:
    case LUA_TFUNCTION:
    case LUA_TUSERDATA:
    case LUA_TTHREAD: {
      int n = std::snprintf(buffer, sizeof(buffer), "%.40s: %p", lua_typename(L, lua_type(L, 1)),
                            lua_topointer(L, 1));
      push_widened(L, buffer, static_cast<size_t>(n));
      return 1;
    }
    default: return luaL_argerror(L, 1, "value expected");
  }
}

int base_assert(lua_State* L) {
  luaL_checkany(L, 1);
  if (!lua_toboolean(L, 1)) return luaL_error(L, "%s", luaL_optstring(L, 2, "assertion failed!"));
  lua_settop(L, 1);
  return 1;
}

int base_unpack(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int n = luaL_getn(L, 1);
  luaL_checkstack(L, n, "table too big to unpack");
  for (int i = 1; i <= n; i++) lua_rawgeti(L, 1, i);
  return n;
}

int base_pcall(lua_State* L) {
  luaL_checkany(L, 1);
  int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
  lua_pushboolean(L, status == 0);
  lua_insert(L, 1);
  return lua_gettop(L);
}

int base_xpcall(lua_State* L) {
  luaL_checkany(L, 2);
  lua_settop(L, 2);
  lua_insert(L, 1);  // the handler goes below the function
  int status = lua_pcall(L, 0, LUA_MULTRET, 1);
  lua_pushboolean(L, status == 0);
  lua_replace(L, 1);
  return lua_gettop(L);
}

int base_loadstring(lua_State* L) {
  size_t len;
  const char* s = luaL_checklstring(L, 1, &len);
  const char* chunkname = luaL_optstring(L, 2, s);
  if (luaL_loadbuffer(L, s, len, chunkname) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int base_loadfile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (luaL_loadfile(L, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int base_dofile(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  int base = lua_gettop(L);
  if (luaL_loadfile(L, name) != 0) lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

// The search path of require: the global LUA_PATH, else the environment's, else "?;?.lua".
const char* require_path(lua_State* L) {
  lua_getglobal(L, "LUA_PATH");
  const char* path = lua_tostring(L, -1);
  lua_pop(L, 1);
  if (path == nullptr) path = std::getenv("LUA_PATH");
  return path != nullptr ? path : "?;?.lua";
}

// Each template of the path with every '?' replaced by the package name, in order.
std::vector<std::string> candidate_files(const char* path, const char* name) {
  std::vector<std::string> out;
  std::string current;
  for (const char* p = path;; p++) {
    if (*p == ';' || *p == '\0') {
      if (!current.empty()) out.push_back(current);
      current.clear();
      if (*p == '\0') break;
    } else if (*p == '?') {
      current += name;
    } else {
      current += *p;
    }
  }
  return out;
}

int base_require(lua_State* L) {
  luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_getglobal(L, "_LOADED");
  if (!lua_istable(L, 2)) return luaL_error(L, "`_LOADED' is not a table");
  lua_pushvalue(L, 1);
  lua_rawget(L, 2);
  if (lua_toboolean(L, -1)) return 1;  // already loaded: its result
  std::string name = lua_tostring(L, 1);
  std::string path = require_path(L);
  int status = LUA_ERRFILE;
  for (const std::string& file : candidate_files(path.c_str(), name.c_str())) {
    lua_settop(L, 2);
    status = luaL_loadfile(L, file.c_str());
    if (status != LUA_ERRFILE) break;
  }
  if (status == LUA_ERRFILE) {
    return luaL_error(L, "could not load package `%s' from path `%s'", name.c_str(), path.c_str());
  }
  if (status != 0) return luaL_error(L, "error loading package `%s' (%s)", name.c_str(), lua_tostring(L, -1));
  // Run it with _REQUIREDNAME naming the package, restoring the previous name afterwards.
  lua_getglobal(L, "_REQUIREDNAME");
  lua_insert(L, -2);
  lua_pushvalue(L, 1);
  lua_setglobal(L, "_REQUIREDNAME");
  lua_call(L, 0, 1);
  lua_insert(L, -2);
  lua_setglobal(L, "_REQUIREDNAME");
  if (lua_isnil(L, -1)) {
    lua_pushboolean(L, 1);
    lua_replace(L, -2);
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, -2);
  lua_rawset(L, 2);  // remembered as loaded
  return 1;
}

// Coroutines.

int resume_with(lua_State* L, lua_State* co, int narg) {
  if (!lua_checkstack(co, narg)) luaL_error(L, "too many arguments to resume");
  lua_xmove(L, co, narg);
  int status = lua_resume(co, narg);
  if (status == 0) {
    int nres = lua_gettop(co);
    if (!lua_checkstack(L, nres)) luaL_error(L, "too many results to resume");
    lua_xmove(co, L, nres);
    return nres;
  }
  lua_xmove(co, L, 1);
  return -1;
}

int co_resume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co != nullptr, 1, "coroutine expected");
  int r = resume_with(L, co, lua_gettop(L) - 1);
  if (r < 0) {
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
  }
  lua_pushboolean(L, 1);
  lua_insert(L, -(r + 1));
  return r + 1;
}

int co_wrapped(lua_State* L) {
  lua_State* co = lua_tothread(L, lua_upvalueindex(1));
  int r = resume_with(L, co, lua_gettop(L));
  if (r < 0) {
    int t = lua_type(L, -1);
    if (t == LUA_TSTRING || t == LUA_TNUMBER) {  // a wide message cannot take a narrow prefix
      luaL_where(L, 1);
      lua_insert(L, -2);
      lua_concat(L, 2);
    }
    lua_error(L);
  }
  return r;
}

int co_create(lua_State* L) {
  lua_State* co = lua_newthread(L);
  luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 1);
  return 1;
}

int co_wrap(lua_State* L) {
  co_create(L);
  lua_pushcclosure(L, co_wrapped, 1);
  return 1;
}

int coroutine_yield(lua_State* L) { return lua_yield(L, lua_gettop(L)); }

int co_status(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argcheck(L, co != nullptr, 1, "coroutine expected");
  if (L == co) {
    lua_pushliteral(L, "running");
  } else {
    lua_Debug ar;
    if (lua_getstack(co, 0, &ar) == 0 && lua_gettop(co) == 0 && !lua_isyielded(co)) lua_pushliteral(L, "dead");
    else lua_pushliteral(L, "suspended");
  }
  return 1;
}

const luaL_reg base_functions[] = {
    {"error", base_error},
    {"getfenv", base_getfenv},
    {"setfenv", base_setfenv},
    {"next", base_next},
    {"ipairs", base_ipairs},
    {"pairs", base_pairs},
    {"print", base_print},
    {"tonumber", base_tonumber},
    {"tostring", base_tostring},
    {"towstring", base_towstring},
    {"type", base_type},
    {"assert", base_assert},
    {"unpack", base_unpack},
    {"rawequal", base_rawequal},
    {"rawget", base_rawget},
    {"rawset", base_rawset},
    {"pcall", base_pcall},
    {"xpcall", base_xpcall},
    {"collectgarbage", base_collectgarbage},
    {"gcinfo", base_gcinfo},
    {"loadstring", base_loadstring},
    {"loadfile", base_loadfile},
    {"dofile", base_dofile},
    {"require", base_require},
    {nullptr, nullptr},
};

const luaL_reg coroutine_functions[] = {
    {"create", co_create}, {"wrap", co_wrap},     {"resume", co_resume},
    {"yield", coroutine_yield},   {"status", co_status}, {nullptr, nullptr},
};

const char* const type_table_keys[] = {"_boolean", "_lightuserdata", "_number", "_string", "_table",
                                       "_function", "_userdata", "_thread", "_wstring"};

}  // namespace

int luaopen_base(lua_State* L) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  luaL_openlib(L, nullptr, base_functions, 0);
  // The two functions that read "__metatable" keep that name as an upvalue.
  lua_pushliteral(L, "getmetatable");
  lua_pushliteral(L, "__metatable");
  lua_pushcclosure(L, base_getmetatable, 1);
  lua_rawset(L, -3);
  lua_pushliteral(L, "setmetatable");
  lua_pushliteral(L, "__metatable");
  lua_pushcclosure(L, base_setmetatable, 1);
  lua_rawset(L, -3);
  lua_pushliteral(L, "newproxy");
  lua_newtable(L);  // the metatables newproxy made, held weakly
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -2);
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  lua_pushcclosure(L, base_newproxy, 1);
  lua_rawset(L, -3);
  lua_pushliteral(L, "_VERSION");
  lua_pushliteral(L, LUA_VERSION);
  lua_rawset(L, -3);
  lua_pushliteral(L, "_G");
  lua_pushvalue(L, -2);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  luaL_openlib(L, LUA_COLIBNAME, coroutine_functions, 0);
  lua_pop(L, 1);
  lua_newtable(L);
  lua_setglobal(L, "_LOADED");  // what require has loaded, by package name
  // The per-type tables as they are now, under well-known registry keys.
  for (int tag = LUA_TBOOLEAN; tag <= LUA_TWSTRING; tag++) {
    lua_pushstring(L, type_table_keys[tag - 1]);
    lua_pushtypetable(L, tag);
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
  return 0;
}
