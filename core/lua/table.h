// Tables: an array part for the keys 1..array_size and a hash part of 2^log_size nodes with
// chained scatter (colliding keys are linked inside the node array). When the hash part is full
// the table is rebuilt, choosing the array size that keeps more than half of it in use.
#pragma once

#include "core/lua/lua_string.h"
#include "core/lua/value.h"

namespace lua {

struct Node {
  Value val;
  Value key;
  Node* next;  // next node of the same chain, or null
};

struct Table : GCObject {
  uint8_t absent_events;  // cache: bit e set = metamethod e is known to be missing here
  uint8_t log_size;       // the hash part has 2^log_size nodes
  Table* metatable;       // never null for a live table except the default metatable's own
  Value* array;
  int array_size;
  Node* node;
  Node* free_pos;         // every node above it is in use
  GCObject* gray_next;    // collector's work list

  int node_count() const { return 1 << log_size; }
};

// A new table with room for `narray` list items and `nhash` other keys (rounded up to a power
// of two). Its metatable is the per-type table of tables.
Table* table_new(lua_State* L, int narray, int nhash);
void table_free(lua_State* L, Table* t);

// Raw lookups: the slot of `key`, or &nil_value when it is absent.
const Value* table_get(Table* t, const Value* key);
inline const Value* table_get_int(Table* t, int key);
inline const Value* table_get_str(Table* t, String* key);
// The hash part's lookup of an integer key (table_get_int looks in the array part first).
const Value* table_get_int_node(Table* t, int key);

// Raw stores: the slot for `key`, created (nil) when absent. Raises "table index is nil" or
// "table index is NaN" for those keys. Writing the slot must not happen after another insert.
Value* table_set(lua_State* L, Table* t, const Value* key);
Value* table_set_int(lua_State* L, Table* t, int key);
Value* table_set_str(lua_State* L, Table* t, String* key);

// Traversal: replaces the key at `key` with the next key and writes its value to key + 1.
// Answers false at the end. Raises "invalid key for `next'" for a key not in the table.
bool table_next(lua_State* L, Table* t, Value* key);

// The hint of the native interface's lua_getn (largest index holding a value, see api.cpp).
int table_max_index(Table* t);

// The lookups the interpreter loop makes most, kept inline.

// The array slot of the number `n` when it is a whole number in 1..array_size, else null.
inline Value* table_array_slot(Table* t, lua_Number n) {
  if (n >= 1 && n <= t->array_size) {
    int k = static_cast<int>(n);
    if (static_cast<lua_Number>(k) == n) return &t->array[k - 1];
  }
  return nullptr;
}

inline const Value* table_get_int(Table* t, int key) {
  if (static_cast<unsigned>(key) - 1u < static_cast<unsigned>(t->array_size)) return &t->array[key - 1];
  return table_get_int_node(t, key);
}

inline const Value* table_get_str(Table* t, String* key) {
  const Node* node = &t->node[key->hash & static_cast<uint32_t>(t->node_count() - 1)];
  do {
    if (node->key.v.gc == key && node->key.tag == key->tag) return &node->val;
    node = node->next;
  } while (node != nullptr);
  return &nil_value;
}

}  // namespace lua
