// A state is one thread of script execution (lua_State: its value stack and call records);
// the threads made from one lua_open share a GlobalState (strings, registry, collector,
// per-type tables, allocator).
#pragma once

#include "core/lua/function.h"
#include "core/lua/lua_string.h"
#include "core/lua/memory.h"
#include "core/lua/table.h"
#include "core/lua/value.h"

namespace lua {

// Metamethod events, in the order the absent-event cache of tables uses the first five.
enum Event : int {
  EV_INDEX,
  EV_NEWINDEX,
  EV_GC,
  EV_MODE,
  EV_EQ,
  EV_ADD,
  EV_SUB,
  EV_MUL,
  EV_DIV,
  EV_POW,
  EV_UNM,
  EV_LT,
  EV_LE,
  EV_CONCAT,
  EV_CALL,
  NUM_EVENTS
};

// Call record flags.
constexpr uint8_t CALL_LUA = 1;      // a script function (else a native one)
constexpr uint8_t CALL_FRESH = 2;    // entered from native code: the VM loop returns when it ends
constexpr uint8_t CALL_TAIL = 4;     // reached through a tail call (frames were lost)
constexpr uint8_t CALL_YIELDED = 8;  // a native function of this record yielded

struct CallInfo {
  Value* func;                  // the called value's slot; results go here
  Value* base;                  // first register (script) or first argument (native)
  Value* top;                   // highest slot the call may use
  const Instruction* savedpc;   // script: next instruction to run
  int nresults;                 // results wanted, LUA_MULTRET for all
  uint8_t flags;
  int tailcalls;                // tail calls folded into this record
};

struct GlobalState {
  // Interned strings: buckets chained through String::intern_next.
  String** strings = nullptr;
  int strings_size = 0;
  uint32_t strings_count = 0;
  ScratchBuffer concat_buffer;

  // Collector (gc.cpp): every object except strings is on `all_objects`.
  GCObject* all_objects = nullptr;
  GCObject* to_finalize = nullptr;  // userdata whose __gc is pending, in call order
  int threads = 0;                  // threads on `all_objects` (every one but the main thread)
  int userdata = 0;                 // full userdata on `all_objects`
  size_t total_bytes = 0;
  size_t gc_threshold = 0;
  int gc_paused = 0;                // > 0: no automatic collection (compiling, finalising)
  bool gc_stress = false;           // collect at every check (tests that hunt unanchored objects)
  bool collecting = false;
  int native_depth = 0;             // nested native boundaries of all threads ("C stack overflow")
  int protected_depth = 0;          // running protected calls; 0: an error reaches the panic function

  Value registry;
  lua_State* main_thread = nullptr;
  Table* type_tables[LUA_NUMTYPETABLES] = {};
  Table* default_metatable = nullptr;
  String* event_names[NUM_EVENTS] = {};
  lua_CFunction panic = nullptr;
  lua_Alloc alloc = nullptr;
  void* alloc_ud = nullptr;
  // Made at start-up, so that reporting these errors allocates nothing.
  String* memory_message = nullptr;
  String* error_handling_message = nullptr;
  Value readonly_slot;              // what a read-only pseudo-index answers (writes are lost)
};

}  // namespace lua

struct lua_State : lua::GCObject {
  lua::Value* top;                 // first free slot
  lua::Value* base;                // base of the running call
  lua::GlobalState* g;
  lua::CallInfo* ci;               // the running call
  lua::CallInfo* base_ci;          // array of call records
  lua::CallInfo* end_ci;
  int size_ci;
  lua::Value* stack;
  lua::Value* stack_last;          // last usable slot (a few spare slots follow)
  int stack_size;
  lua::UpVal* open_upvals;
  lua::Value globals;              // the thread's table of globals
  int native_calls;                // nested native boundaries of this thread
  int yield_boundary;              // native_calls at the running resume; -1 when not resumed
  ptrdiff_t errfunc;               // stack offset of lua_pcall's handler (0: none)
  uint8_t status;                  // 0, or the error status that killed this coroutine
  uint8_t alloc_flag;              // 1 while a scratch buffer grows
  bool is_yielded;                 // suspended in a yield
  uint8_t hook_mask;               // LUA_MASK* events that call `hook`
  bool allow_hook;                 // false while a hook runs
  lua_Hook hook;
  int base_hook_count;
  int hook_count;                  // instructions left before the next count event
  const lua::Instruction* hook_last_pc;  // where the line event last looked
  lua::GCObject* gray_next;
};

namespace lua {

constexpr int EXTRA_STACK = 5;
constexpr int BASIC_STACK_SIZE = 2 * LUA_MINSTACK;
constexpr int BASIC_CI_SIZE = 8;
constexpr int MAX_CALLS = 4096;         // call records per thread ("stack overflow")
constexpr int MAX_NATIVE_CALLS = 200;   // nested native boundaries ("C stack overflow")
constexpr int MAX_STACK_SLOTS = 1000000;

inline GlobalState* G(lua_State* L) { return L->g; }

// The per-type table of `tag` (nil's is null).
inline Table* type_table(lua_State* L, int tag) { return G(L)->type_tables[tag]; }

lua_State* thread_new(lua_State* L);
void thread_free(lua_State* L, lua_State* thread);

}  // namespace lua
