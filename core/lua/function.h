// Function prototypes (what the compiler produces and chunks store), closures (a prototype or a
// native function with its upvalues and environment) and upvalues (a variable shared between a
// function and the closures made inside it: open while it lives on the stack, closed once it
// has been copied into the upvalue itself).
#pragma once

#include "core/lua/opcodes.h"
#include "core/lua/value.h"

namespace lua {

// A local variable's name and the instruction range (startpc inclusive, endpc exclusive) in
// which it is active. Used for error messages that name variables.
struct LocVar {
  String* name;
  int startpc;
  int endpc;
};

// Every array below is allocated with the memory functions (memory.h) and its size field holds
// its allocated length, so the collector can release it; the compiler grows them while it works
// and trims them when the function is complete. All arrays start empty (null, size 0).
struct Proto : GCObject {
  Value* constants;       // nil, number, string and wide-string constants
  int num_constants;
  Instruction* code;
  int code_size;
  int* line_info;         // source line of each instruction (may be empty)
  int line_info_size;
  Proto** protos;         // functions defined inside this one (CLOSURE's Bx)
  int num_protos;
  LocVar* local_vars;
  int num_local_vars;
  String** upvalue_names; // may be empty
  int num_upvalue_names;
  String* source;         // chunk name ("@file" or "=name" or the source text)
  int line_defined;
  uint8_t num_upvalues;
  uint8_t num_params;
  uint8_t is_vararg;      // the function collects extra arguments in `arg`
  uint8_t max_stack;      // registers the function needs
  GCObject* gray_next;
};

struct UpVal : GCObject {
  Value* v;          // the stack slot while open, &closed once closed
  Value closed;
  UpVal* open_next;  // the owning thread's open upvalues, highest stack slot first
};

struct Closure : GCObject {
  uint8_t is_native;
  uint8_t num_upvalues;
  Table* env;         // the globals that GETGLOBAL and SETGLOBAL use
  GCObject* gray_next;
};

struct LuaClosure : Closure {
  Proto* proto;
  UpVal** upvals() { return reinterpret_cast<UpVal**>(this + 1); }
};

struct NativeClosure : Closure {
  lua_CFunction fn;
  Value* upvalues() { return reinterpret_cast<Value*>(this + 1); }
};

// A new, empty prototype; the compiler fills it.
Proto* proto_new(lua_State* L);
void proto_free(lua_State* L, Proto* p);

LuaClosure* lua_closure_new(lua_State* L, Proto* p, Table* env);
NativeClosure* native_closure_new(lua_State* L, lua_CFunction fn, int nups, Table* env);
void closure_free(lua_State* L, Closure* c);

// The open upvalue for stack slot `level`, created when the thread has none yet.
UpVal* find_upval(lua_State* L, Value* level);
// Closes every open upvalue at or above `level`: the value moves into the upvalue.
void close_upvals(lua_State* L, Value* level);
void upval_free(lua_State* L, UpVal* u);

// Name of local variable number `n` (1-based) active at instruction `pc`, or null.
const char* local_name(const Proto* p, int n, int pc);

size_t closure_gc_size(const Closure* c);

}  // namespace lua
