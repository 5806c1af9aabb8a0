#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include "core/io/file.h"
#include "core/lua/lauxlib.h"
#include "core/lua/number_cast.h"

namespace {

// Stack pieces above which the buffer merges some of them.
constexpr int BUFFER_PIECE_LIMIT = LUA_MINSTACK / 2;
// Registry slots of the auxiliary library: the free list of references and the table of list
// sizes set by luaL_setn. References are numbered above them.
constexpr int FREELIST_REF = 1;
constexpr int SIZES_REF = 2;
constexpr int RESERVED_REFS = 2;

int abs_index(lua_State* L, int i) { return (i > 0 || i <= LUA_REGISTRYINDEX) ? i : lua_gettop(L) + i + 1; }

void tag_error(lua_State* L, int narg, int tag) { luaL_typerror(L, narg, lua_typename(L, tag)); }

size_t buffer_used(luaL_Buffer* B) { return static_cast<size_t>(B->p - B->buffer); }

void push_piece(luaL_Buffer* B, const char* data, size_t bytes) {
  if (B->wide) lua_pushlwstring(B->L, reinterpret_cast<const lua_WChar*>(data), bytes / 2);
  else lua_pushlstring(B->L, data, bytes);
}

bool empty_buffer(luaL_Buffer* B) {
  size_t n = buffer_used(B);
  if (n == 0) return false;
  // A wide buffer only ever holds whole units.
  alignas(lua_WChar) char copy[LUAL_BUFFERSIZE];
  std::memcpy(copy, B->buffer, n);
  push_piece(B, copy, n);
  B->p = B->buffer;
  B->lvl++;
  return true;
}

// Joins the top pieces while the newer one is at least as long as the one below, so the stack
// holds few pieces of decreasing size.
void adjust_stack(luaL_Buffer* B) {
  if (B->lvl <= 1) return;
  lua_State* L = B->L;
  int toget = 1;
  size_t toplen = lua_strlen(L, -1);
  do {
    size_t l = lua_strlen(L, -(toget + 1));
    if (B->lvl - toget + 1 >= BUFFER_PIECE_LIMIT || toplen > l) {
      toplen += l;
      toget++;
    } else {
      break;
    }
  } while (toget < B->lvl);
  lua_concat(L, toget);
  B->lvl = B->lvl - toget + 1;
}

struct BufferReader {
  const char* data;
  size_t size;
};

const char* read_buffer(lua_State*, void* ud, size_t* size) {
  BufferReader* r = static_cast<BufferReader*>(ud);
  if (r->size == 0) return nullptr;
  *size = r->size;
  r->size = 0;
  return r->data;
}

// Reads an engine file 512 bytes at a time.
struct FileReader {
  TFile* file;
  char buffer[512];
};

const char* read_file(lua_State*, void* ud, size_t* size) {
  FileReader* r = static_cast<FileReader*>(ud);
  if (FileEof(r->file)) return nullptr;
  *size = FileRead(r->file, r->buffer, sizeof(r->buffer));
  return *size > 0 ? r->buffer : nullptr;
}

int file_error(lua_State* L, const char* name, int saved_errno) {
  lua_pushfstring(L, "cannot read %s: %s", name, std::strerror(saved_errno));
  return LUA_ERRFILE;
}

}  // namespace

int luaL_loadfile(lua_State* L, const char* filename) {
  // Scripts come from named files only; there is no standard input to read instead.
  if (filename == nullptr) return file_error(L, "stdin", ENOENT);
  // Text mode first; a chunk whose first byte is neither blank nor printable is compiled
  // code, read again in binary mode.
  errno = 0;
  FileReader reader;
  reader.file = FileOpen(filename, kFileReadText);
  if (reader.file == nullptr) return file_error(L, filename, errno != 0 ? errno : ENOENT);
  int first = FileGetC(reader.file);
  if (first != -1 && !std::isspace(first) && !std::isprint(first)) {
    FileClose(reader.file);
    reader.file = FileOpen(filename, kFileReadBinary);
    if (reader.file == nullptr) return file_error(L, filename, errno != 0 ? errno : ENOENT);
  } else if (first != -1) {
    FileUngetC(reader.file);
  }
  lua_pushfstring(L, "@%s", filename);
  int status = lua_load(L, read_file, &reader, lua_tostring(L, -1));
  lua_remove(L, -2);  // the chunk name, below the function or the message
  if (FileIsClosed(reader.file)) {
    FileClose(reader.file);
    lua_pop(L, 1);
    return file_error(L, filename, errno != 0 ? errno : EIO);
  }
  FileClose(reader.file);
  return status;
}

