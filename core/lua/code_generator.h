// The code generator: the half of the compiler that turns expressions and statements, as the
// parser meets them, into register instructions for one function at a time.
//
// The parser describes each expression it has read by an Expr: where its value is (a
// constant, a local register, an upvalue, a global, a table field) or which instruction will
// compute it. Code is emitted as late as possible, so the value can go straight into the
// register that needs it. Conditional expressions carry two lists of pending jumps, taken when
// the expression is true and when it is false; the jumps of a list are chained through their
// own offset fields and patched once their target is known.
#pragma once

#include <map>
#include <unordered_map>
#include <vector>

#include "core/lua/function.h"
#include "core/lua/lexer.h"
#include "core/lua/memory.h"
#include "core/lua/opcodes.h"

namespace lua {

enum ExprKind {
  EXPR_VOID,         // no value (an empty expression list)
  EXPR_NIL,
  EXPR_TRUE,
  EXPR_FALSE,
  EXPR_CONSTANT,     // info = constant index
  EXPR_LOCAL,        // info = register of the local variable
  EXPR_UPVALUE,      // info = upvalue index
  EXPR_GLOBAL,       // info = constant index of the name
  EXPR_INDEXED,      // info = register of the table, aux = RK operand of the key
  EXPR_JUMP,         // info = pc of the jump of a comparison (taken when true)
  EXPR_RELOCATABLE,  // info = pc of an instruction whose target register A is still open
  EXPR_REGISTER,     // info = register holding the value
  EXPR_CALL,         // info = pc of the CALL; its results start at its A
};

struct Expr {
  ExprKind kind = EXPR_VOID;
  int info = 0;
  int aux = 0;
  int true_jumps = NO_JUMP;   // jumps taken when the expression is true
  int false_jumps = NO_JUMP;  // jumps taken when it is false

  Expr() = default;
  Expr(ExprKind k, int i) : kind(k), info(i) {}
  bool has_jumps() const { return true_jumps != false_jumps; }
};

// Binary operators in this order: the first nine map onto ADD..POW (OP_ADD + operator).
enum BinaryOp {
  OPR_ADD, OPR_SUB, OPR_MUL, OPR_DIV, OPR_BAND, OPR_BOR, OPR_SHL, OPR_SHR, OPR_POW,
  OPR_CONCAT,
  OPR_NE, OPR_EQ, OPR_LT, OPR_LE, OPR_GT, OPR_GE,
  OPR_AND, OPR_OR,
  OPR_NO_BINARY
};
enum UnaryOp { OPR_MINUS, OPR_NOT, OPR_NO_UNARY };

// One block of the function being compiled; loops are blocks that break and continue reach.
struct BlockScope {
  BlockScope* enclosing = nullptr;
  int break_jumps = NO_JUMP;     // pending jumps to the end of the loop
  int continue_jumps = NO_JUMP;  // pending jumps to the loop's continuation point
  int outer_locals = 0;          // active locals outside the block
  bool has_upvalue = false;      // a local of the block is captured by a closure
  bool is_loop = false;
};

// Where a function's upvalue comes from in the enclosing function.
struct UpvalueSource {
  ExprKind kind;  // EXPR_LOCAL (a register) or EXPR_UPVALUE (an upvalue of the enclosing one)
  int index;
};

// Grows a prototype's array like mem_grow_array and fills the new slots with `blank`, so the
// collector never meets an uninitialised entry.
template <typename T>
void grow_cleared(lua_State* L, T*& block, int needed, int& size, int limit, const char* what,
                  T blank) {
  int old_size = size;
  mem_grow_array(L, block, needed, size, limit, what);
  for (int i = old_size; i < size; i++) block[i] = blank;
}

// Limits of one function.
constexpr int MAX_LOCAL_VARS = 200;
constexpr int MAX_UPVALUES = 32;
constexpr int MAX_PARAMS = 100;
// Bound of the per-function arrays that have no operand limit of their own (instructions,
// local variable records, record fields of one constructor); far above any real script.
constexpr int MAX_FUNCTION_ITEMS = 1 << 28;
// Register A of a TEST whose value copy is not decided yet.
constexpr int NO_REG = MAXARG_A;

class FunctionState {
 public:
  FunctionState(Lexer& lexer, FunctionState* enclosing);
  FunctionState(const FunctionState&) = delete;
  FunctionState& operator=(const FunctionState&) = delete;

