#include "core/lua/vm.h"

#include <cstring>

#include "core/lua/call.h"
#include "core/lua/convert.h"
#include "core/lua/debug_info.h"
#include "core/lua/errors.h"
#include "core/lua/gc.h"
#include "core/lua/hooks.h"
#include "core/lua/meta.h"
#include "core/lua/userdata.h"

namespace lua {

namespace {

// __index and __newindex chains longer than this are taken for loops.
constexpr int MAX_TAG_LOOP = 100;
// NEWTABLE's size operands are hints; hostile chunks must not turn them into huge blocks.
constexpr int MAX_TABLE_HINT = 1 << 20;

// The helpers of the slow paths stay out of line: inlined into the interpreter loop they would
// crowd the registers its fast paths need.

// Calls f(p1, p2) and stores its single result in *out.
[[gnu::noinline]] void call_tm_result(lua_State* L, const Value* f, const Value* p1, const Value* p2, Value* out) {
  Value fn = *f, a = *p1, b = *p2;
  stack_check(L, 3);
  L->top[0] = fn;
  L->top[1] = a;
  L->top[2] = b;
  L->top += 3;
  call(L, L->top - 3, 1);
  *out = *--L->top;
}

// Calls f(p1, p2, p3) for its effect.
[[gnu::noinline]] void call_tm(lua_State* L, const Value* f, const Value* p1, const Value* p2, const Value* p3) {
  Value fn = *f, a = *p1, b = *p2, c = *p3;
  stack_check(L, 4);
  L->top[0] = fn;
  L->top[1] = a;
  L->top[2] = b;
  L->top[3] = c;
  L->top += 4;
  call(L, L->top - 4, 0);
}

[[gnu::noinline]] bool call_bin_tm(lua_State* L, const Value* p1, const Value* p2, Value* out, Event e) {
  Value tm;
  if (!get_metamethod(L, p1, e, &tm)) get_metamethod(L, p2, e, &tm);
  if (!is_function(&tm)) return false;
  call_tm_result(L, &tm, p1, p2, out);
  return true;
}

// -1: no common order metamethod; else the truth of its result.
[[gnu::noinline]] int call_order_tm(lua_State* L, const Value* p1, const Value* p2, Event e) {
  Value tm1, tm2;
  if (!get_metamethod(L, p1, e, &tm1)) return -1;
  get_metamethod(L, p2, e, &tm2);
  if (!raw_equal(&tm1, &tm2)) return -1;
  Value res;
  call_tm_result(L, &tm1, p1, p2, &res);
  return is_false(&res) ? 0 : 1;
}

const Value* equality_tm(lua_State* L, Table* mt1, Table* mt2) {
  const Value* tm1 = fast_event(L, mt1, EV_EQ);
  if (tm1 == nullptr) return nullptr;
  if (mt1 == mt2) return tm1;
  const Value* tm2 = fast_event(L, mt2, EV_EQ);
  if (tm2 == nullptr || !raw_equal(tm1, tm2)) return nullptr;
  return tm1;
}

int compare_strings(const String* a, const String* b) {
  size_t n = a->len < b->len ? a->len : b->len;
  int c = std::memcmp(a->data(), b->data(), n);
  if (c != 0) return c;
  return a->len < b->len ? -1 : (a->len > b->len ? 1 : 0);
}

[[gnu::noinline]] void arith(lua_State* L, Value* out, const Value* rb, const Value* rc, Event op) {
  lua_Number b, c;
  if (value_to_number(rb, &b) && value_to_number(rc, &c)) {
    switch (op) {
      case EV_ADD: set_number(out, b + c); return;
      case EV_SUB: set_number(out, b - c); return;
      case EV_MUL: set_number(out, b * c); return;
      case EV_DIV: set_number(out, b / c); return;
      case EV_POW: {
        // Power of numbers is no operator of its own: the global function __pow does it.
        const Value* f = is_table(&L->globals)
                             ? table_get_str(table_of(&L->globals), G(L)->event_names[EV_POW])
                             : &nil_value;
        if (!is_function(f)) run_error(L, "`__pow' (`^' operator) is not a function");
        Value nb, nc;
        set_number(&nb, b);
        set_number(&nc, c);
        call_tm_result(L, f, &nb, &nc, out);
        return;
      }
      default: break;
    }
  }
  if (!call_bin_tm(L, rb, rc, out, op)) arith_error(L, rb, rc);
}

[[gnu::noinline]] void bit_op(lua_State* L, Value* out, const Value* rb, const Value* rc, OpCode op) {
  if (!is_number(rb) || !is_number(rc)) arith_error(L, rb, rc);
  uint32_t b = to_bits(rb->v.n);
  uint32_t c = to_bits(rc->v.n);
  uint32_t r = 0;
  switch (op) {
    case OP_BAND: r = b & c; break;
    case OP_BOR: r = b | c; break;
    case OP_SHL: r = b << (c & 31); break;
    case OP_SHR: r = b >> (c & 31); break;
    default: r = b ^ c; break;
  }
  set_number(out, static_cast<lua_Number>(r));
}

// Converts a concatenation operand to the run's kind of string in place.
bool to_piece(lua_State* L, Value* v, bool wide) {
  if (wide) return is_wstring(v) || number_to_wstring_in_place(L, v);
  return is_string(v) || number_to_string_in_place(L, v);
}

// The common cases of indexing a table without calling anything: the key is present, or it is
// absent and __index is missing or a table that has it. Answers null when the slow path must run.
inline const Value* fast_index(lua_State* L, Table* h, const Value* key) {
  const Value* v;
  if (is_string(key)) {
    v = table_get_str(h, str_of(key));
  } else if (is_number(key)) {
    v = table_array_slot(h, key->v.n);
    if (v == nullptr) v = table_get(h, key);
  } else {
    v = table_get(h, key);
  }
  if (!is_nil(v)) return v;
  const Value* tm = fast_event(L, h->metatable, EV_INDEX);
  if (tm == nullptr) return v;
  if (!is_table(tm)) return nullptr;
  Table* next = table_of(tm);
  v = is_string(key) ? table_get_str(next, str_of(key)) : table_get(next, key);
  return is_nil(v) ? nullptr : v;
}

// Both operands are numbers: one test for the two tags, so the common case takes one branch.
inline bool both_numbers(const Value* a, const Value* b) {
  return ((a->tag ^ LUA_TNUMBER) | (b->tag ^ LUA_TNUMBER)) == 0;
}

}  // namespace

void get_table(lua_State* L, const Value* t_in, const Value* key_in, Value* out) {
  Value t = *t_in;
  Value key = *key_in;
  for (int loop = 0; loop < MAX_TAG_LOOP; loop++) {
    Value tm;
    if (is_table(&t)) {
      Table* h = table_of(&t);
      const Value* v = table_get(h, &key);
      if (!is_nil(v)) {
        *out = *v;
        return;
      }
      const Value* f = fast_event(L, h->metatable, EV_INDEX);
      if (f == nullptr) {
        set_nil(out);
        return;
      }
      tm = *f;
    } else if (!get_metamethod(L, &t, EV_INDEX, &tm)) {
      type_error(L, loop == 0 ? t_in : &t, "index");
    }
    if (is_function(&tm)) {
      call_tm_result(L, &tm, &t, &key, out);
      return;
    }
    t = tm;
  }
  run_error(L, "loop in gettable");
}

void set_table(lua_State* L, const Value* t_in, const Value* key_in, const Value* val_in) {
  Value t = *t_in;
  Value key = *key_in;
  Value val = *val_in;
  for (int loop = 0; loop < MAX_TAG_LOOP; loop++) {
    Value tm;
    if (is_table(&t)) {
      Table* h = table_of(&t);
      const Value* slot = table_get(h, &key);
      if (!is_nil(slot)) {
        *const_cast<Value*>(slot) = val;
        return;
      }
      const Value* f = fast_event(L, h->metatable, EV_NEWINDEX);
      if (f == nullptr) {
        *table_set(L, h, &key) = val;
        return;
      }
      tm = *f;
    } else if (!get_metamethod(L, &t, EV_NEWINDEX, &tm)) {
      type_error(L, loop == 0 ? t_in : &t, "index");
    }
    if (is_function(&tm)) {
      call_tm(L, &tm, &t, &key, &val);
      return;
    }
    t = tm;
  }
  run_error(L, "loop in settable");
}

bool equal_values(lua_State* L, const Value* a, const Value* b) {
  if (a->tag != b->tag) return false;
  const Value* tm;
  switch (a->tag) {
    case LUA_TNIL: return true;
    case LUA_TNUMBER: return a->v.n == b->v.n;
    case LUA_TBOOLEAN: return a->v.b == b->v.b;
    case LUA_TLIGHTUSERDATA: return a->v.p == b->v.p;
    case LUA_TUSERDATA:
      if (a->v.gc == b->v.gc) return true;
      tm = equality_tm(L, udata_of(a)->metatable, udata_of(b)->metatable);
      break;
    case LUA_TTABLE:
      if (a->v.gc == b->v.gc) return true;
      tm = equality_tm(L, table_of(a)->metatable, table_of(b)->metatable);
      break;
    default: return a->v.gc == b->v.gc;
  }
  if (tm == nullptr) return false;
  Value res;
  call_tm_result(L, tm, a, b, &res);
  return !is_false(&res);
}

bool less_than(lua_State* L, const Value* a, const Value* b) {
  if (a->tag != b->tag) order_error(L, a, b);
  if (is_number(a)) return a->v.n < b->v.n;
  if (is_string(a)) return compare_strings(str_of(a), str_of(b)) < 0;
  int res = call_order_tm(L, a, b, EV_LT);
  if (res != -1) return res != 0;
  order_error(L, a, b);
}

bool less_equal(lua_State* L, const Value* a, const Value* b) {
  if (a->tag != b->tag) order_error(L, a, b);
  if (is_number(a)) return a->v.n <= b->v.n;
  if (is_string(a)) return compare_strings(str_of(a), str_of(b)) <= 0;
  int res = call_order_tm(L, a, b, EV_LE);
  if (res != -1) return res != 0;
  res = call_order_tm(L, b, a, EV_LT);
  if (res != -1) return res == 0;
  order_error(L, a, b);
}

namespace {

// A concatenation operand that needs no metamethod: a string of the run's kind or a number.
inline bool is_piece(const Value* v, bool wide) { return is_number(v) || (wide ? is_wstring(v) : is_string(v)); }

// Joins the `n` pieces below `top` into one string stored at top - n. Numbers are formatted
// straight into the result (the first few; any more become strings in place), so no
// intermediate string is interned for them.
void join_pieces(lua_State* L, Value* top, int n, bool wide) {
  constexpr int MAX_TEXTS = 8;
  char texts[MAX_TEXTS][32];
  size_t text_lengths[MAX_TEXTS];
  int texts_used = 0;
  size_t length = 0;
  for (int i = n; i > 0; i--) {
    Value* v = top - i;
    if (is_number(v)) {
      if (texts_used < MAX_TEXTS) {
        text_lengths[texts_used] = static_cast<size_t>(number_to_text(v->v.n, texts[texts_used]));
        length += text_lengths[texts_used++];
        continue;
      }
      to_piece(L, v, wide);
    }
    length += str_of(v)->len;
  }
  if (length >= 4294967294u) run_error(L, "string size overflow");
  size_t unit = wide ? 2 : 1;
  char* buffer = scratch_reserve(L, &G(L)->concat_buffer, length * unit);
  size_t pos = 0;
  int text = 0;
  for (int i = n; i > 0; i--) {
    const Value* v = top - i;
    if (is_number(v)) {
      const char* digits = texts[text];
      size_t len = text_lengths[text++];
      if (wide) {
        for (size_t j = 0; j < len; j++) {
          lua_WChar u = static_cast<unsigned char>(digits[j]);
          std::memcpy(buffer + (pos + j) * unit, &u, unit);
        }
      } else {
        std::memcpy(buffer + pos, digits, len);
      }
      pos += len;
    } else {
      const String* s = str_of(v);
      std::memcpy(buffer + pos * unit, s->data(), s->len * unit);
      pos += s->len;
    }
  }
  String* result = wide ? new_wstring(L, reinterpret_cast<const lua_WChar*>(buffer), length)
                        : new_string(L, buffer, length);
  set_string(top - n, result);
}

}  // namespace

void concat(lua_State* L, int total, int last) {
  // The last operand that is a string of either kind decides the kind of the whole run.
  bool wide = false;
  {
    Value* top = L->base + last + 1;
    for (int i = 1; i <= total; i++) {
      if (is_string(top - i)) break;
      if (is_wstring(top - i)) {
        wide = true;
        break;
      }
    }
  }
  do {
    Value* top = L->base + last + 1;
    int n = 2;
    if (!is_piece(top - 2, wide) || !is_piece(top - 1, wide)) {
      // The metamethod sees the left operand already turned into a string when it is a number.
      if (to_piece(L, top - 2, wide)) to_piece(L, top - 1, wide);
      Value res;
      if (!call_bin_tm(L, top - 2, top - 1, &res, EV_CONCAT)) concat_error(L, top - 2, top - 1, wide);
      top = L->base + last + 1;
      top[-2] = res;
    } else if (!is_number(top - 1) && str_of(top - 1)->len == 0) {
      to_piece(L, top - 2, wide);  // x .. "" is x as a string
    } else {
      while (n < total && is_piece(top - n - 1, wide)) n++;
      join_pieces(L, top, n, wide);
    }
    total -= n - 1;
    last -= n - 1;
  } while (total > 1);
}

// Saves the position for messages and reloads the frame after work that may call scripts,
// which can move the stack and the array of call records.
#define PROTECT(x)        \
  do {                    \
    L->ci->savedpc = pc;     \
    x;                    \
    base = L->base;       \
  } while (0)
#define RA(i) (base + arg_a(i))
#define RKB(i) (is_constant(arg_b(i)) ? k + rk_constant_index(arg_b(i)) : base + arg_b(i))
#define RKC(i) (is_constant(arg_c(i)) ? k + rk_constant_index(arg_c(i)) : base + arg_c(i))
#define DO_JUMP(offset) (pc += (offset))
#define CHECK_GC()            \
  do {                        \
    if (G(L)->total_bytes >= G(L)->gc_threshold || G(L)->gc_stress) { \
      L->top = L->ci->top;       \
      PROTECT(gc_check(L));   \
    }                         \
  } while (0)

#define ARITH_OP(op, event)                                            \
  {                                                                    \
    const Value* rb = RKB(i);                                          \
    const Value* rc = RKC(i);                                          \
    if (both_numbers(rb, rc)) {                              \
      set_number(ra, rb->v.n op rc->v.n);                              \
    } else {                                                           \
      Value result;                                                    \
      PROTECT(arith(L, &result, rb, rc, event));                       \
      *RA(i) = result;                                                 \
    }                                                                  \
    VM_NEXT();                                                         \
  }

#define BIT_OP(opcode)                                                 \
  {                                                                    \
    Value result;                                                      \
    PROTECT(bit_op(L, &result, RKB(i), RKC(i), opcode));               \
    *RA(i) = result;                                                   \
    VM_NEXT();                                                         \
  }

// Fetches the next instruction, runs the count and line hooks when they are set, and points
// `ra` at its register A.
#define VM_FETCH()                                          \
  do {                                                      \
    i = *pc++;                                              \
    if (L->hook_mask & (LUA_MASKLINE | LUA_MASKCOUNT)) {    \
      L->ci->savedpc = pc;                                     \
      trace_execution(L, pc - 1);                           \
      base = L->base;                                       \
    }                                                       \
    ra = RA(i);                                             \
  } while (0)

// With GCC and Clang each instruction jumps straight to the next one's code (one indirect
// jump per instruction, which branch predictors follow well); elsewhere a switch in a loop.
#if defined(__GNUC__) && !defined(FH_VM_SWITCH)
#define VM_THREADED 1
#define VM_BEGIN VM_NEXT();
#define VM_END
#define VM_CASE(name) op_##name:
#define VM_NEXT()                      \
  do {                                 \
    VM_FETCH();                        \
    goto* op_labels[get_op(i)];        \
  } while (0)
#else
#define VM_THREADED 0
#define VM_BEGIN     \
  for (;;) {         \
    VM_FETCH();      \
    switch (get_op(i)) {
#define VM_END \
  }            \
  }
#define VM_CASE(name) case OP_##name:
#define VM_NEXT() continue
#endif

void execute(lua_State* L) {
#if VM_THREADED
  static const void* const op_labels[NUM_OPCODES] = {
      &&op_MOVE,     &&op_LOADK,    &&op_LOADBOOL, &&op_LOADNIL,  &&op_GETUPVAL, &&op_GETGLOBAL,
      &&op_GETTABLE, &&op_SETGLOBAL, &&op_SETUPVAL, &&op_SETTABLE, &&op_NEWTABLE, &&op_SELF,
      &&op_ADD,      &&op_SUB,      &&op_MUL,      &&op_DIV,      &&op_BAND,     &&op_BOR,
      &&op_SHL,      &&op_SHR,      &&op_POW,      &&op_UNM,      &&op_NOT,      &&op_CONCAT,
      &&op_JMP,      &&op_EQ,       &&op_LT,       &&op_LE,       &&op_TEST,     &&op_CALL,
      &&op_TAILCALL, &&op_RETURN,   &&op_FORLOOP,  &&op_TFORLOOP, &&op_TFORPREP, &&op_SETLIST,
      &&op_SETLISTO, &&op_CLOSE,    &&op_CLOSURE,
  };
#endif
reentry:
  LuaClosure* cl = lua_func_of(L->ci);
  Value* k = cl->proto->constants;
  Value* base = L->base;
  const Instruction* pc = L->ci->savedpc;
  Instruction i;
  Value* ra;
  VM_BEGIN
      VM_CASE(MOVE) *ra = base[arg_b(i)]; VM_NEXT();
      VM_CASE(LOADK) *ra = k[arg_bx(i)]; VM_NEXT();
      VM_CASE(LOADBOOL)
        set_boolean(ra, arg_b(i) != 0);
        if (arg_c(i)) pc++;
        VM_NEXT();
      VM_CASE(LOADNIL) {
        Value* rb = base + arg_b(i);
        do {
          set_nil(rb--);
        } while (rb >= ra);
        VM_NEXT();
      }
      VM_CASE(GETUPVAL) *ra = *cl->upvals()[arg_b(i)]->v; VM_NEXT();
      VM_CASE(GETGLOBAL) {
        const Value* key = k + arg_bx(i);
        const Value* v = table_get_str(cl->env, str_of(key));
        if (!is_nil(v) || fast_event(L, cl->env->metatable, EV_INDEX) == nullptr) {
          *ra = *v;
        } else {
          Value env, result;
          set_object(&env, cl->env);
          PROTECT(get_table(L, &env, key, &result));
          *RA(i) = result;
        }
        VM_NEXT();
      }
      VM_CASE(GETTABLE) {
        const Value* rb = base + arg_b(i);
        const Value* key = RKC(i);
        if (is_table(rb)) {
          const Value* v = fast_index(L, table_of(rb), key);
          if (v != nullptr) {
            *ra = *v;
            VM_NEXT();
          }
        }
        Value result;
        PROTECT(get_table(L, rb, key, &result));
        *RA(i) = result;
        VM_NEXT();
      }
      VM_CASE(SETGLOBAL) {
        const Value* key = k + arg_bx(i);
        Table* env = cl->env;
        const Value* slot = table_get_str(env, str_of(key));
        if (!is_nil(slot)) {
          *const_cast<Value*>(slot) = *ra;
        } else {
          Value t;
          set_object(&t, env);
          PROTECT(set_table(L, &t, key, ra));
        }
        VM_NEXT();
      }
      VM_CASE(SETUPVAL) *cl->upvals()[arg_b(i)]->v = *ra; VM_NEXT();
      VM_CASE(SETTABLE) {
        const Value* key = RKB(i);
        const Value* val = RKC(i);
        if (is_table(ra)) {
          Table* h = table_of(ra);
          Value* slot = is_number(key) ? table_array_slot(h, key->v.n) : nullptr;
          if (slot == nullptr) {
            slot = const_cast<Value*>(is_string(key) ? table_get_str(h, str_of(key)) : table_get(h, key));
          }
          if (!is_nil(slot)) {
            *slot = *val;
            VM_NEXT();
          }
          // The key holds nil: __newindex, when there is one, takes the assignment.
          if (fast_event(L, h->metatable, EV_NEWINDEX) == nullptr) {
            if (slot != &nil_value) {
              h->absent_events = 0;  // the key may name a metamethod
              *slot = *val;
            } else {
              PROTECT(*table_set(L, h, key) = *val);
            }
            VM_NEXT();
          }
        }
        PROTECT(set_table(L, ra, key, val));
        VM_NEXT();
      }
      VM_CASE(NEWTABLE) {
        int narray = fb_to_int(arg_b(i));
        int c = arg_c(i);
        int nhash = c == 0 ? 0 : (c - 1 > 20 ? MAX_TABLE_HINT : 1 << (c - 1));
        if (narray > MAX_TABLE_HINT) narray = MAX_TABLE_HINT;
        Table* t;
        PROTECT(t = table_new(L, narray, nhash));
        set_object(RA(i), t);
        CHECK_GC();
        VM_NEXT();
      }
      VM_CASE(SELF) {
        Value rb = base[arg_b(i)];
        const Value* key = RKC(i);
        ra[1] = rb;
        if (is_table(&rb)) {
          const Value* v = fast_index(L, table_of(&rb), key);
          if (v != nullptr) {
            *ra = *v;
            VM_NEXT();
          }
        }
        Value result;
        PROTECT(get_table(L, base + arg_b(i), key, &result));
        *RA(i) = result;
        VM_NEXT();
      }
      VM_CASE(ADD) ARITH_OP(+, EV_ADD)
      VM_CASE(SUB) ARITH_OP(-, EV_SUB)
      VM_CASE(MUL) ARITH_OP(*, EV_MUL)
      VM_CASE(DIV) ARITH_OP(/, EV_DIV)
      VM_CASE(BAND) {
        const Value* rb = RKB(i);
        const Value* rc = RKC(i);
        if (both_numbers(rb, rc)) {
          set_number(ra, static_cast<lua_Number>(to_bits(rb->v.n) & to_bits(rc->v.n)));
          VM_NEXT();
        }
        BIT_OP(OP_BAND)
      }
      VM_CASE(BOR) {
        const Value* rb = RKB(i);
        const Value* rc = RKC(i);
        if (both_numbers(rb, rc)) {
          set_number(ra, static_cast<lua_Number>(to_bits(rb->v.n) | to_bits(rc->v.n)));
          VM_NEXT();
        }
        BIT_OP(OP_BOR)
      }
      VM_CASE(SHL) {
        const Value* rb = RKB(i);
        const Value* rc = RKC(i);
        if (both_numbers(rb, rc)) {
          set_number(ra, static_cast<lua_Number>(to_bits(rb->v.n) << (to_bits(rc->v.n) & 31)));
          VM_NEXT();
        }
        BIT_OP(OP_SHL)
      }
      VM_CASE(SHR) {
        const Value* rb = RKB(i);
        const Value* rc = RKC(i);
        if (both_numbers(rb, rc)) {
          set_number(ra, static_cast<lua_Number>(to_bits(rb->v.n) >> (to_bits(rc->v.n) & 31)));
          VM_NEXT();
        }
        BIT_OP(OP_SHR)
      }
      VM_CASE(POW) {
        const Value* rb = RKB(i);
        const Value* rc = RKC(i);
        if (both_numbers(rb, rc)) {
          // On two numbers ^ is the bitwise exclusive or.
          set_number(ra, static_cast<lua_Number>(to_bits(rb->v.n) ^ to_bits(rc->v.n)));
        } else {
          Value result;
          PROTECT(arith(L, &result, rb, rc, EV_POW));
          *RA(i) = result;
        }
        VM_NEXT();
      }
      VM_CASE(UNM) {
        const Value* rb = base + arg_b(i);
        lua_Number n;
        if (is_number(rb)) {
          set_number(ra, -rb->v.n);
        } else if (value_to_number(rb, &n)) {
          set_number(ra, -n);
        } else {
          Value result, none;
          set_nil(&none);
          L->ci->savedpc = pc;
          if (!call_bin_tm(L, rb, &none, &result, EV_UNM)) arith_error(L, rb, &none);
          base = L->base;
          *RA(i) = result;
        }
        VM_NEXT();
      }
      VM_CASE(NOT) set_boolean(ra, is_false(base + arg_b(i))); VM_NEXT();
      VM_CASE(CONCAT) {
        int b = arg_b(i);
        int c = arg_c(i);
        L->top = L->ci->top;
        PROTECT(concat(L, c - b + 1, c));
        *RA(i) = base[b];
        CHECK_GC();
        VM_NEXT();
      }
      VM_CASE(JMP) DO_JUMP(arg_sbx(i)); VM_NEXT();
      VM_CASE(EQ) {
        bool equal;
        const Value* rb = RKB(i);
        const Value* rc = RKC(i);
        if (rb->tag == rc->tag && rb->tag != LUA_TTABLE && rb->tag != LUA_TUSERDATA) {
          equal = raw_equal(rb, rc);
        } else {
          PROTECT(equal = equal_values(L, rb, rc));
        }
        if (equal != (arg_a(i) != 0)) pc++;
        else DO_JUMP(arg_sbx(*pc) + 1);
        VM_NEXT();
      }
      VM_CASE(LT) {
        bool result;
        const Value* rb = RKB(i);
        const Value* rc = RKC(i);
        if (both_numbers(rb, rc)) result = rb->v.n < rc->v.n;
        else PROTECT(result = less_than(L, rb, rc));
        if (result != (arg_a(i) != 0)) pc++;
        else DO_JUMP(arg_sbx(*pc) + 1);
        VM_NEXT();
      }
      VM_CASE(LE) {
        bool result;
        const Value* rb = RKB(i);
        const Value* rc = RKC(i);
        if (both_numbers(rb, rc)) result = rb->v.n <= rc->v.n;
        else PROTECT(result = less_equal(L, rb, rc));
        if (result != (arg_a(i) != 0)) pc++;
        else DO_JUMP(arg_sbx(*pc) + 1);
        VM_NEXT();
      }
      VM_CASE(TEST) {
        const Value* rb = base + arg_b(i);
        if (is_false(rb) == (arg_c(i) != 0)) {
          pc++;
        } else {
          *ra = *rb;
          DO_JUMP(arg_sbx(*pc) + 1);
        }
        VM_NEXT();
      }
      VM_CASE(CALL) {
        int b = arg_b(i);
        int nresults = arg_c(i) - 1;
        if (b != 0) L->top = ra + b;  // else the previous instruction set the top
        else if (L->top <= ra) L->top = ra + 1;  // only damaged code leaves it below
        L->ci->savedpc = pc;
        if (is_function(ra) && !closure_of(ra)->is_native && !(L->hook_mask & LUA_MASKCALL)) {
          // The common script-to-script call, set up here without leaving the loop.
          Proto* p = static_cast<LuaClosure*>(closure_of(ra))->proto;
          if (!p->is_vararg && L->stack_last - L->top > p->max_stack + 1 && L->ci != L->end_ci &&
              L->ci - L->base_ci + 1 < MAX_CALLS) {
            Value* nbase = ra + 1;
            if (L->top > nbase + p->num_params) L->top = nbase + p->num_params;
            CallInfo* nci = ++L->ci;
            nci->func = ra;
            nci->base = nbase;
            nci->top = nbase + p->max_stack;
            nci->savedpc = p->code;
            nci->nresults = nresults;
            nci->flags = CALL_LUA;
            nci->tailcalls = 0;
            L->base = nbase;
            for (Value* v = L->top; v < nci->top; v++) set_nil(v);
            L->top = nci->top;
            // What reentry would load back from the new record, known here already.
            cl = static_cast<LuaClosure*>(closure_of(ra));
            k = p->constants;
            base = nbase;
            pc = p->code;
            VM_NEXT();
          }
        }
        if (is_function(ra) && closure_of(ra)->is_native &&
            !(L->hook_mask & (LUA_MASKCALL | LUA_MASKRET)) && L->stack_last - L->top > LUA_MINSTACK &&
            L->ci != L->end_ci) {
          // A native function without hooks: its record is set up and it runs right here.
          CallInfo* nci = ++L->ci;
          nci->func = ra;
          nci->base = L->base = ra + 1;
          nci->top = L->top + LUA_MINSTACK;
          nci->savedpc = nullptr;
          nci->nresults = nresults;
          nci->flags = 0;
          nci->tailcalls = 0;
          int n = static_cast<NativeClosure*>(closure_of(ra))->fn(L);
          if (n >= 0) poscall(L, L->top - n);  // else it yielded: the record stays until resumed
        } else if (precall(L, ra, nresults)) {
          goto reentry;
        }
        if (L->is_yielded) return;
        base = L->base;
        if (nresults >= 0) L->top = L->ci->top;
        VM_NEXT();
      }
      VM_CASE(TAILCALL) {
        int b = arg_b(i);
        if (b != 0) L->top = ra + b;
        else if (L->top <= ra) L->top = ra + 1;
        L->ci->savedpc = pc;
        if (L->open_upvals != nullptr && L->open_upvals->v >= base) close_upvals(L, base);
        if (!precall(L, ra, LUA_MULTRET)) {
          // A native function ran: its results are in place for the RETURN that follows.
          if (L->is_yielded) return;
          base = L->base;
          VM_NEXT();
        }
        // Move the new frame down over the current one.
        CallInfo* callee = L->ci;
        CallInfo* caller = callee - 1;
        Value* func = caller->func;
        Value* pfunc = callee->func;
        int n = 0;
        for (; pfunc + n < L->top; n++) func[n] = pfunc[n];
        caller->base = func + 1;
        caller->top = L->top = func + n;
        caller->savedpc = callee->savedpc;
        caller->tailcalls++;
        caller->flags |= CALL_TAIL;
        L->ci = caller;
        L->base = caller->base;
        goto reentry;
      }
      VM_CASE(RETURN) {
        int b = arg_b(i);
        if (b != 0) L->top = ra + b - 1;
        if (L->open_upvals != nullptr && L->open_upvals->v >= base) close_upvals(L, base);
        L->ci->savedpc = pc;
        if (L->hook_mask & LUA_MASKRET) {
          call_hook(L, LUA_HOOKRET, -1);
          base = L->base;
          ra = RA(i);
        }
        bool fresh = (L->ci->flags & CALL_FRESH) != 0;
        int wanted = L->ci->nresults;
        poscall(L, ra);
        if (fresh) return;
        if (wanted >= 0) L->top = L->ci->top;
        goto reentry;
      }
      VM_CASE(FORLOOP) {
        if (((ra[0].tag ^ LUA_TNUMBER) | (ra[1].tag ^ LUA_TNUMBER) | (ra[2].tag ^ LUA_TNUMBER)) == 0) {
          lua_Number step = ra[2].v.n;
          lua_Number idx = ra[0].v.n + step;
          lua_Number limit = ra[1].v.n;
          if (step > 0 ? idx <= limit : idx >= limit) {
            DO_JUMP(arg_sbx(i));
            ra->v.n = idx;
          }
          VM_NEXT();
        }
        L->ci->savedpc = pc;
        lua_Number n;
        if (!is_number(ra)) run_error(L, "`for' initial value must be a number");
        if (!value_to_number(ra + 1, &n)) run_error(L, "`for' limit must be a number");
        set_number(ra + 1, n);
        if (!value_to_number(ra + 2, &n)) run_error(L, "`for' step must be a number");
        set_number(ra + 2, n);
        pc--;  // run it again on numbers
        VM_NEXT();
      }
      VM_CASE(TFORLOOP) {
        Value* cb = ra + 3;
        cb[0] = ra[0];
        cb[1] = ra[1];
        cb[2] = ra[2];
        L->top = cb + 3;
        int c = arg_c(i);
        PROTECT(call(L, cb, c + 1));
        L->top = L->ci->top;
        ra = RA(i);
        for (int j = 0; j <= c; j++) ra[2 + j] = ra[3 + j];
        if (is_nil(ra + 2)) pc++;
        else DO_JUMP(arg_sbx(*pc) + 1);
        VM_NEXT();
      }
      VM_CASE(TFORPREP) {
        if (is_table(ra)) {
          ra[1] = ra[0];
          String* name;
          PROTECT(name = new_string(L, "next"));
          ra = RA(i);
          *ra = is_table(&L->globals) ? *table_get_str(table_of(&L->globals), name) : nil_value;
        }
        DO_JUMP(arg_sbx(i));
        VM_NEXT();
      }
      VM_CASE(SETLIST)
      VM_CASE(SETLISTO) {
        int bx = arg_bx(i);
        int n;
        if (get_op(i) == OP_SETLIST) {
          n = (bx & (FIELDS_PER_FLUSH - 1)) + 1;
        } else {
          n = static_cast<int>(L->top - ra) - 1;
          L->top = L->ci->top;
        }
        if (!is_table(ra)) VM_NEXT();  // only a damaged chunk gets here
        Table* h = table_of(ra);
        int first = bx & ~(FIELDS_PER_FLUSH - 1);
        L->ci->savedpc = pc;
        for (; n > 0; n--) *table_set_int(L, h, first + n) = ra[n];
        VM_NEXT();
      }
      VM_CASE(CLOSE) close_upvals(L, ra); VM_NEXT();
      VM_CASE(CLOSURE) {
        Proto* p = cl->proto->protos[arg_bx(i)];
        LuaClosure* ncl;
        PROTECT(ncl = lua_closure_new(L, p, cl->env));
        for (int j = 0; j < p->num_upvalues; j++, pc++) {
          if (get_op(*pc) == OP_GETUPVAL) {
            ncl->upvals()[j] = cl->upvals()[arg_b(*pc)];
          } else {
            ncl->upvals()[j] = find_upval(L, base + arg_b(*pc));
          }
        }
        set_object(RA(i), ncl);
        CHECK_GC();
        VM_NEXT();
      }
  VM_END
}

}  // namespace lua