void luaL_openlib(lua_State* L, const char* libname, const luaL_reg* l, int nup) {
  if (libname != nullptr) {
    lua_pushstring(L, libname);
    lua_gettable(L, LUA_GLOBALSINDEX);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushstring(L, libname);
      lua_pushvalue(L, -2);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
    lua_insert(L, -(nup + 1));
  }
  for (; l->name != nullptr; l++) {
    lua_pushstring(L, l->name);
    for (int i = 0; i < nup; i++) lua_pushvalue(L, -(nup + 1));
    lua_pushcclosure(L, l->func, nup);
    lua_settable(L, -(nup + 3));
  }
  lua_pop(L, nup);
}

int luaL_getmetafield(lua_State* L, int obj, const char* event) {
  if (!lua_getmetatable(L, obj)) return 0;
  lua_pushstring(L, event);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return 0;
  }
  lua_remove(L, -2);
  return 1;
}

int luaL_callmeta(lua_State* L, int obj, const char* event) {
  obj = abs_index(L, obj);
  if (!luaL_getmetafield(L, obj, event)) return 0;
  lua_pushvalue(L, obj);
  lua_call(L, 1, 1);
  return 1;
}

int luaL_typerror(lua_State* L, int narg, const char* tname) {
  const char* msg = lua_pushfstring(L, "%s expected, got %s", tname, lua_typename(L, lua_type(L, narg)));
  return luaL_argerror(L, narg, msg);
}

int luaL_argerror(lua_State* L, int narg, const char* extramsg) {
  lua_Debug ar;
  const char* name = nullptr;
  if (lua_getstack(L, 0, &ar)) {
    lua_getinfo(L, "n", &ar);
    name = ar.name;
    if (std::strcmp(ar.namewhat, "method") == 0) {
      narg--;
      if (narg == 0) return luaL_error(L, "calling `%s' on bad self (%s)", name, extramsg);
    }
  }
  return luaL_error(L, "bad argument #%d to `%s' (%s)", narg, name != nullptr ? name : "?", extramsg);
}

const char* luaL_checklstring(lua_State* L, int narg, size_t* len) {
  const char* s = lua_tostring(L, narg);
  if (s == nullptr) tag_error(L, narg, LUA_TSTRING);
  if (len != nullptr) *len = lua_strlen(L, narg);
  return s;
}

const char* luaL_optlstring(lua_State* L, int narg, const char* def, size_t* len) {
  if (lua_isnoneornil(L, narg)) {
    if (len != nullptr) *len = def != nullptr ? std::strlen(def) : 0;
    return def;
  }
  return luaL_checklstring(L, narg, len);
}

const lua_WChar* luaL_checkwstring(lua_State* L, int narg, size_t* len) {
  const lua_WChar* s = lua_towstring(L, narg);
  if (s == nullptr) tag_error(L, narg, LUA_TWSTRING);
  if (len != nullptr) *len = lua_strlen(L, narg);
  return s;
}

lua_Number luaL_checknumber(lua_State* L, int narg) {
  lua_Number d = lua_tonumber(L, narg);
  if (d == 0 && !lua_isnumber(L, narg)) tag_error(L, narg, LUA_TNUMBER);
  return d;
}

lua_Number luaL_optnumber(lua_State* L, int narg, lua_Number def) {
  if (lua_isnoneornil(L, narg)) return def;
  return luaL_checknumber(L, narg);
}

