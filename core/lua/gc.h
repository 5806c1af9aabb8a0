// The collector: a precise, stop-the-world mark and sweep. Roots are the main thread, the
// registry, the per-type tables and the event names; tables with __mode drop weak entries,
// unreachable userdata with __gc are finalised (newest first) before they are freed.
#pragma once

#include "core/lua/value.h"

namespace lua {

// Bits of GCObject::marked.
constexpr uint8_t MARK_REACHED = 1;
constexpr uint8_t MARK_FIXED = 2;       // never collected (reserved words, event names)
constexpr uint8_t MARK_FINALIZED = 4;   // userdata whose __gc has been called or queued

// Links a new object (not a string) into the collector's list.
void gc_link(lua_State* L, GCObject* o, int tag);
// Keeps `o` alive for the life of the state.
inline void gc_fix(GCObject* o) { o->marked |= MARK_FIXED; }

// Collects when the allocated total has passed the threshold.
void gc_check(lua_State* L);
// A full collection (then sets the threshold to twice the memory in use).
void gc_full(lua_State* L);
// Frees every object (state close), running pending finalisers first.
void gc_free_all(lua_State* L);

// Prevents automatic collection while alive (the compiler builds unanchored objects).
struct GCPause {
  explicit GCPause(lua_State* L);
  ~GCPause();
  GCPause(const GCPause&) = delete;
  GCPause& operator=(const GCPause&) = delete;
  lua_State* L;
};

}  // namespace lua
