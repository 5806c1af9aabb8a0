#include "core/lua/debug_info.h"

#include "core/lua/convert.h"
#include "core/lua/errors.h"

namespace lua {

namespace {

// The last instruction before `lastpc` that wrote register `reg`, found by walking the code
// forward (following forward jumps that stay before `lastpc`), or 0 (a MOVE 0 0) when none did.
Instruction find_setter(const Proto* p, int lastpc, int reg) {
  Instruction last = make_abc(OP_MOVE, reg, reg, 0);  // "no information"
  for (int pc = 0; pc < lastpc && pc < p->code_size; pc++) {
    Instruction i = p->code[pc];
    OpCode op = get_op(i);
    int a = arg_a(i);
    switch (op) {
      case OP_LOADNIL:
        if (a <= reg && reg <= arg_b(i)) last = i;
        break;
      case OP_CALL:
      case OP_TAILCALL:
        if (reg >= a) last = i;
        break;
      case OP_TFORLOOP:
        if (reg >= a + 2) last = i;
        break;
      case OP_JMP: {
        int dest = pc + 1 + arg_sbx(i);
        if (pc < dest && dest <= lastpc) pc = dest - 1;
        break;
      }
      case OP_CLOSURE: {
        if (a == reg) last = i;
        int bx = arg_bx(i);
        if (bx < p->num_protos) pc += p->protos[bx]->num_upvalues;  // skip the capture list
        break;
      }
      case OP_SELF:
        if (reg == a || reg == a + 1) last = i;
        break;
      default:
        if (opcode_info[op].sets_a && a == reg) last = i;
        break;
    }
  }
  return last;
}

const char* constant_name(const Proto* p, int rk) {
  if (is_constant(rk)) {
    int idx = rk_constant_index(rk);
    if (idx < p->num_constants && is_string(&p->constants[idx])) return str_of(&p->constants[idx])->data();
  }
  return "?";
}

// The kind of name a register had at the running instruction ("local", "global", "field",
// "method") with the name itself, or null.
const char* object_name(const CallInfo* ci, int reg, const char** name, int depth) {
  if (!is_lua_call(ci) || depth > 8) return nullptr;
  const Proto* p = lua_func_of(ci)->proto;
  int pc = current_pc(ci);
  if (pc < 0) return nullptr;
  *name = local_name(p, reg + 1, pc);
  if (*name != nullptr) return "local";
  Instruction i = find_setter(p, pc, reg);
  switch (get_op(i)) {
    case OP_GETGLOBAL: {
      int g = arg_bx(i);
      if (g < p->num_constants && is_string(&p->constants[g])) {
        *name = str_of(&p->constants[g])->data();
        return "global";
      }
      return nullptr;
    }
    case OP_MOVE: {
      int b = arg_b(i);
      if (b < arg_a(i)) return object_name(ci, b, name, depth + 1);
      return nullptr;
    }
    case OP_GETTABLE:
      *name = constant_name(p, arg_c(i));
      return "field";
    case OP_SELF:
      *name = constant_name(p, arg_c(i));
      return "method";
    default: return nullptr;
  }
}

}  // namespace

const char* register_name(const CallInfo* ci, int reg, const char** name) { return object_name(ci, reg, name, 0); }

int current_pc(const CallInfo* ci) {
  if (!is_lua_call(ci)) return -1;
  const Proto* p = lua_func_of(ci)->proto;
  return static_cast<int>(ci->savedpc - p->code) - 1;
}

int current_line(const CallInfo* ci) {
  int pc = current_pc(ci);
  if (pc < 0) return -1;
  const Proto* p = lua_func_of(ci)->proto;
  return pc < p->line_info_size ? p->line_info[pc] : -1;
}

const char* global_name_of(lua_State* L, const Value* f) {
  if (!is_table(&L->globals) || is_nil(f)) return nullptr;
  const Table* globals = table_of(&L->globals);
  for (int i = 0; i < globals->node_count(); i++) {
    const Node& n = globals->node[i];
    if (is_string(&n.key) && raw_equal(&n.val, f)) return str_of(&n.key)->data();
  }
  return nullptr;
}

void type_error(lua_State* L, const Value* o, const char* op) {
  const char* name = nullptr;
  const char* kind = nullptr;
  const CallInfo* ci = L->ci;
  if (is_lua_call(ci) && o >= ci->base && o < ci->top) {
    kind = register_name(ci, static_cast<int>(o - ci->base), &name);
  }
  const char* type = type_name_of(o);
  if (kind != nullptr) run_error(L, "attempt to %s %s `%s' (a %s value)", op, kind, name, type);
  run_error(L, "attempt to %s a %s value", op, type);
}

void concat_error(lua_State* L, const Value* p1, const Value* p2, bool wide) {
  if (wide ? is_wstring(p1) : is_string(p1)) p1 = p2;
  type_error(L, p1, "concatenate");
}

void arith_error(lua_State* L, const Value* p1, const Value* p2) {
  lua_Number n;
  if (!value_to_number(p1, &n)) p2 = p1;
  type_error(L, p2, "perform arithmetic on");
}

void order_error(lua_State* L, const Value* p1, const Value* p2) {
  const char* t1 = type_name_of(p1);
  const char* t2 = type_name_of(p2);
  if (t1[2] == t2[2]) run_error(L, "attempt to compare two %s values", t1);
  run_error(L, "attempt to compare %s with %s", t1, t2);
}

bool verify_code(const Proto* p) {
  const int nregs = p->max_stack;
  if (nregs > MAX_REGISTERS || p->num_params > nregs) return false;
  if (p->is_vararg && p->num_params + 1 > nregs) return false;
  if (p->code_size == 0 || get_op(p->code[p->code_size - 1]) != OP_RETURN) return false;
  if (p->line_info_size != 0 && p->line_info_size != p->code_size) return false;
  auto reg_ok = [&](int r) { return r < nregs; };
  auto rk_ok = [&](int r) { return is_constant(r) ? rk_constant_index(r) < p->num_constants : r < nregs; };
  auto jump_ok = [&](int pc, int offset) {
    int dest = pc + 1 + offset;
    return dest >= 0 && dest < p->code_size;
  };
  for (int pc = 0; pc < p->code_size; pc++) {
    Instruction i = p->code[pc];
    int op_number = static_cast<int>(i & ((1u << SIZE_OP) - 1));
    if (op_number >= NUM_OPCODES) return false;
    OpCode op = get_op(i);
    int a = arg_a(i), b = arg_b(i), c = arg_c(i), bx = arg_bx(i), sbx = arg_sbx(i);
    if (!reg_ok(a) && op != OP_JMP) return false;
    bool next_is_jump = pc + 1 < p->code_size && get_op(p->code[pc + 1]) == OP_JMP;
    switch (op) {
      case OP_MOVE:
      case OP_UNM:
      case OP_NOT:
        if (!reg_ok(b)) return false;
        break;
      case OP_LOADK:
        if (bx >= p->num_constants) return false;
        break;
      case OP_LOADBOOL:
        if (c != 0 && pc + 2 >= p->code_size) return false;
        break;
      case OP_LOADNIL:
        if (!reg_ok(b) || b < a) return false;
        break;
      case OP_GETUPVAL:
      case OP_SETUPVAL:
        if (b >= p->num_upvalues) return false;
        break;
      case OP_GETGLOBAL:
      case OP_SETGLOBAL:
        if (bx >= p->num_constants || !is_string(&p->constants[bx])) return false;
        break;
      case OP_GETTABLE:
        if (!reg_ok(b) || !rk_ok(c)) return false;
        break;
      case OP_SELF:
        if (!reg_ok(a + 1) || !reg_ok(b) || !rk_ok(c)) return false;
        break;
      case OP_SETTABLE:
      case OP_ADD: case OP_SUB: case OP_MUL: case OP_DIV:
      case OP_BAND: case OP_BOR: case OP_SHL: case OP_SHR: case OP_POW:
        if (!rk_ok(b) || !rk_ok(c)) return false;
        break;
      case OP_NEWTABLE: break;
      case OP_CONCAT:
        if (b >= c || !reg_ok(c)) return false;
        break;
      case OP_JMP:
        if (!jump_ok(pc, sbx)) return false;
        break;
      case OP_EQ:
      case OP_LT:
      case OP_LE:
        if (!rk_ok(b) || !rk_ok(c) || !next_is_jump) return false;
        break;
      case OP_TEST:
        if (!reg_ok(b) || !next_is_jump) return false;
        break;
      case OP_CALL:
      case OP_TAILCALL:
        if (b > 0 && !reg_ok(a + b - 1)) return false;
        if (c > 1 && !reg_ok(a + c - 2)) return false;
        if (op == OP_TAILCALL && (pc + 1 >= p->code_size || get_op(p->code[pc + 1]) != OP_RETURN)) return false;
        break;
      case OP_RETURN:
        if (b > 1 && !reg_ok(a + b - 2)) return false;
        break;
      case OP_FORLOOP:
        if (!reg_ok(a + 2) || !jump_ok(pc, sbx)) return false;
        break;
      case OP_TFORLOOP:
        if (!reg_ok(a + 5) || !reg_ok(a + 3 + c) || !next_is_jump) return false;
        break;
      case OP_TFORPREP:
        if (!reg_ok(a + 1) || !jump_ok(pc, sbx)) return false;
        break;
      case OP_SETLIST:
        if (!reg_ok(a + (bx & (FIELDS_PER_FLUSH - 1)) + 1)) return false;
        break;
      case OP_SETLISTO:
      case OP_CLOSE:
        break;
      case OP_CLOSURE: {
        if (bx >= p->num_protos) return false;
        int nup = p->protos[bx]->num_upvalues;
        if (pc + nup >= p->code_size) return false;
        for (int j = 1; j <= nup; j++) {
          Instruction u = p->code[pc + j];
          if (get_op(u) == OP_GETUPVAL) {
            if (arg_b(u) >= p->num_upvalues) return false;
          } else if (get_op(u) == OP_MOVE) {
            if (!reg_ok(arg_b(u))) return false;
          } else {
            return false;
          }
        }
        pc += nup;
        break;
      }
    }
  }
  return true;
}

}  // namespace lua
