#include "core/lua/table.h"

#include <bit>
#include <climits>
#include <cstring>

#include "core/lua/errors.h"
#include "core/lua/gc.h"
#include "core/lua/lua_string.h"
#include "core/lua/memory.h"
#include "core/lua/state.h"

namespace lua {

namespace {

// The hash part of every table without one; it is never written.
Node empty_node_storage = {Value(LUA_TNIL), Value(LUA_TNIL), nullptr};
Node* const EMPTY_NODE = &empty_node_storage;

constexpr int MAX_LOG_SIZE = 26;

inline bool as_int_key(lua_Number n, int* k) {
  if (n >= INT_MIN && n <= INT_MAX) {
    int i = static_cast<int>(n);
    if (static_cast<lua_Number>(i) == n) {
      *k = i;
      return true;
    }
  }
  return false;
}

inline uint32_t hash_pointer(const void* p) {
  uintptr_t u = reinterpret_cast<uintptr_t>(p);
  return static_cast<uint32_t>(u >> 4) ^ static_cast<uint32_t>(u >> 17);
}

inline uint32_t hash_number(lua_Number n) {
  int i;
  if (as_int_key(n, &i)) return static_cast<uint32_t>(i);
  uint64_t bits;
  std::memcpy(&bits, &n, sizeof(bits));
  uint32_t h = static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32);
  return h ^ (h >> 15);
}

inline uint32_t mask_of(const Table* t) { return static_cast<uint32_t>(t->node_count() - 1); }

Node* main_position(const Table* t, const Value* key) {
  uint32_t h;
  switch (key->tag) {
    case LUA_TNUMBER: h = hash_number(key->v.n); break;
    case LUA_TSTRING:
    case LUA_TWSTRING: h = str_of(key)->hash; break;
    case LUA_TBOOLEAN: h = static_cast<uint32_t>(key->v.b); break;
    case LUA_TLIGHTUSERDATA: h = hash_pointer(key->v.p); break;
    default: h = hash_pointer(key->v.gc); break;
  }
  return &t->node[h & mask_of(t)];
}

// The smallest l with 2^l >= x (0 for x <= 1).
int ceil_log2(unsigned int x) { return x <= 1 ? 0 : std::bit_width(x - 1); }

void set_node_vector(lua_State* L, Table* t, int nhash) {
  if (nhash <= 0) {
    t->node = EMPTY_NODE;
    t->log_size = 0;
    t->free_pos = nullptr;
    return;
  }
  int lsize = ceil_log2(static_cast<unsigned>(nhash));
  if (lsize > MAX_LOG_SIZE) run_error(L, "table overflow");
  int size = 1 << lsize;
  t->node = mem_new_array<Node>(L, static_cast<size_t>(size));
  for (int i = 0; i < size; i++) {
    set_nil(&t->node[i].key);
    set_nil(&t->node[i].val);
    t->node[i].next = nullptr;
  }
  t->log_size = static_cast<uint8_t>(lsize);
  t->free_pos = t->node + size;
}

Node* free_position(Table* t) {
  if (t->node == EMPTY_NODE) return nullptr;
  while (t->free_pos > t->node) {
    t->free_pos--;
    if (is_nil(&t->free_pos->key)) return t->free_pos;
  }
  return nullptr;
}

void free_nodes(lua_State* L, Node* node, int log_size) {
  if (node != EMPTY_NODE) mem_free_array(L, node, static_cast<size_t>(1) << log_size);
}

Value* new_key(lua_State* L, Table* t, const Value* key);

// The slot for a key known to be absent, while a table is rebuilt: no lookup needed.
Value* insert_absent(lua_State* L, Table* t, const Value* key) {
  if (is_number(key)) {
    Value* slot = table_array_slot(t, key->v.n);
    if (slot != nullptr) return slot;
  }
  return new_key(L, t, key);
}

void resize(lua_State* L, Table* t, int new_array_size, int nhash) {
  Value* old_array = t->array;
  int old_array_size = t->array_size;
  Node* old_node = t->node;
  int old_log = t->log_size;
  int old_node_count = old_node == EMPTY_NODE ? 0 : t->node_count();

  if (new_array_size >= old_array_size) {
    // Growing: the array is resized in place where the allocator can (a large block is
    // remapped rather than copied). Should the node vector then fail, the table is whole with
    // its larger array.
    if (new_array_size > old_array_size) {
      mem_resize_array(L, t->array, old_array_size, new_array_size);
      for (int i = old_array_size; i < new_array_size; i++) set_nil(&t->array[i]);
      t->array_size = new_array_size;
    }
    set_node_vector(L, t, nhash);
    for (int i = old_node_count - 1; i >= 0; i--) {
      Node* n = &old_node[i];
      if (!is_nil(&n->val)) *insert_absent(L, t, &n->key) = n->val;
    }
    free_nodes(L, old_node, old_log);
    return;
  }

  Value* array = nullptr;
  if (new_array_size > 0) {
    array = mem_new_array<Value>(L, static_cast<size_t>(new_array_size));
    int keep = old_array_size < new_array_size ? old_array_size : new_array_size;
    for (int i = 0; i < keep; i++) array[i] = old_array[i];
    for (int i = keep; i < new_array_size; i++) set_nil(&array[i]);
  }
  try {
    set_node_vector(L, t, nhash);
  } catch (...) {
    if (array != nullptr) mem_free_array(L, array, static_cast<size_t>(new_array_size));
    throw;
  }
  t->array = array;
  t->array_size = new_array_size;
  // Items of the old array beyond the new one move into the hash part.
  for (int i = new_array_size; i < old_array_size; i++) {
    if (!is_nil(&old_array[i])) {
      Value key;
      set_number(&key, i + 1);
      *new_key(L, t, &key) = old_array[i];
    }
  }
  for (int i = old_node_count - 1; i >= 0; i--) {
    Node* n = &old_node[i];
    if (!is_nil(&n->val)) *insert_absent(L, t, &n->key) = n->val;
  }
  if (old_array != nullptr) mem_free_array(L, old_array, static_cast<size_t>(old_array_size));
  free_nodes(L, old_node, old_log);
}

// Slot k (1-based) of the counting array: keys in (2^(s-1), 2^s] count in nums[s].
void count_int_key(int k, int* nums, int* total) {
  if (k >= 1 && k <= (1 << MAX_LOG_SIZE)) {
    nums[ceil_log2(static_cast<unsigned>(k))]++;
    (*total)++;
  }
}

void rehash(lua_State* L, Table* t, const Value* extra_key) {
  int nums[MAX_LOG_SIZE + 1] = {};
  int int_keys = 0;
  int all_keys = 0;
  // The array part, slice by slice: slots (2^(s-1), 2^s] count in nums[s].
  int first = 1;
  for (int s = 0; first <= t->array_size && s <= MAX_LOG_SIZE; s++) {
    int last = 1 << s;
    if (last > t->array_size) last = t->array_size;
    int in_use = 0;
    for (int k = first; k <= last; k++) in_use += is_nil(&t->array[k - 1]) ? 0 : 1;
    nums[s] += in_use;
    int_keys += in_use;
    first = last + 1;
  }
  all_keys = int_keys;
  for (int k = first; k <= t->array_size; k++) all_keys += is_nil(&t->array[k - 1]) ? 0 : 1;
  if (t->node != EMPTY_NODE) {
    for (int i = 0; i < t->node_count(); i++) {
      Node* n = &t->node[i];
      if (is_nil(&n->val)) continue;
      int k;
      if (is_number(&n->key) && as_int_key(n->key.v.n, &k)) count_int_key(k, nums, &int_keys);
      all_keys++;
    }
  }
  int k;
  if (is_number(extra_key) && as_int_key(extra_key->v.n, &k)) count_int_key(k, nums, &int_keys);
  all_keys++;
  // The largest power of two n such that more than n/2 of the slots 1..n are in use.
  int array_size = 0;
  int in_array = 0;
  int running = 0;
  for (int s = 0, two_to_s = 1; s <= MAX_LOG_SIZE && two_to_s / 2 < int_keys; s++, two_to_s *= 2) {
    running += nums[s];
    if (running > two_to_s / 2) {
      array_size = two_to_s;
      in_array = running;
    }
  }
  resize(L, t, array_size, all_keys - in_array);
}

Value* new_key(lua_State* L, Table* t, const Value* key) {
  Node* mp = main_position(t, key);
  if (!is_nil(&mp->val) || mp == EMPTY_NODE) {
    Node* f = free_position(t);
    if (f == nullptr) {
      rehash(L, t, key);
      return table_set(L, t, key);
    }
    Node* other = main_position(t, &mp->key);
    if (other != mp) {
      // The occupant is not in its main position: move it to the free node.
      while (other->next != mp) other = other->next;
      other->next = f;
      *f = *mp;
      mp->next = nullptr;
      set_nil(&mp->val);
    } else {
      f->next = mp->next;
      mp->next = f;
      mp = f;
    }
  }
  mp->key = *key;
  return &mp->val;
}

const Value* get_number(Table* t, lua_Number n) {
  int k;
  if (as_int_key(n, &k)) return table_get_int(t, k);
  for (Node* node = &t->node[hash_number(n) & mask_of(t)]; node != nullptr; node = node->next) {
    if (node->key.tag == LUA_TNUMBER && node->key.v.n == n) return &node->val;
  }
  return &nil_value;
}

const Value* get_any(Table* t, const Value* key) {
  for (Node* node = main_position(t, key); node != nullptr; node = node->next) {
    if (raw_equal(&node->key, key)) return &node->val;
  }
  return &nil_value;
}

}  // namespace

