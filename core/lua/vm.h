// The interpreter loop and the operations it shares with the native interface: indexing with
// metamethods, comparisons, arithmetic and concatenation.
#pragma once

#include "core/lua/state.h"

namespace lua {

// Runs script calls from the running record until the record marked CALL_FRESH returns (its
// results left as poscall leaves them) or a native function yields.
void execute(lua_State* L);

// t[key] with __index; the result is written to *out (which may not live in the stack).
void get_table(lua_State* L, const Value* t, const Value* key, Value* out);
// t[key] = val with __newindex.
void set_table(lua_State* L, const Value* t, const Value* key, const Value* val);

bool equal_values(lua_State* L, const Value* a, const Value* b);
bool less_than(lua_State* L, const Value* a, const Value* b);
bool less_equal(lua_State* L, const Value* a, const Value* b);

// Concatenates the `total` values ending at stack slot base + last, leaving the result at
// base + last - total + 1.
void concat(lua_State* L, int total, int last);

// The bitwise operand rule: truncate toward zero, keep the low 32 bits (0 out of range or NaN).
inline uint32_t to_bits(lua_Number n) {
  if (!(n > -9223372036854775808.0 && n < 9223372036854775808.0)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(n)));
}

}  // namespace lua
