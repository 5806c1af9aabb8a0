// The auxiliary library: argument checking, errors with positions, references, string buffers
// (narrow and wide) and loading chunks from memory.
#pragma once

#include <cstdio>

#include "core/lua/lua.h"
#include "core/lua/number_cast.h"

struct luaL_reg {
  const char* name;
  lua_CFunction func;
};

void luaL_openlib(lua_State* L, const char* libname, const luaL_reg* l, int nup);
int luaL_getmetafield(lua_State* L, int obj, const char* e);
int luaL_callmeta(lua_State* L, int obj, const char* e);
int luaL_typerror(lua_State* L, int narg, const char* tname);
int luaL_argerror(lua_State* L, int numarg, const char* extramsg);
const char* luaL_checklstring(lua_State* L, int numArg, size_t* l);
const char* luaL_optlstring(lua_State* L, int numArg, const char* def, size_t* l);
const lua_WChar* luaL_checkwstring(lua_State* L, int numArg, size_t* l);
lua_Number luaL_checknumber(lua_State* L, int numArg);
lua_Number luaL_optnumber(lua_State* L, int nArg, lua_Number def);
void luaL_checkstack(lua_State* L, int sz, const char* msg);
void luaL_checktype(lua_State* L, int narg, int t);
void luaL_checkany(lua_State* L, int narg);
int luaL_newmetatable(lua_State* L, const char* tname);
void luaL_getmetatable(lua_State* L, const char* tname);
void* luaL_checkudata(lua_State* L, int ud, const char* tname);
void luaL_where(lua_State* L, int lvl);
int luaL_error(lua_State* L, const char* fmt, ...);
int luaL_findstring(const char* st, const char* const lst[]);
int luaL_ref(lua_State* L, int t);
void luaL_unref(lua_State* L, int t, int ref);
int luaL_getn(lua_State* L, int t);
void luaL_setn(lua_State* L, int t, int n);
int luaL_loadbuffer(lua_State* L, const char* buff, size_t sz, const char* name);
// Loads a chunk from an engine file by its logical name (archives and the asset folder alike),
// named "@<name>". Answers LUA_ERRFILE with "cannot read <name>: <reason>" when it cannot.
int luaL_loadfile(lua_State* L, const char* filename);

#define LUA_NOREF (-2)
#define LUA_REFNIL (-1)

// The classic reference calls, kept for code written against them.
#define lua_ref(L, lock) \
  ((lock) ? luaL_ref(L, LUA_REGISTRYINDEX) : (luaL_error(L, "unlocked references are obsolete"), 0))
#define lua_unref(L, ref) luaL_unref(L, LUA_REGISTRYINDEX, (ref))
#define lua_getref(L, ref) lua_rawgeti(L, LUA_REGISTRYINDEX, ref)

// Loads and runs a chunk from memory; answers 0 or the error status (message on the stack).
int lua_dobuffer(lua_State* L, const char* buff, size_t sz, const char* name);
int lua_dostring(lua_State* L, const char* str);

#define luaL_argcheck(L, cond, numarg, extramsg) \
  if (!(cond)) luaL_argerror(L, numarg, extramsg)
#define luaL_checkstring(L, n) (luaL_checklstring(L, (n), nullptr))
#define luaL_optstring(L, n, d) (luaL_optlstring(L, (n), (d), nullptr))
// Integer arguments are truncated toward zero and clamped to the type's range (NaN gives 0).
#define luaL_checkint(L, n) (lua::clamp_to_int(luaL_checknumber(L, n)))
#define luaL_checklong(L, n) (lua::clamp_to_long(luaL_checknumber(L, n)))
#define luaL_optint(L, n, d) (lua::clamp_to_int(luaL_optnumber(L, n, static_cast<lua_Number>(d))))
#define luaL_optlong(L, n, d) (lua::clamp_to_long(luaL_optnumber(L, n, static_cast<lua_Number>(d))))

// String buffers: pieces collect in `buffer` and spill onto the stack as strings (or wide
// strings when opened with luaL_wbuffinit, where the bytes are 16-bit units).
#define LUAL_BUFFERSIZE 512

struct luaL_Buffer {
  char* p;     // current position in buffer
  int lvl;     // pieces on the stack
  int wide;    // collects 16-bit units
  lua_State* L;
  char buffer[LUAL_BUFFERSIZE];
};

#define luaL_putchar(B, c) \
  ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), (*(B)->p++ = static_cast<char>(c)))
#define luaL_addsize(B, n) ((B)->p += (n))

void luaL_buffinit(lua_State* L, luaL_Buffer* B);
void luaL_wbuffinit(lua_State* L, luaL_Buffer* B);
char* luaL_prepbuffer(luaL_Buffer* B);
void luaL_addlstring(luaL_Buffer* B, const char* s, size_t l);
void luaL_addstring(luaL_Buffer* B, const char* s);
void luaL_addlwstring(luaL_Buffer* B, const lua_WChar* s, size_t l);
void luaL_addvalue(luaL_Buffer* B);
void luaL_pushresult(luaL_Buffer* B);
