// The script language's native interface: a stack of values per state (thread), manipulated
// by index from native code. Positive indices count from the bottom of the current call's
// frame (1 is the first argument), negative ones from the top; the pseudo-indices below name
// the registry, the globals, a native closure's upvalues and the registry's integer keys.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#define LUA_VERSION "Lua 5.0.2"
#define LUA_SIGNATURE "\033Lua"

// Marks "as many results as the call produces".
#define LUA_MULTRET (-1)

// Pseudo-indices.
#define LUA_REGISTRYINDEX (-10000)
#define LUA_GLOBALSINDEX (-10001)
#define lua_upvalueindex(i) (LUA_GLOBALSINDEX - (i))
// Below this index, -40000 - idx names the registry's integer key (read-only).
#define LUA_REGISTRYINTINDEX (-40000)
#define lua_registryintindex(n) (LUA_REGISTRYINTINDEX - (n))

// Status codes of loads, calls and resumes.
#define LUA_ERRRUN 1
#define LUA_ERRFILE 2
#define LUA_ERRSYNTAX 3
#define LUA_ERRMEM 4
#define LUA_ERRERR 5

// Type tags.
#define LUA_TNONE (-1)
#define LUA_TNIL 0
#define LUA_TBOOLEAN 1
#define LUA_TLIGHTUSERDATA 2
#define LUA_TNUMBER 3
#define LUA_TSTRING 4
#define LUA_TTABLE 5
#define LUA_TFUNCTION 6
#define LUA_TUSERDATA 7
#define LUA_TTHREAD 8
#define LUA_TWSTRING 9
// Number of tags that have a per-type table (nil to the internal prototype tag).
#define LUA_NUMTYPETABLES 11

#define LUA_MINSTACK 20

typedef double lua_Number;
// One unit of a wide string (UTF-16 as the rest of the system uses it).
typedef uint16_t lua_WChar;

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);
// Supplies the next piece of a chunk; answers null (or a size of 0) at the end.
typedef const char* (*lua_Chunkreader)(lua_State* L, void* ud, size_t* size);
// Receives the pieces of a dumped chunk; a non-zero answer stops the dump.
typedef int (*lua_Chunkwriter)(lua_State* L, const void* p, size_t size, void* ud);

// The process-wide allocator: (user value, block or null, old size, new size or 0 to release,
// always 0, the requesting thread's scratch-buffer flag). Answers the new block or null.
typedef void* (*lua_Alloc)(void* ud, void* block, size_t old_size, size_t new_size, int zero,
                           int alloc_flag);

// Installs the allocator that states created from now on use; null restores the default
// (realloc and free). Existing states keep theirs.
void lua_setdefaultallocator(lua_Alloc f, void* ud);
void lua_getdefaultallocator(lua_Alloc* f, void** ud);

// State life cycle.
lua_State* lua_open();
void lua_close(lua_State* L);
lua_State* lua_newthread(lua_State* L);
lua_CFunction lua_atpanic(lua_State* L, lua_CFunction panicf);

// Stack manipulation.
int lua_gettop(lua_State* L);
void lua_settop(lua_State* L, int idx);
void lua_pushvalue(lua_State* L, int idx);
void lua_remove(lua_State* L, int idx);
void lua_insert(lua_State* L, int idx);
void lua_replace(lua_State* L, int idx);
int lua_checkstack(lua_State* L, int extra);
void lua_xmove(lua_State* from, lua_State* to, int n);

// Access (stack to native).
int lua_isnumber(lua_State* L, int idx);
int lua_isstring(lua_State* L, int idx);
int lua_iscfunction(lua_State* L, int idx);
int lua_isuserdata(lua_State* L, int idx);
int lua_type(lua_State* L, int idx);
const char* lua_typename(lua_State* L, int tp);
int lua_equal(lua_State* L, int idx1, int idx2);
int lua_rawequal(lua_State* L, int idx1, int idx2);
int lua_lessthan(lua_State* L, int idx1, int idx2);
lua_Number lua_tonumber(lua_State* L, int idx);
int lua_toboolean(lua_State* L, int idx);
const char* lua_tostring(lua_State* L, int idx);
size_t lua_strlen(lua_State* L, int idx);
const lua_WChar* lua_towstring(lua_State* L, int idx);
lua_CFunction lua_tocfunction(lua_State* L, int idx);
void* lua_touserdata(lua_State* L, int idx);
lua_State* lua_tothread(lua_State* L, int idx);
const void* lua_topointer(lua_State* L, int idx);

// Push (native to stack).
void lua_pushnil(lua_State* L);
void lua_pushnumber(lua_State* L, lua_Number n);
void lua_pushlstring(lua_State* L, const char* s, size_t len);
void lua_pushstring(lua_State* L, const char* s);
const char* lua_pushvfstring(lua_State* L, const char* fmt, va_list argp);
const char* lua_pushfstring(lua_State* L, const char* fmt, ...);
void lua_pushlwstring(lua_State* L, const lua_WChar* s, size_t len);
void lua_pushwstring(lua_State* L, const lua_WChar* s);
void lua_pushcclosure(lua_State* L, lua_CFunction fn, int n);
// Pushes every upvalue of the running native closure; answers how many.
int lua_pushupvalues(lua_State* L);
void lua_pushboolean(lua_State* L, int b);
void lua_pushlightuserdata(lua_State* L, void* p);
void lua_pushpointerbox(lua_State* L, void* p);
void lua_pushtypetable(lua_State* L, int tag);