Table* table_new(lua_State* L, int narray, int nhash) {
  Table* t = static_cast<Table*>(mem_realloc(L, nullptr, 0, sizeof(Table)));
  t->absent_events = 0;
  t->log_size = 0;
  t->metatable = type_table(L, LUA_TTABLE);
  t->array = nullptr;
  t->array_size = 0;
  t->node = EMPTY_NODE;
  t->free_pos = nullptr;
  t->gray_next = nullptr;
  gc_link(L, t, LUA_TTABLE);
  if (narray > 0 || nhash > 0) resize(L, t, narray > 0 ? narray : 0, nhash > 0 ? nhash : 0);
  return t;
}

void table_free(lua_State* L, Table* t) {
  free_nodes(L, t->node, t->log_size);
  if (t->array != nullptr) mem_free_array(L, t->array, static_cast<size_t>(t->array_size));
  mem_realloc(L, t, sizeof(Table), 0);
}

const Value* table_get_int_node(Table* t, int key) {
  lua_Number n = key;
  for (Node* node = &t->node[static_cast<uint32_t>(key) & mask_of(t)]; node != nullptr; node = node->next) {
    if (node->key.tag == LUA_TNUMBER && node->key.v.n == n) return &node->val;
  }
  return &nil_value;
}

const Value* table_get(Table* t, const Value* key) {
  switch (key->tag) {
    case LUA_TNIL: return &nil_value;
    case LUA_TSTRING:
    case LUA_TWSTRING: return table_get_str(t, str_of(key));
    case LUA_TNUMBER: return get_number(t, key->v.n);
    default: return get_any(t, key);
  }
}