void luaL_checkstack(lua_State* L, int space, const char* mes) {
  if (!lua_checkstack(L, space)) luaL_error(L, "stack overflow (%s)", mes);
}

void luaL_checktype(lua_State* L, int narg, int t) {
  if (lua_type(L, narg) != t) tag_error(L, narg, t);
}

void luaL_checkany(lua_State* L, int narg) {
  if (lua_type(L, narg) == LUA_TNONE) luaL_argerror(L, narg, "value expected");
}

int luaL_newmetatable(lua_State* L, const char* tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return 0;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushstring(L, tname);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry.name = metatable
  lua_pushvalue(L, -1);
  lua_pushstring(L, tname);
  lua_rawset(L, LUA_REGISTRYINDEX);  // registry[metatable] = name
  return 1;
}

void luaL_getmetatable(lua_State* L, const char* tname) {
  lua_pushstring(L, tname);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void* luaL_checkudata(lua_State* L, int ud, const char* tname) {
  const char* tn;
  if (!lua_getmetatable(L, ud)) return nullptr;
  lua_rawget(L, LUA_REGISTRYINDEX);
  tn = lua_tostring(L, -1);
  if (tn != nullptr && std::strcmp(tn, tname) == 0) {
    lua_pop(L, 1);
    return lua_touserdata(L, ud);
  }
  lua_pop(L, 1);
  return nullptr;
}

void luaL_where(lua_State* L, int level) {
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline > 0) {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushliteral(L, "");
}

int luaL_error(lua_State* L, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  luaL_where(L, 1);
  lua_pushvfstring(L, fmt, args);
  va_end(args);
  lua_concat(L, 2);
  return lua_error(L);
}

int luaL_findstring(const char* name, const char* const list[]) {
  for (int i = 0; list[i] != nullptr; i++) {
    if (std::strcmp(list[i], name) == 0) return i;
  }
  return -1;
}

namespace {

// A field or size entry on the stack top as a size: its value when it is a number that is not
// negative, else -1. Pops `count` values.
int pop_size(lua_State* L, int count) {
  int n = lua_type(L, -1) == LUA_TNUMBER ? lua::clamp_to_int(lua_tonumber(L, -1)) : -1;
  lua_pop(L, count);
  return n;
}

// Pushes the registry's table of explicit list sizes, keyed weakly by the lists, so that a
// size set on a table without a field "n" lives outside the table and dies with it.
void push_sizes(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, SIZES_REF);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "__mode");
  lua_pushliteral(L, "k");
  lua_rawset(L, -3);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawseti(L, LUA_REGISTRYINDEX, SIZES_REF);
}

}  // namespace