  // Emitting and patching.
  int emit(Instruction i);
  int emit_abc(OpCode op, int a, int b, int c) { return emit(make_abc(op, a, b, c)); }
  int emit_abx(OpCode op, int a, int bx) { return emit(make_abx(op, a, bx)); }
  int emit_asbx(OpCode op, int a, int sbx) { return emit(make_asbx(op, a, sbx)); }
  Instruction& code_at(int at) { return proto->code[at]; }
  void fix_line(int line);
  int jump();
  int label();
  void patch_list(int list, int target);
  void patch_to_here(int list);
  void concat(int* list, int other);
  void load_nil(int from, int n);
  // Hands over the jumps pending to the current position (the caller will patch them).
  int take_pending_jumps();
  // Trims the prototype's arrays to what is in use once the function is complete.
  void finish();

  // Registers.
  void check_stack(int n);
  void reserve_regs(int n);
  int free_reg() const { return first_free_; }
  void set_free_reg(int reg) { first_free_ = reg; }

  // Constants.
  int string_constant(String* s);
  int number_constant(lua_Number n);

  // Expressions.
  void discharge_vars(Expr* e);
  void exp_to_next_reg(Expr* e);
  int exp_to_any_reg(Expr* e);
  void exp_to_value(Expr* e);
  int exp_to_rk(Expr* e);
  void store_var(const Expr& var, Expr* value);
  void self(Expr* object, Expr* key);
  void indexed(Expr* table, Expr* key);
  void set_call_returns(Expr* e, int results);
  void go_if_true(Expr* e);
  void go_if_false(Expr* e);
  void prefix(UnaryOp op, Expr* e);
  void infix(BinaryOp op, Expr* e);
  void posfix(BinaryOp op, Expr* left, Expr* right);

  Proto* proto;
  FunctionState* enclosing;
  Lexer& lexer;
  lua_State* L;
  BlockScope* block = nullptr;
  int pc = 0;                 // next instruction's position
  int num_protos = 0;         // nested prototypes in use
  int num_local_vars = 0;     // debug records of locals in use
  int active_locals = 0;      // locals in scope (they hold registers 0 .. active_locals - 1)
  int active_vars[MAX_LOCAL_VARS] = {};  // their debug record numbers
  std::vector<UpvalueSource> upvalues;

 private:
  int add_constant(const Value& v);
  int nil_constant();
  bool is_nil_constant(const Expr& e) const;
  void free_register(int reg);
  void free_expr(const Expr& e);
  int get_jump(int at);
  void fix_jump(int at, int target);
  Instruction* jump_control(int at);
  bool need_value(int list, int cond);
  void patch_test_reg(Instruction* i, int reg);
  void patch_list_aux(int list, int true_target, int true_reg, int false_target, int false_reg,
                      int default_target);
  void discharge_pending_jumps();
  int cond_jump(OpCode op, int a, int b, int c);
  int jump_on_cond(Expr* e, int cond);
  void invert_jump(Expr* e);
  int code_label(int reg, int b, int skip);
  void discharge_to_reg(Expr* e, int reg);
  void discharge_to_any_reg(Expr* e);
  void exp_to_reg(Expr* e, int reg);
  void code_not(Expr* e);

  int last_target_ = -1;            // last position a jump may land on
  int pending_to_here_ = NO_JUMP;   // jumps to the next instruction emitted
  int first_free_ = 0;              // first free register
  int num_constants_ = 0;
  std::unordered_map<const String*, int> string_constants_;
  std::map<lua_Number, int> number_constants_;  // 0 and -0 share an entry, as keys would
  int nil_constant_ = -1;
};

}  // namespace lua
