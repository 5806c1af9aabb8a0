#include "core/lua/code_generator.h"

#include <cstdlib>
#include <utility>

#include "core/lua/lua_string.h"
#include "core/lua/memory.h"

namespace lua {

namespace {

bool is_test_op(Instruction i) { return opcode_info[get_op(i)].is_test; }

}  // namespace

FunctionState::FunctionState(Lexer& lex, FunctionState* outer)
    : proto(proto_new(lex.state())), enclosing(outer), lexer(lex), L(lex.state()) {
  proto->source = lex.source();
  proto->max_stack = 2;  // registers 0 and 1 are always valid
}

// ---------------------------------------------------------------------------------------------
// Emitting and jump lists

int FunctionState::emit(Instruction i) {
  discharge_pending_jumps();  // they land on this instruction
  mem_grow_array(L, proto->code, pc, proto->code_size, MAX_FUNCTION_ITEMS, "instructions");
  mem_grow_array(L, proto->line_info, pc, proto->line_info_size, MAX_FUNCTION_ITEMS,
                 "instructions");
  proto->code[pc] = i;
  proto->line_info[pc] = lexer.last_line();
  return pc++;
}

void FunctionState::fix_line(int line) { proto->line_info[pc - 1] = line; }

// Marks the current position as a jump target (so no instruction merges across it).
int FunctionState::label() {
  last_target_ = pc;
  return pc;
}

// An unconditional jump, chained with the jumps already pending to this position: they may as
// well go where this one goes.
int FunctionState::jump() {
  int pending = pending_to_here_;
  pending_to_here_ = NO_JUMP;
  int j = emit_asbx(OP_JMP, 0, NO_JUMP);
  concat(&j, pending);
  return j;
}

int FunctionState::get_jump(int at) {
  int offset = arg_sbx(proto->code[at]);
  return offset == NO_JUMP ? NO_JUMP : at + 1 + offset;
}

void FunctionState::fix_jump(int at, int target) {
  int offset = target - (at + 1);
  if (std::abs(offset) > MAXARG_SBX) lexer.syntax_error("control structure too long");
  set_arg_sbx(&proto->code[at], offset);
}

// The instruction that decides whether the jump at `at` is taken: its test, or itself.
Instruction* FunctionState::jump_control(int at) {
  if (at >= 1 && is_test_op(proto->code[at - 1])) return &proto->code[at - 1];
  return &proto->code[at];
}

void FunctionState::concat(int* list, int other) {
  if (other == NO_JUMP) return;
  if (*list == NO_JUMP) {
    *list = other;
    return;
  }
  int last = *list;
  for (int next = get_jump(last); next != NO_JUMP; next = get_jump(last)) last = next;
  fix_jump(last, other);
}

// Whether some jump of `list` does not leave the tested value itself as the result (a
// comparison, or a TEST that jumps on the other truth value).
bool FunctionState::need_value(int list, int cond) {
  for (; list != NO_JUMP; list = get_jump(list)) {
    Instruction i = *jump_control(list);
    if (get_op(i) != OP_TEST || arg_c(i) != cond) return true;
  }
  return false;
}

void FunctionState::patch_test_reg(Instruction* i, int reg) {
  set_arg_a(i, reg == NO_REG ? arg_b(*i) : reg);
}

// Points every jump of `list` at its target. A TEST that jumps when its value is true goes to
// `true_target` copying the value into `true_reg` (NO_REG: no copy), one that jumps on false to
// `false_target` with `false_reg`; any other jump goes to `default_target`.
void FunctionState::patch_list_aux(int list, int true_target, int true_reg, int false_target,
                                   int false_reg, int default_target) {
  while (list != NO_JUMP) {
    int next = get_jump(list);
    Instruction* control = jump_control(list);
    if (get_op(*control) != OP_TEST) {
      fix_jump(list, default_target);
    } else if (arg_c(*control)) {
      patch_test_reg(control, true_reg);
      fix_jump(list, true_target);
    } else {
      patch_test_reg(control, false_reg);
      fix_jump(list, false_target);
    }
    list = next;
  }
}

void FunctionState::discharge_pending_jumps() {
  patch_list_aux(pending_to_here_, pc, NO_REG, pc, NO_REG, pc);
  pending_to_here_ = NO_JUMP;
}

void FunctionState::patch_list(int list, int target) {
  if (target == pc) {
    patch_to_here(list);
  } else {
    patch_list_aux(list, target, NO_REG, target, NO_REG, target);
  }
}

void FunctionState::patch_to_here(int list) {
  label();
  concat(&pending_to_here_, list);
}

int FunctionState::take_pending_jumps() {
  int list = pending_to_here_;
  pending_to_here_ = NO_JUMP;
  return list;
}

void FunctionState::finish() {
  mem_resize_array(L, proto->code, proto->code_size, pc);
  proto->code_size = pc;
  mem_resize_array(L, proto->line_info, proto->line_info_size, pc);
  proto->line_info_size = pc;
  mem_resize_array(L, proto->constants, proto->num_constants, num_constants_);
  proto->num_constants = num_constants_;
  mem_resize_array(L, proto->protos, proto->num_protos, num_protos);
  proto->num_protos = num_protos;
  mem_resize_array(L, proto->local_vars, proto->num_local_vars, num_local_vars);
  proto->num_local_vars = num_local_vars;
  int ups = static_cast<int>(upvalues.size());
  mem_resize_array(L, proto->upvalue_names, proto->num_upvalue_names, ups);
  proto->num_upvalue_names = ups;
}

void FunctionState::load_nil(int from, int n) {
  // Extend the previous LOADNIL when it ends just below `from` and nothing jumps in between.
  if (pc > 0 && pc > last_target_ && pending_to_here_ == NO_JUMP) {
    Instruction* previous = &proto->code[pc - 1];
    if (get_op(*previous) == OP_LOADNIL) {
      int first = arg_a(*previous);
      int last = arg_b(*previous);
      if (first <= from && from <= last + 1) {
        if (from + n - 1 > last) set_arg_b(previous, from + n - 1);
        return;
      }
    }
  }
  emit_abc(OP_LOADNIL, from, from + n - 1, 0);
}

// ---------------------------------------------------------------------------------------------
// Registers

void FunctionState::check_stack(int n) {
  int needed = first_free_ + n;
  if (needed > proto->max_stack) {
    if (needed >= MAX_REGISTERS) lexer.syntax_error("function or expression too complex");
    proto->max_stack = static_cast<uint8_t>(needed);
  }
}

void FunctionState::reserve_regs(int n) {
  check_stack(n);
  first_free_ += n;
}

// Registers are freed in the reverse order of their reservation; locals are never freed here.
void FunctionState::free_register(int reg) {
  if (!is_constant(reg) && reg >= active_locals) first_free_--;
}

void FunctionState::free_expr(const Expr& e) {
  if (e.kind == EXPR_REGISTER) free_register(e.info);
}

// ---------------------------------------------------------------------------------------------
// Constants

int FunctionState::add_constant(const Value& v) {
  const Value blank(LUA_TNIL);
  grow_cleared(L, proto->constants, num_constants_, proto->num_constants, MAXARG_BX, "constants",
               blank);
  proto->constants[num_constants_] = v;
  return num_constants_++;
}

int FunctionState::string_constant(String* s) {
  auto found = string_constants_.find(s);
  if (found != string_constants_.end()) return found->second;
  Value v;
  set_string(&v, s);
  int index = add_constant(v);
  string_constants_.emplace(s, index);
  return index;
}

int FunctionState::number_constant(lua_Number n) {
  Value v;
  set_number(&v, n);
  if (n != n) return add_constant(v);  // NaN equals nothing, not even itself
  auto found = number_constants_.find(n);
  if (found != number_constants_.end()) return found->second;
  int index = add_constant(v);
  number_constants_.emplace(n, index);
  return index;
}

int FunctionState::nil_constant() {
  if (nil_constant_ < 0) {
    Value v;
    set_nil(&v);
    nil_constant_ = add_constant(v);
  }
  return nil_constant_;
}

bool FunctionState::is_nil_constant(const Expr& e) const {
  return e.kind == EXPR_CONSTANT && is_nil(&proto->constants[e.info]);
}

// ---------------------------------------------------------------------------------------------
// Expressions

void FunctionState::set_call_returns(Expr* e, int results) {
  if (e->kind != EXPR_CALL) return;
  Instruction* call = &proto->code[e->info];
  set_arg_c(call, results + 1);
  if (results == 1) {
    e->kind = EXPR_REGISTER;
    e->info = arg_a(*call);
  }
}

// Turns a variable into an instruction that reads it (or into its register).
void FunctionState::discharge_vars(Expr* e) {
  switch (e->kind) {
    case EXPR_LOCAL:
      e->kind = EXPR_REGISTER;
      break;
    case EXPR_UPVALUE:
      e->info = emit_abc(OP_GETUPVAL, 0, e->info, 0);
      e->kind = EXPR_RELOCATABLE;
      break;
    case EXPR_GLOBAL:
      e->info = emit_abx(OP_GETGLOBAL, 0, e->info);
      e->kind = EXPR_RELOCATABLE;
      break;
    case EXPR_INDEXED:
      free_register(e->aux);
      free_register(e->info);
      e->info = emit_abc(OP_GETTABLE, 0, e->info, e->aux);
      e->kind = EXPR_RELOCATABLE;
      break;
    case EXPR_CALL:
      set_call_returns(e, 1);
      break;
    default:
      break;
  }
}

int FunctionState::code_label(int reg, int b, int skip) {
  label();
  return emit_abc(OP_LOADBOOL, reg, b, skip);
}

void FunctionState::discharge_to_reg(Expr* e, int reg) {
  discharge_vars(e);
  switch (e->kind) {
    case EXPR_NIL:
      load_nil(reg, 1);
      break;
    case EXPR_TRUE:
    case EXPR_FALSE:
      emit_abc(OP_LOADBOOL, reg, e->kind == EXPR_TRUE, 0);
      break;
    case EXPR_CONSTANT:
      emit_abx(OP_LOADK, reg, e->info);
      break;
    case EXPR_RELOCATABLE:
      set_arg_a(&proto->code[e->info], reg);
      break;
    case EXPR_REGISTER:
      if (reg != e->info) emit_abc(OP_MOVE, reg, e->info, 0);
      break;
    default:
      return;  // nothing to load (void) or a comparison, whose jumps carry it
  }
  e->info = reg;
  e->kind = EXPR_REGISTER;
}

void FunctionState::discharge_to_any_reg(Expr* e) {
  if (e->kind != EXPR_REGISTER) {
    reserve_regs(1);
    discharge_to_reg(e, first_free_ - 1);
  }
}

// Puts the value into `reg`, turning pending jumps into the values they stand for.
void FunctionState::exp_to_reg(Expr* e, int reg) {
  discharge_to_reg(e, reg);
  if (e->kind == EXPR_JUMP) concat(&e->true_jumps, e->info);
  if (e->has_jumps()) {
    int load_false = NO_JUMP;
    int load_true = NO_JUMP;
    if (need_value(e->true_jumps, 1) || need_value(e->false_jumps, 0)) {
      int skip = e->kind == EXPR_JUMP ? NO_JUMP : jump();
      load_false = code_label(reg, 0, 1);
      load_true = code_label(reg, 1, 0);
      patch_to_here(skip);
    }
    int end = label();
    patch_list_aux(e->false_jumps, load_false, NO_REG, end, reg, load_false);
    patch_list_aux(e->true_jumps, end, reg, load_true, NO_REG, load_true);
  }
  e->true_jumps = e->false_jumps = NO_JUMP;
  e->info = reg;
  e->kind = EXPR_REGISTER;
}

void FunctionState::exp_to_next_reg(Expr* e) {
  discharge_vars(e);
  free_expr(*e);
  reserve_regs(1);
  exp_to_reg(e, first_free_ - 1);
}

int FunctionState::exp_to_any_reg(Expr* e) {
  discharge_vars(e);
  if (e->kind == EXPR_REGISTER) {
    if (!e->has_jumps()) return e->info;
    if (e->info >= active_locals) {  // a temporary: its jumps may land in it
      exp_to_reg(e, e->info);
      return e->info;
    }
  }
  exp_to_next_reg(e);
  return e->info;
}

void FunctionState::exp_to_value(Expr* e) {
  if (e->has_jumps())
    exp_to_any_reg(e);
  else
    discharge_vars(e);
}

// An RK operand: a constant when its index fits the operand, else a register.
int FunctionState::exp_to_rk(Expr* e) {
  exp_to_value(e);
  if (e->kind == EXPR_NIL && num_constants_ + MAX_REGISTERS <= MAXARG_C) {
    e->info = nil_constant();
    e->kind = EXPR_CONSTANT;
  }
  if (e->kind == EXPR_CONSTANT && e->info + MAX_REGISTERS <= MAXARG_C)
    return e->info + MAX_REGISTERS;
  return exp_to_any_reg(e);
}

void FunctionState::store_var(const Expr& var, Expr* value) {
  switch (var.kind) {
    case EXPR_LOCAL:
      free_expr(*value);
      exp_to_reg(value, var.info);
      return;
    case EXPR_UPVALUE:
      emit_abc(OP_SETUPVAL, exp_to_any_reg(value), var.info, 0);
      break;
    case EXPR_GLOBAL:
      emit_abx(OP_SETGLOBAL, exp_to_any_reg(value), var.info);
      break;
    case EXPR_INDEXED:
      emit_abc(OP_SETTABLE, var.info, var.aux, exp_to_rk(value));
      break;
    default:
      break;  // the parser only stores into variables
  }
  free_expr(*value);
}

// object:key — the method and the object in two consecutive registers, ready for a call.
void FunctionState::self(Expr* object, Expr* key) {
  exp_to_any_reg(object);
  free_expr(*object);
  int func = first_free_;
  reserve_regs(2);
  emit_abc(OP_SELF, func, object->info, exp_to_rk(key));
  free_expr(*key);
  object->info = func;
  object->kind = EXPR_REGISTER;
}

void FunctionState::indexed(Expr* table, Expr* key) {
  table->aux = exp_to_rk(key);
  table->kind = EXPR_INDEXED;
}

// ---------------------------------------------------------------------------------------------
// Conditions

int FunctionState::cond_jump(OpCode op, int a, int b, int c) {
  emit_abc(op, a, b, c);
  return jump();
}

void FunctionState::invert_jump(Expr* e) {
  Instruction* control = jump_control(e->info);
  set_arg_a(control, !arg_a(*control));
}

// A TEST and its jump, taken when the value's truth is `cond`.
int FunctionState::jump_on_cond(Expr* e, int cond) {
  if (e->kind == EXPR_RELOCATABLE) {
    Instruction i = proto->code[e->info];
    if (get_op(i) == OP_NOT) {  // test the operand of the `not' the other way round
      pc--;
      return cond_jump(OP_TEST, NO_REG, arg_b(i), !cond);
    }
  }
  discharge_to_any_reg(e);
  free_expr(*e);
  return cond_jump(OP_TEST, NO_REG, e->info, cond);
}

// Falls through when the expression is true; its false jumps are left pending. Operands whose
// value the result may be (nil, a constant) are tested in a register, so `nil and x' is nil and
// `1 or x' is 1.
void FunctionState::go_if_true(Expr* e) {
  discharge_vars(e);
  int j;
  if (e->kind == EXPR_TRUE || (e->kind == EXPR_CONSTANT && !is_nil_constant(*e))) {
    j = NO_JUMP;  // always true
  } else if (e->kind == EXPR_FALSE) {
    j = jump();  // always false, and the value is known: false
  } else if (e->kind == EXPR_JUMP) {
    invert_jump(e);
    j = e->info;
  } else {
    j = jump_on_cond(e, 0);
  }
  concat(&e->false_jumps, j);
  patch_to_here(e->true_jumps);
  e->true_jumps = NO_JUMP;
}

// Falls through when the expression is false; its true jumps are left pending.
void FunctionState::go_if_false(Expr* e) {
  discharge_vars(e);
  int j;
  if (e->kind == EXPR_FALSE || e->kind == EXPR_NIL || is_nil_constant(*e)) {
    j = NO_JUMP;  // always false
  } else if (e->kind == EXPR_TRUE) {
    j = jump();  // always true, and the value is known: true
  } else if (e->kind == EXPR_JUMP) {
    j = e->info;
  } else {
    j = jump_on_cond(e, 1);
  }
  concat(&e->true_jumps, j);
  patch_to_here(e->false_jumps);
  e->false_jumps = NO_JUMP;
}

void FunctionState::code_not(Expr* e) {
  discharge_vars(e);
  switch (e->kind) {
    case EXPR_NIL:
    case EXPR_FALSE:
      e->kind = EXPR_TRUE;
      break;
    case EXPR_CONSTANT:
      e->kind = is_nil_constant(*e) ? EXPR_TRUE : EXPR_FALSE;
      break;
    case EXPR_TRUE:
      e->kind = EXPR_FALSE;
      break;
    case EXPR_JUMP:
      invert_jump(e);
      break;
    case EXPR_RELOCATABLE:
    case EXPR_REGISTER:
      discharge_to_any_reg(e);
      free_expr(*e);
      e->info = emit_abc(OP_NOT, 0, e->info, 0);
      e->kind = EXPR_RELOCATABLE;
      break;
    default:
      break;
  }
  std::swap(e->true_jumps, e->false_jumps);
}

// ---------------------------------------------------------------------------------------------
// Operators

void FunctionState::prefix(UnaryOp op, Expr* e) {
  if (op == OPR_NOT) {
    code_not(e);
    return;
  }
  exp_to_value(e);
  if (e->kind == EXPR_CONSTANT && is_number(&proto->constants[e->info])) {
    e->info = number_constant(-num_of(&proto->constants[e->info]));
    return;
  }
  exp_to_any_reg(e);
  free_expr(*e);
  e->info = emit_abc(OP_UNM, 0, e->info, 0);
  e->kind = EXPR_RELOCATABLE;
}

// Prepares the left operand before the right one is read.
void FunctionState::infix(BinaryOp op, Expr* e) {
  switch (op) {
    case OPR_AND:
      go_if_true(e);
      break;
    case OPR_OR:
      go_if_false(e);
      break;
    case OPR_CONCAT:
      exp_to_next_reg(e);  // the operands of CONCAT are consecutive registers
      break;
    default:
      exp_to_rk(e);
      break;
  }
}

void FunctionState::posfix(BinaryOp op, Expr* left, Expr* right) {
  switch (op) {
    case OPR_AND:
      discharge_vars(right);
      concat(&right->false_jumps, left->false_jumps);
      *left = *right;
      return;
    case OPR_OR:
      discharge_vars(right);
      concat(&right->true_jumps, left->true_jumps);
      *left = *right;
      return;
    case OPR_CONCAT: {
      exp_to_value(right);
      if (right->kind == EXPR_RELOCATABLE && get_op(proto->code[right->info]) == OP_CONCAT) {
        // a .. (b .. c): widen the right CONCAT to start at the left operand
        free_expr(*left);
        set_arg_b(&proto->code[right->info], left->info);
        left->kind = EXPR_RELOCATABLE;
        left->info = right->info;
      } else {
        exp_to_next_reg(right);
        free_expr(*right);
        free_expr(*left);
        left->info = emit_abc(OP_CONCAT, 0, left->info, right->info);
        left->kind = EXPR_RELOCATABLE;
      }
      return;
    }
    default:
      break;
  }
  int o1 = exp_to_rk(left);
  int o2 = exp_to_rk(right);
  free_expr(*right);
  free_expr(*left);
  if (op <= OPR_POW) {
    left->info = emit_abc(static_cast<OpCode>(static_cast<int>(OP_ADD) + static_cast<int>(op)), 0, o1, o2);
    left->kind = EXPR_RELOCATABLE;
    return;
  }
  // Comparisons: a jump taken when the comparison's result equals A. `>' and `>=' swap their
  // operands and use `<' and `<='.
  OpCode compare = OP_EQ;
  int cond = 1;
  switch (op) {
    case OPR_NE: cond = 0; break;
    case OPR_EQ: break;
    case OPR_LT: compare = OP_LT; break;
    case OPR_LE: compare = OP_LE; break;
    case OPR_GT: compare = OP_LT; std::swap(o1, o2); break;
    case OPR_GE: compare = OP_LE; std::swap(o1, o2); break;
    default: break;
  }
  left->info = cond_jump(compare, cond, o1, o2);
  left->kind = EXPR_JUMP;
}

}  // namespace lua