int luaL_getn(lua_State* L, int t) {
  t = abs_index(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  int n = pop_size(L, 1);
  if (n >= 0) return n;
  push_sizes(L);
  lua_pushvalue(L, t);
  lua_rawget(L, -2);
  n = pop_size(L, 2);
  if (n >= 0) return n;
  // Neither: the count of elements before the first nil.
  for (n = 1;; n++) {
    lua_rawgeti(L, t, n);
    bool end = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (end || n == INT_MAX) break;
  }
  return n - 1;
}

void luaL_setn(lua_State* L, int t, int n) {
  t = abs_index(L, t);
  lua_pushliteral(L, "n");
  lua_rawget(L, t);
  if (pop_size(L, 1) >= 0) {
    // The table keeps its own size in a numeric field "n": update that.
    lua_pushliteral(L, "n");
    lua_pushnumber(L, n);
    lua_rawset(L, t);
  } else {
    push_sizes(L);
    lua_pushvalue(L, t);
    lua_pushnumber(L, n);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
}

int luaL_ref(lua_State* L, int t) {
  t = abs_index(L, t);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return LUA_REFNIL;
  }
  lua_rawgeti(L, t, FREELIST_REF);
  int ref = lua::clamp_to_int(lua_tonumber(L, -1));
  lua_pop(L, 1);
  if (ref != 0) {
    lua_rawgeti(L, t, ref);
    lua_rawseti(L, t, FREELIST_REF);
  } else {
    // New references count up from the reserved ones; the count lives in the table's slot 0.
    lua_rawgeti(L, t, 0);
    ref = lua::clamp_to_int(lua_tonumber(L, -1));
    lua_pop(L, 1);
    if (ref < RESERVED_REFS) ref = RESERVED_REFS;
    if (ref == INT_MAX) {  // every number taken: no reference
      lua_pop(L, 1);
      return LUA_NOREF;
    }
    ref++;
    lua_pushnumber(L, ref);
    lua_rawseti(L, t, 0);
  }
  lua_rawseti(L, t, ref);
  return ref;
}

void luaL_unref(lua_State* L, int t, int ref) {
  if (ref < 0) return;
  t = abs_index(L, t);
  lua_rawgeti(L, t, FREELIST_REF);
  lua_rawseti(L, t, ref);  // t[ref] = t[FREELIST_REF]
  lua_pushnumber(L, ref);
  lua_rawseti(L, t, FREELIST_REF);  // t[FREELIST_REF] = ref
}

int luaL_loadbuffer(lua_State* L, const char* buff, size_t size, const char* name) {
  BufferReader reader{buff, size};
  return lua_load(L, read_buffer, &reader, name);
}

int lua_dobuffer(lua_State* L, const char* buff, size_t size, const char* name) {
  int status = luaL_loadbuffer(L, buff, size, name);
  if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, 0);
  return status;
}

int lua_dostring(lua_State* L, const char* str) { return lua_dobuffer(L, str, std::strlen(str), str); }

void luaL_buffinit(lua_State* L, luaL_Buffer* B) {
  B->L = L;
  B->p = B->buffer;
  B->lvl = 0;
  B->wide = 0;
}

void luaL_wbuffinit(lua_State* L, luaL_Buffer* B) {
  luaL_buffinit(L, B);
  B->wide = 1;
}

char* luaL_prepbuffer(luaL_Buffer* B) {
  if (empty_buffer(B)) adjust_stack(B);
  return B->buffer;
}

void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l) {
  while (l > 0) {
    size_t room = LUAL_BUFFERSIZE - buffer_used(B);
    if (room == 0) {
      luaL_prepbuffer(B);
      continue;
    }
    size_t n = l < room ? l : room;
    std::memcpy(B->p, s, n);
    B->p += n;
    s += n;
    l -= n;
  }
}

void luaL_addstring(luaL_Buffer* B, const char* s) { luaL_addlstring(B, s, std::strlen(s)); }

void luaL_addlwstring(luaL_Buffer* B, const lua_WChar* s, size_t l) {
  luaL_addlstring(B, reinterpret_cast<const char*>(s), l * sizeof(lua_WChar));
}

void luaL_addvalue(luaL_Buffer* B) {
  lua_State* L = B->L;
  // Read the value in the buffer's own form first: that converts a number to a wide string
  // for a wide buffer (and to a narrow one otherwise) before its length is taken.
  const void* data = B->wide ? static_cast<const void*>(lua_towstring(L, -1)) : lua_tostring(L, -1);
  size_t units = lua_strlen(L, -1);
  size_t bytes = B->wide ? units * 2 : units;
  if (data == nullptr) {
    // Text of the other width, or no text at all: the error a concatenation would raise.
    luaL_error(L, "attempt to concatenate a %s value", lua_typename(L, lua_type(L, -1)));
  }
  if (bytes <= LUAL_BUFFERSIZE - buffer_used(B)) {
    std::memcpy(B->p, data, bytes);
    B->p += bytes;
    lua_pop(L, 1);
  } else {
    if (empty_buffer(B)) lua_insert(L, -2);  // the value goes above the spilled piece
    B->lvl++;
    adjust_stack(B);
  }
}

void luaL_pushresult(luaL_Buffer* B) {
  empty_buffer(B);
  if (B->lvl == 0) {
    push_piece(B, B->buffer, 0);
    return;
  }
  lua_concat(B->L, B->lvl);
  B->lvl = 1;
}