// Get.
void lua_gettable(lua_State* L, int idx);
void lua_rawget(lua_State* L, int idx);
void lua_rawgeti(lua_State* L, int idx, int n);
void lua_newtable(lua_State* L);
void* lua_newuserdata(lua_State* L, size_t sz);
int lua_getmetatable(lua_State* L, int objindex);
void lua_getfenv(lua_State* L, int idx);

// Set.
void lua_settable(lua_State* L, int idx);
void lua_rawset(lua_State* L, int idx);
void lua_rawseti(lua_State* L, int idx, int n);
int lua_setmetatable(lua_State* L, int objindex);
int lua_setfenv(lua_State* L, int idx);
void lua_settypetable(lua_State* L, int tag);

// Calls, loads and dumps.
void lua_call(lua_State* L, int nargs, int nresults);
int lua_pcall(lua_State* L, int nargs, int nresults, int errfunc);
int lua_cpcall(lua_State* L, lua_CFunction func, void* ud);
int lua_load(lua_State* L, lua_Chunkreader reader, void* dt, const char* chunkname);
int lua_dump(lua_State* L, lua_Chunkwriter writer, void* data);

// Coroutines.
int lua_yield(lua_State* L, int nresults);
int lua_resume(lua_State* L, int narg);
// True while the thread is suspended in a yield.
int lua_isyielded(lua_State* L);
// True when a native function running on this thread may yield (no native boundary between it
// and the resume that started the thread).
int lua_canyield(lua_State* L);

// Garbage collection (sizes in kilobytes).
int lua_getgcthreshold(lua_State* L);
int lua_getgccount(lua_State* L);
void lua_setgcthreshold(lua_State* L, int newthreshold);

// Miscellaneous.
const char* lua_version();
int lua_error(lua_State* L);
int lua_next(lua_State* L, int idx);
void lua_concat(lua_State* L, int n);
size_t lua_wcslen(const lua_WChar* s);
int lua_numbertowstring(lua_State* L, int idx);
int lua_getn(lua_State* L, int idx);

// Debug interface: call records, local variables, upvalues and hooks.
#define LUA_IDSIZE 80

#define LUA_HOOKCALL 0
#define LUA_HOOKRET 1
#define LUA_HOOKLINE 2
#define LUA_HOOKCOUNT 3
#define LUA_HOOKTAILRET 4

#define LUA_MASKCALL (1 << LUA_HOOKCALL)
#define LUA_MASKRET (1 << LUA_HOOKRET)
#define LUA_MASKLINE (1 << LUA_HOOKLINE)
#define LUA_MASKCOUNT (1 << LUA_HOOKCOUNT)

struct lua_Debug {
  int event;
  const char* name;      // (n)
  const char* namewhat;  // (n) "global", "local", "field", "method", "upvalue" or ""
  const char* what;      // (S) "Lua", "C", "main" or "tail"
  const char* source;    // (S)
  int currentline;       // (l)
  int nups;              // (u)
  int linedefined;       // (S)
  char short_src[LUA_IDSIZE];
  int i_ci;  // private: the call record
};
int lua_getstack(lua_State* L, int level, lua_Debug* ar);
int lua_getinfo(lua_State* L, const char* what, lua_Debug* ar);
const char* lua_getlocal(lua_State* L, const lua_Debug* ar, int n);
const char* lua_setlocal(lua_State* L, const lua_Debug* ar, int n);
const char* lua_getupvalue(lua_State* L, int funcindex, int n);
const char* lua_setupvalue(lua_State* L, int funcindex, int n);

// A hook runs on the events of its mask: calls, returns, each new line, every `count`
// instructions. Hooks are not called while a hook runs; a hook may raise an error.
typedef void (*lua_Hook)(lua_State* L, lua_Debug* ar);
int lua_sethook(lua_State* L, lua_Hook func, int mask, int count);
lua_Hook lua_gethook(lua_State* L);
int lua_gethookmask(lua_State* L);
int lua_gethookcount(lua_State* L);

// Convenience macros of the classic interface.
#define lua_pop(L, n) lua_settop(L, -(n)-1)
#define lua_register(L, n, f) (lua_pushstring(L, n), lua_pushcfunction(L, f), lua_settable(L, LUA_GLOBALSINDEX))
#define lua_pushcfunction(L, f) lua_pushcclosure(L, f, 0)
#define lua_isfunction(L, n) (lua_type(L, n) == LUA_TFUNCTION)
#define lua_istable(L, n) (lua_type(L, n) == LUA_TTABLE)
#define lua_islightuserdata(L, n) (lua_type(L, n) == LUA_TLIGHTUSERDATA)
#define lua_isnil(L, n) (lua_type(L, n) == LUA_TNIL)
#define lua_isboolean(L, n) (lua_type(L, n) == LUA_TBOOLEAN)
#define lua_isnone(L, n) (lua_type(L, n) == LUA_TNONE)
#define lua_isnoneornil(L, n) (lua_type(L, n) <= 0)
#define lua_iswstring(L, n) (lua_type(L, n) == LUA_TWSTRING)
#define lua_pushliteral(L, s) lua_pushlstring(L, "" s, (sizeof(s) / sizeof(char)) - 1)
#define lua_getregistry(L) lua_pushvalue(L, LUA_REGISTRYINDEX)
#define lua_getglobal(L, s) (lua_pushstring(L, s), lua_gettable(L, LUA_GLOBALSINDEX))
#define lua_setglobal(L, s) (lua_pushstring(L, s), lua_insert(L, -2), lua_settable(L, LUA_GLOBALSINDEX))