Value* table_set(lua_State* L, Table* t, const Value* key) {
  const Value* slot = table_get(t, key);
  t->absent_events = 0;
  if (slot != &nil_value) return const_cast<Value*>(slot);
  if (is_nil(key)) run_error(L, "table index is nil");
  if (is_number(key) && key->v.n != key->v.n) run_error(L, "table index is NaN");
  return new_key(L, t, key);
}

Value* table_set_int(lua_State* L, Table* t, int key) {
  const Value* slot = table_get_int(t, key);
  if (slot != &nil_value) return const_cast<Value*>(slot);
  Value k;
  set_number(&k, key);
  return new_key(L, t, &k);
}

Value* table_set_str(lua_State* L, Table* t, String* key) {
  const Value* slot = table_get_str(t, key);
  t->absent_events = 0;
  if (slot != &nil_value) return const_cast<Value*>(slot);
  Value k;
  set_string(&k, key);
  return new_key(L, t, &k);
}

bool table_next(lua_State* L, Table* t, Value* key) {
  int i;  // index of the key's slot: array slots first, then nodes
  int k;
  if (is_nil(key)) {
    i = -1;
  } else if (is_number(key) && as_int_key(key->v.n, &k) && k >= 1 && k <= t->array_size) {
    i = k - 1;
  } else {
    i = -2;
    if (t->node != EMPTY_NODE) {
      for (Node* node = main_position(t, key); node != nullptr; node = node->next) {
        if (raw_equal(&node->key, key)) {
          i = t->array_size + static_cast<int>(node - t->node);
          break;
        }
      }
    }
    if (i == -2) run_error(L, "invalid key for `next'");
  }
  for (i++; i < t->array_size; i++) {
    if (!is_nil(&t->array[i])) {
      set_number(key, i + 1);
      key[1] = t->array[i];
      return true;
    }
  }
  if (t->node != EMPTY_NODE) {
    for (i -= t->array_size; i < t->node_count(); i++) {
      if (!is_nil(&t->node[i].val)) {
        key[0] = t->node[i].key;
        key[1] = t->node[i].val;
        return true;
      }
    }
  }
  return false;
}

int table_max_index(Table* t) {
  lua_Number best = 0;
  for (int i = t->array_size; i > 0; i--) {
    if (!is_nil(&t->array[i - 1])) {
      best = i;
      break;
    }
  }
  if (t->node != EMPTY_NODE) {
    for (int i = 0; i < t->node_count(); i++) {
      const Node* n = &t->node[i];
      if (is_number(&n->key) && !is_nil(&n->val) && n->key.v.n > best) best = n->key.v.n;
    }
  }
  if (best >= INT_MAX) return INT_MAX;
  return static_cast<int>(best);
}

}  // namespace lua
