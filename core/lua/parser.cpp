#include "core/lua/parser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/lua/lua_string.h"

namespace lua {

namespace {

// Nested blocks, expressions and assignment targets allowed before the parser gives up.
constexpr int MAX_NESTING = 200;
// A `while' condition is moved behind the loop body; longer conditions are refused.
constexpr int MAX_WHILE_CONDITION = 100;
// The highest loop number that `break N' and `continue N' accept.
constexpr int MAX_LOOP_NUMBER = 100;

struct Priority {
  int left;
  int right;
};
// Indexed by BinaryOp.
constexpr Priority priorities[] = {
    {6, 6}, {6, 6},                  // + -
    {7, 7}, {7, 7},                  // * /
    {8, 8}, {8, 8}, {8, 8}, {8, 8},  // & | << >>
    {10, 9},                         // ^ (right associative)
    {5, 4},                          // .. (right associative)
    {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3},  // ~= == < <= > >=
    {2, 2},                          // and
    {1, 1},                          // or
};
static_assert(sizeof(priorities) / sizeof(priorities[0]) == OPR_NO_BINARY);
constexpr int UNARY_PRIORITY = 8;

BinaryOp binary_op(int token) {
  switch (token) {
    case '+': return OPR_ADD;
    case '-': return OPR_SUB;
    case '*': return OPR_MUL;
    case '/': return OPR_DIV;
    case '&': return OPR_BAND;
    case '|': return OPR_BOR;
    case TK_SHL: return OPR_SHL;
    case TK_SHR: return OPR_SHR;
    case '^': return OPR_POW;
    case TK_CONCAT: return OPR_CONCAT;
    case TK_NE: return OPR_NE;
    case TK_EQ: return OPR_EQ;
    case '<': return OPR_LT;
    case TK_LE: return OPR_LE;
    case '>': return OPR_GT;
    case TK_GE: return OPR_GE;
    case TK_AND: return OPR_AND;
    case TK_OR: return OPR_OR;
    default: return OPR_NO_BINARY;
  }
}

UnaryOp unary_op(int token) {
  switch (token) {
    case TK_NOT: return OPR_NOT;
    case '-': return OPR_MINUS;
    default: return OPR_NO_UNARY;
  }
}

bool block_follow(int token) {
  switch (token) {
    case TK_ELSE:
    case TK_ELSEIF:
    case TK_END:
    case TK_UNTIL:
    case TK_EOS:
      return true;
    default:
      return false;
  }
}

// floor(log2(x)) for x >= 1, -1 for 0.
int floor_log2(unsigned int x) {
  int l = -1;
  while (x != 0) {
    x >>= 1;
    l++;
  }
  return l;
}

}  // namespace

// One target of a multiple assignment; the targets form a list through the recursion.
struct Parser::AssignTarget {
  AssignTarget* previous;
  Expr v;
};

// The state of a table constructor: list items are collected in registers and stored in
// batches of FIELDS_PER_FLUSH.
struct Parser::TableBuilder {
  Expr item;        // the last list item read, not yet in a register
  Expr* table;      // the table's register
  int record_count; // fields with keys
  int list_count;   // list items in all
  int pending;      // list items waiting for a SETLIST
};

// Counts one syntax level for as long as it lives.
class Parser::Nesting {
 public:
  explicit Nesting(Parser& p) : p_(p) {
    if (++p_.nesting_ > MAX_NESTING) p_.lex_.syntax_error("too many syntax levels");
  }
  ~Nesting() { --p_.nesting_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  Parser& p_;
};

Proto* compile_chunk(lua_State* L, Stream* z, ScratchBuffer* buff) {
  Parser parser(L, z, buff);
  return parser.parse_main();
}

Parser::Parser(lua_State* L, Stream* z, ScratchBuffer* text)
    : L_(L), lex_(L, z, text, new_string(L, z->name)) {}

Proto* Parser::parse_main() {
  FunctionState fs(lex_, nullptr);
  open_function(&fs);
  next();
  chunk();
  if (kind() != TK_EOS) lex_.syntax_error("<eof> expected");
  close_function();
  return fs.proto;
}

// ---------------------------------------------------------------------------------------------
// Tokens

bool Parser::test_next(int c) {
  if (kind() != c) return false;
  next();
  return true;
}

void Parser::error_expected(int c) {
  char message[64];
  std::snprintf(message, sizeof message, "`%s' expected", lex_.token_name(c));
  lex_.syntax_error(message);
}

void Parser::check(int c) {
  if (kind() != c) error_expected(c);
  next();
}

void Parser::check_match(int what, int who, int where) {
  if (test_next(what)) return;
  if (where == lex_.line()) error_expected(what);
  std::string what_name = lex_.token_name(what);
  std::string who_name = lex_.token_name(who);
  char message[128];
  std::snprintf(message, sizeof message, "`%s' expected (to close `%s' at line %d)",
                what_name.c_str(), who_name.c_str(), where);
  lex_.syntax_error(message);
}

void Parser::limit_error(int limit, const char* what) {
  char message[96];
  std::snprintf(message, sizeof message, "too many %s (limit=%d)", what, limit);
  lex_.syntax_error(message);
}

String* Parser::check_name() {
  if (kind() != TK_NAME) lex_.syntax_error("<name> expected");
  String* name = lex_.token().string;
  next();
  return name;
}

void Parser::check_name(Expr* e) { *e = Expr(EXPR_CONSTANT, fs_->string_constant(check_name())); }

// ---------------------------------------------------------------------------------------------
// Functions, variables and blocks

void Parser::open_function(FunctionState* fs) { fs_ = fs; }

void Parser::close_function() {
  FunctionState* fs = fs_;
  remove_vars(0);
  fs->emit_abc(OP_RETURN, 0, 1, 0);  // the implicit return at the end
  fs->finish();
  fs_ = fs->enclosing;
}

LocVar& Parser::local_var(FunctionState* fs, int i) {
  return fs->proto->local_vars[fs->active_vars[i]];
}

// Declares the n-th of the locals a statement is about to introduce (active only after
// adjust_local_vars).
void Parser::new_local_var(String* name, int n) {
  FunctionState* fs = fs_;
  if (fs->active_locals + n + 1 > MAX_LOCAL_VARS) limit_error(MAX_LOCAL_VARS, "local variables");
  Proto* f = fs->proto;
  grow_cleared(L_, f->local_vars, fs->num_local_vars, f->num_local_vars, MAX_FUNCTION_ITEMS,
               "local variables", LocVar{nullptr, 0, 0});
  f->local_vars[fs->num_local_vars] = LocVar{name, 0, 0};
  fs->active_vars[fs->active_locals + n] = fs->num_local_vars++;
}

void Parser::new_local_var(const char* name, int n) { new_local_var(new_string(L_, name), n); }

void Parser::adjust_local_vars(int nvars) {
  FunctionState* fs = fs_;
  fs->active_locals += nvars;
  for (int i = nvars; i > 0; i--) local_var(fs, fs->active_locals - i).startpc = fs->pc;
}

void Parser::remove_vars(int level) {
  FunctionState* fs = fs_;
  while (fs->active_locals > level) local_var(fs, --fs->active_locals).endpc = fs->pc;
}

int Parser::index_upvalue(FunctionState* fs, String* name, const Expr& v) {
  int count = static_cast<int>(fs->upvalues.size());
  for (int i = 0; i < count; i++) {
    if (fs->upvalues[i].kind == v.kind && fs->upvalues[i].index == v.info) return i;
  }
  if (count + 1 > MAX_UPVALUES) limit_error(MAX_UPVALUES, "upvalues");
  Proto* f = fs->proto;
  grow_cleared<String*>(L_, f->upvalue_names, count, f->num_upvalue_names, MAX_UPVALUES,
                        "upvalues", nullptr);
  f->upvalue_names[count] = name;
  fs->upvalues.push_back(UpvalueSource{v.kind, v.info});
  f->num_upvalues = static_cast<uint8_t>(count + 1);
  return count;
}

// Resolves a name: a local of `fs`, an upvalue reaching a local of an enclosing function, or
// a global. `base` is true for the function where the name is used.
void Parser::find_var(FunctionState* fs, String* name, Expr* var, bool base) {
  if (fs == nullptr) {
    *var = Expr(EXPR_GLOBAL, NO_REG);
    return;
  }
  for (int i = fs->active_locals - 1; i >= 0; i--) {
    if (local_var(fs, i).name != name) continue;
    *var = Expr(EXPR_LOCAL, i);
    if (!base) {
      // A closure captures it: the block that declares it must close it on exit.
      BlockScope* bl = fs->block;
      while (bl != nullptr && bl->outer_locals > i) bl = bl->enclosing;
      if (bl != nullptr) bl->has_upvalue = true;
    }
    return;
  }
  find_var(fs->enclosing, name, var, false);
  if (var->kind == EXPR_GLOBAL) {
    if (base) var->info = fs->string_constant(name);
  } else {
    var->info = index_upvalue(fs, name, *var);
    var->kind = EXPR_UPVALUE;
  }
}

void Parser::single_var(Expr* var) { find_var(fs_, check_name(), var, true); }

void Parser::enter_block(BlockScope* bl, bool is_loop) {
  bl->is_loop = is_loop;
  bl->outer_locals = fs_->active_locals;
  bl->enclosing = fs_->block;
  fs_->block = bl;
}

void Parser::leave_block() {
  FunctionState* fs = fs_;
  BlockScope* bl = fs->block;
  fs->block = bl->enclosing;
  remove_vars(bl->outer_locals);
  if (bl->has_upvalue) fs->emit_abc(OP_CLOSE, bl->outer_locals, 0, 0);
  fs->set_free_reg(fs->active_locals);
  fs->patch_to_here(bl->break_jumps);
}

void Parser::push_closure(FunctionState* func, Expr* e) {
  FunctionState* fs = fs_;
  Proto* f = fs->proto;
  grow_cleared<Proto*>(L_, f->protos, fs->num_protos, f->num_protos, MAXARG_BX, "functions",
                       nullptr);
  f->protos[fs->num_protos++] = func->proto;
  *e = Expr(EXPR_RELOCATABLE, fs->emit_abx(OP_CLOSURE, 0, fs->num_protos - 1));
  for (const UpvalueSource& up : func->upvalues)
    fs->emit_abc(up.kind == EXPR_LOCAL ? OP_MOVE : OP_GETUPVAL, 0, up.index, 0);
}

// ---------------------------------------------------------------------------------------------
// Expressions

void Parser::field(Expr* e) {
  fs_->exp_to_any_reg(e);
  next();  // '.' or ':'
  Expr key;
  check_name(&key);
  fs_->indexed(e, &key);
}

void Parser::index(Expr* e) {
  next();  // '['
  expr(e);
  fs_->exp_to_value(e);
  check(']');
}

int Parser::size_hint() {
  next();  // '&'
  if (kind() != TK_NUMBER) {
    char message[64];
    std::snprintf(message, sizeof message, "size expected following & (line %d)", lex_.line());
    lex_.syntax_error(message);
  }
  double n = std::trunc(lex_.token().number);
  next();
  if (!(n > 0)) return 0;
  return n < 2147483647.0 ? static_cast<int>(n) : 2147483647;
}

void Parser::record_field(TableBuilder* tb) {
  FunctionState* fs = fs_;
  int reg = fs->free_reg();
  Expr key;
  if (kind() == TK_NAME)
    check_name(&key);
  else
    index(&key);
  if (tb->record_count == MAX_FUNCTION_ITEMS)
    limit_error(MAX_FUNCTION_ITEMS, "items in a constructor");
  tb->record_count++;
  check('=');
  int key_rk = fs->exp_to_rk(&key);
  Expr value;
  expr(&value);
  fs->emit_abc(OP_SETTABLE, tb->table->info, key_rk, fs->exp_to_rk(&value));
  fs->set_free_reg(reg);
}

void Parser::close_list_field(TableBuilder* tb) {
  if (tb->item.kind == EXPR_VOID) return;
  FunctionState* fs = fs_;
  fs->exp_to_next_reg(&tb->item);
  tb->item.kind = EXPR_VOID;
  if (tb->pending == FIELDS_PER_FLUSH) {
    fs->emit_abx(OP_SETLIST, tb->table->info, tb->list_count - 1);
    tb->pending = 0;
    fs->set_free_reg(tb->table->info + 1);
  }
}

void Parser::last_list_field(TableBuilder* tb) {
  if (tb->pending == 0) return;
  FunctionState* fs = fs_;
  if (tb->item.kind == EXPR_CALL) {  // a last call adds all its results
    fs->set_call_returns(&tb->item, LUA_MULTRET);
    fs->emit_abx(OP_SETLISTO, tb->table->info, tb->list_count - 1);
  } else {
    if (tb->item.kind != EXPR_VOID) fs->exp_to_next_reg(&tb->item);
    fs->emit_abx(OP_SETLIST, tb->table->info, tb->list_count - 1);
  }
  fs->set_free_reg(tb->table->info + 1);
}

void Parser::list_field(TableBuilder* tb) {
  expr(&tb->item);
  if (tb->list_count == MAXARG_BX) limit_error(MAXARG_BX, "items in a constructor");
  tb->list_count++;
  tb->pending++;
}

// '{' [ '&' hash-size [ '&' array-size ] ] [ field { sep field } [sep] ] '}'
void Parser::constructor(Expr* t) {
  FunctionState* fs = fs_;
  int line = lex_.line();
  int pc = fs->emit_abc(OP_NEWTABLE, 0, 0, 0);
  TableBuilder tb{Expr(), t, 0, 0, 0};
  *t = Expr(EXPR_RELOCATABLE, pc);
  fs->exp_to_next_reg(t);  // the table sits in a register while its fields are stored
  check('{');
  int hash_hint = 0;
  int array_hint = 0;
  if (kind() == '&') {
    hash_hint = size_hint();
    if (kind() == '&') array_hint = size_hint();
  }
  do {
    test_next(';');
    if (kind() == '}') break;
    close_list_field(&tb);
    switch (kind()) {
      case TK_NAME:
        if (lex_.peek() != '=')
          list_field(&tb);
        else
          record_field(&tb);
        break;
      case '[':
        record_field(&tb);
        break;
      default:
        list_field(&tb);
        break;
    }
  } while (test_next(',') || test_next(';'));
  check_match('}', '{', line);
  last_list_field(&tb);
  int array_size = std::max(tb.list_count, array_hint);
  int hash_size = std::max(tb.record_count, hash_hint);
  Instruction& create = fs->code_at(pc);
  set_arg_b(&create, array_size > 0 ? int_to_fb(static_cast<unsigned>(array_size)) : 0);
  set_arg_c(&create, floor_log2(static_cast<unsigned>(hash_size)) + 1);
}

void Parser::parameter_list() {
  FunctionState* fs = fs_;
  int nparams = 0;
  bool dots = false;
  if (kind() != ')') {
    do {
      switch (kind()) {
        case TK_DOTS:
          dots = true;
          next();
          break;
        case TK_NAME:
          new_local_var(check_name(), nparams++);
          break;
        default:
          lex_.syntax_error("<name> or `...' expected");
      }
    } while (!dots && test_next(','));
  }
  adjust_local_vars(nparams);
  if (fs->active_locals > MAX_PARAMS) limit_error(MAX_PARAMS, "parameters");
  fs->proto->num_params = static_cast<uint8_t>(fs->active_locals);
  fs->proto->is_vararg = dots ? 1 : 0;
  if (dots) {  // the extra arguments arrive as the table `arg'
    new_local_var("arg", 0);
    adjust_local_vars(1);
  }
  fs->reserve_regs(fs->active_locals);
}

void Parser::body(Expr* e, bool needs_self, int line) {
  FunctionState nested(lex_, fs_);
  open_function(&nested);
  nested.proto->line_defined = line;
  check('(');
  if (needs_self) {
    new_local_var("self", 0);
    adjust_local_vars(1);
  }
  parameter_list();
  check(')');
  chunk();
  check_match(TK_END, TK_FUNCTION, line);
  close_function();
  push_closure(&nested, e);
}

// Reads a comma-separated list; every value but the last goes to the next register.
int Parser::expr_list(Expr* e) {
  int n = 1;
  expr(e);
  while (test_next(',')) {
    fs_->exp_to_next_reg(e);
    expr(e);
    n++;
  }
  return n;
}

void Parser::call_args(Expr* f) {
  FunctionState* fs = fs_;
  int line = lex_.line();
  Expr args;
  switch (kind()) {
    case '(':
      if (line != lex_.last_line())
        lex_.syntax_error("ambiguous syntax (function call x new statement)");
      next();
      if (kind() == ')') {
        args.kind = EXPR_VOID;
      } else {
        expr_list(&args);
        fs->set_call_returns(&args, LUA_MULTRET);
      }
      check_match(')', '(', line);
      break;
    case '{':
      constructor(&args);
      break;
    case TK_STRING:
    case TK_WSTRING:
      args = Expr(EXPR_CONSTANT, fs->string_constant(lex_.token().string));
      next();
      break;
    default:
      lex_.syntax_error("function arguments expected");
  }
  int base = f->info;
  int nparams;
  if (args.kind == EXPR_CALL) {
    nparams = LUA_MULTRET;  // up to the stack top
  } else {
    if (args.kind != EXPR_VOID) fs->exp_to_next_reg(&args);
    nparams = fs->free_reg() - (base + 1);
  }
  *f = Expr(EXPR_CALL, fs->emit_abc(OP_CALL, base, nparams + 1, 2));
  fs->fix_line(line);
  fs->set_free_reg(base + 1);  // the call leaves one result unless told otherwise
}

void Parser::prefix_expr(Expr* e) {
  switch (kind()) {
    case '(': {
      int line = lex_.line();
      next();
      expr(e);
      check_match(')', '(', line);
      fs_->discharge_vars(e);  // a call in parentheses gives one value
      return;
    }
    case TK_NAME:
      single_var(e);
      return;
    default:
      lex_.syntax_error("unexpected symbol");
  }
}

void Parser::primary_expr(Expr* e) {
  FunctionState* fs = fs_;
  prefix_expr(e);
  for (;;) {
    switch (kind()) {
      case '.':
        field(e);
        break;
      case '[': {
        Expr key;
        fs->exp_to_any_reg(e);
        index(&key);
        fs->indexed(e, &key);
        break;
      }
      case ':': {
        Expr key;
        next();
        check_name(&key);
        fs->self(e, &key);
        call_args(e);
        break;
      }
      case '(':
      case TK_STRING:
      case TK_WSTRING:
      case '{':
        fs->exp_to_next_reg(e);
        call_args(e);
        break;
      default:
        return;
    }
  }
}

void Parser::simple_expr(Expr* e) {
  FunctionState* fs = fs_;
  switch (kind()) {
    case TK_NUMBER:
      *e = Expr(EXPR_CONSTANT, fs->number_constant(lex_.token().number));
      break;
    case TK_STRING:
    case TK_WSTRING:
      *e = Expr(EXPR_CONSTANT, fs->string_constant(lex_.token().string));
      break;
    case TK_NIL:
      *e = Expr(EXPR_NIL, 0);
      break;
    case TK_TRUE:
      *e = Expr(EXPR_TRUE, 0);
      break;
    case TK_FALSE:
      *e = Expr(EXPR_FALSE, 0);
      break;
    case '{':
      constructor(e);
      return;
    case TK_FUNCTION:
      next();
      body(e, false, lex_.line());
      return;
    default:
      primary_expr(e);
      return;
  }
  next();
}

// Reads an expression whose binary operators bind tighter than `limit`; answers the first
// operator it did not take.
BinaryOp Parser::subexpr(Expr* e, int limit) {
  Nesting level(*this);
  UnaryOp uop = unary_op(kind());
  if (uop != OPR_NO_UNARY) {
    next();
    subexpr(e, UNARY_PRIORITY);
    fs_->prefix(uop, e);
  } else {
    simple_expr(e);
  }
  BinaryOp op = binary_op(kind());
  while (op != OPR_NO_BINARY && priorities[op].left > limit) {
    next();
    fs_->infix(op, e);
    Expr right;
    BinaryOp next_op = subexpr(&right, priorities[op].right);
    fs_->posfix(op, e, &right);
    op = next_op;
  }
  return op;
}

void Parser::expr(Expr* e) { subexpr(e, 0); }

// A condition: falls through when true; answers the jumps taken when false.
int Parser::cond() {
  Expr v;
  expr(&v);
  if (v.kind == EXPR_NIL) v.kind = EXPR_FALSE;
  fs_->go_if_true(&v);
  return v.false_jumps;
}

void Parser::exp1() {
  Expr e;
  expr(&e);
  fs_->exp_to_next_reg(&e);
}

// ---------------------------------------------------------------------------------------------
// Statements

void Parser::chunk() {
  Nesting level(*this);
  bool last = false;
  while (!last && !block_follow(kind())) {
    last = statement();
    test_next(';');
    fs_->set_free_reg(fs_->active_locals);
  }
}

void Parser::block() {
  BlockScope bl;
  enter_block(&bl, false);
  chunk();
  leave_block();
}

// Answers true for statements that must end their block (return, break, continue).
bool Parser::statement() {
  int line = lex_.line();
  switch (kind()) {
    case TK_IF:
      if_stat(line);
      return false;
    case TK_WHILE:
      while_stat(line);
      return false;
    case TK_DO:
      next();
      block();
      check_match(TK_END, TK_DO, line);
      return false;
    case TK_FOR:
      for_stat(line);
      return false;
    case TK_REPEAT:
      repeat_stat(line);
      return false;
    case TK_FUNCTION:
      function_stat(line);
      return false;
    case TK_LOCAL:
      next();
      if (test_next(TK_FUNCTION))
        local_function();
      else
        local_stat();
      return false;
    case TK_RETURN:
      return_stat();
      return true;
    case TK_BREAK:
      break_stat();
      return true;
    case TK_CONTINUE:
      continue_stat();
      return true;
    default:
      expr_stat();
      return false;
  }
}

int Parser::test_then_block() {
  next();  // 'if' or 'elseif'
  int false_jumps = cond();
  check(TK_THEN);
  block();
  return false_jumps;
}

void Parser::if_stat(int line) {
  FunctionState* fs = fs_;
  int escapes = NO_JUMP;  // jumps from the end of each branch to the end of the statement
  int false_jumps = test_then_block();
  while (kind() == TK_ELSEIF) {
    fs->concat(&escapes, fs->jump());
    fs->patch_to_here(false_jumps);
    false_jumps = test_then_block();
  }
  if (kind() == TK_ELSE) {
    fs->concat(&escapes, fs->jump());
    fs->patch_to_here(false_jumps);
    next();
    block();
  } else {
    fs->concat(&escapes, false_jumps);
  }
  fs->patch_to_here(escapes);
  check_match(TK_END, TK_IF, line);
}

// The condition is compiled first, then moved behind the body, so each pass runs one test:
//   JMP cond; body: ...; cond: <test> jumping back to body
void Parser::while_stat(int line) {
  FunctionState* fs = fs_;
  next();
  int to_condition = fs->jump();
  int condition_start = fs->label();
  Expr v;
  expr(&v);
  fs->go_if_false(&v);
  int exits = fs->take_pending_jumps();  // the false case leaves the loop
  int size = fs->pc - condition_start;
  if (size > MAX_WHILE_CONDITION) lex_.syntax_error("`while' condition too complex");
  std::vector<Instruction> code(fs->proto->code + condition_start, fs->proto->code + fs->pc);
  std::vector<int> lines(fs->proto->line_info + condition_start, fs->proto->line_info + fs->pc);
  fs->pc = condition_start;

  BlockScope bl;
  enter_block(&bl, true);
  check(TK_DO);
  int body_start = fs->label();
  block();
  fs->patch_to_here(to_condition);
  fs->patch_to_here(bl.continue_jumps);
  bl.continue_jumps = NO_JUMP;
  int moved_by = fs->pc - condition_start;
  if (v.true_jumps != NO_JUMP) v.true_jumps += moved_by;
  if (exits != NO_JUMP) exits += moved_by;
  for (int i = 0; i < size; i++) {
    fs->emit(code[i]);
    fs->fix_line(lines[i]);
  }
  check_match(TK_END, TK_WHILE, line);
  leave_block();
  fs->patch_list(v.true_jumps, body_start);
  fs->patch_to_here(exits);
}

void Parser::repeat_stat(int line) {
  FunctionState* fs = fs_;
  int repeat_start = fs->label();
  BlockScope bl;
  enter_block(&bl, true);
  next();
  block();
  check_match(TK_UNTIL, TK_REPEAT, line);
  fs->patch_to_here(bl.continue_jumps);  // `continue' goes on to the test
  bl.continue_jumps = NO_JUMP;
  fs->patch_list(cond(), repeat_start);
  leave_block();
}

void Parser::for_body(int base, int line, int nvars, bool is_numeric) {
  FunctionState* fs = fs_;
  adjust_local_vars(nvars);
  check(TK_DO);
  BlockScope bl;
  enter_block(&bl, true);
  int body_start = fs->label();
  block();
  fs->patch_to_here(body_start - 1);  // the jump (or TFORPREP) that enters the loop
  fs->patch_to_here(bl.continue_jumps);
  bl.continue_jumps = NO_JUMP;
  int end_for = is_numeric ? fs->emit_asbx(OP_FORLOOP, base, NO_JUMP)
                           : fs->emit_abc(OP_TFORLOOP, base, 0, nvars - 3);
  fs->fix_line(line);
  fs->patch_list(is_numeric ? end_for : fs->jump(), body_start);
  leave_block();
}

// for v = init, limit [, step] do ... end
void Parser::for_numeric(String* var_name, int line) {
  FunctionState* fs = fs_;
  int base = fs->free_reg();
  new_local_var(var_name, 0);
  new_local_var("(for limit)", 1);
  new_local_var("(for step)", 2);
  check('=');
  exp1();
  check(',');
  exp1();
  if (test_next(',')) {
    exp1();
  } else {
    fs->emit_abx(OP_LOADK, fs->free_reg(), fs->number_constant(1));
    fs->reserve_regs(1);
  }
  // Start one step early: FORLOOP steps before it tests.
  int f = fs->free_reg();
  fs->emit_abc(OP_SUB, f - 3, f - 3, f - 1);
  fs->jump();
  for_body(base, line, 3, true);
}

// for k [, v ...] in explist do ... end
void Parser::for_list(String* index_name) {
  FunctionState* fs = fs_;
  int base = fs->free_reg();
  int nvars = 0;
  new_local_var("(for generator)", nvars++);
  new_local_var("(for state)", nvars++);
  new_local_var(index_name, nvars++);
  while (test_next(',')) new_local_var(check_name(), nvars++);
  check(TK_IN);
  int line = lex_.line();
  Expr e;
  int nexps = expr_list(&e);
  adjust_assign(nvars, nexps, &e);
  fs->check_stack(3);  // room to call the generator
  fs->emit_asbx(OP_TFORPREP, base, NO_JUMP);
  for_body(base, line, nvars, false);
}

void Parser::for_stat(int line) {
  BlockScope bl;  // the scope of the loop variables
  enter_block(&bl, false);
  next();
  String* var_name = check_name();
  switch (kind()) {
    case '=':
      for_numeric(var_name, line);
      break;
    case ',':
    case TK_IN:
      for_list(var_name);
      break;
    default:
      lex_.syntax_error("`=' or `in' expected");
  }
  check_match(TK_END, TK_FOR, line);
  leave_block();
}

bool Parser::function_name(Expr* v) {
  single_var(v);
  while (kind() == '.') field(v);
  if (kind() != ':') return false;
  field(v);
  return true;
}

void Parser::function_stat(int line) {
  next();
  Expr v;
  bool needs_self = function_name(&v);
  Expr b;
  body(&b, needs_self, line);
  fs_->store_var(v, &b);
  fs_->fix_line(line);
}

void Parser::local_function() {
  FunctionState* fs = fs_;
  new_local_var(check_name(), 0);
  Expr v(EXPR_LOCAL, fs->free_reg());
  fs->reserve_regs(1);
  adjust_local_vars(1);  // in scope inside its own body, so it can call itself
  Expr b;
  body(&b, false, lex_.line());
  fs->store_var(v, &b);
  local_var(fs, fs->active_locals - 1).startpc = fs->pc;
}

void Parser::local_stat() {
  int nvars = 0;
  do {
    new_local_var(check_name(), nvars++);
  } while (test_next(','));
  Expr e;
  int nexps = 0;
  if (test_next('=')) nexps = expr_list(&e);
  adjust_assign(nvars, nexps, &e);
  adjust_local_vars(nvars);
}

// Makes `nexps` values (the last described by `e`) into `nvars` consecutive registers.
void Parser::adjust_assign(int nvars, int nexps, Expr* e) {
  FunctionState* fs = fs_;
  int extra = nvars - nexps;
  if (e->kind == EXPR_CALL) {
    extra++;  // the call itself gives the missing values
    if (extra < 0) extra = 0;
    fs->set_call_returns(e, extra);
    if (extra > 1) fs->reserve_regs(extra - 1);
  } else {
    if (e->kind != EXPR_VOID) fs->exp_to_next_reg(e);
    if (extra > 0) {
      int reg = fs->free_reg();
      fs->reserve_regs(extra);
      fs->load_nil(reg, extra);
    }
  }
}

// In `a[i], i = ...' the table or key of an earlier target may be a local that a later
// target assigns; the earlier target then reads a copy made before any store.
void Parser::check_conflict(AssignTarget* lhs, const Expr& v) {
  FunctionState* fs = fs_;
  int copy = fs->free_reg();
  bool conflict = false;
  for (; lhs != nullptr; lhs = lhs->previous) {
    if (lhs->v.kind != EXPR_INDEXED) continue;
    if (lhs->v.info == v.info) {
      conflict = true;
      lhs->v.info = copy;
    }
    if (lhs->v.aux == v.info) {
      conflict = true;
      lhs->v.aux = copy;
    }
  }
  if (conflict) {
    fs->emit_abc(OP_MOVE, copy, v.info, 0);
    fs->reserve_regs(1);
  }
}

void Parser::assignment(AssignTarget* lhs, int nvars) {
  Nesting level(*this);
  FunctionState* fs = fs_;
  if (lhs->v.kind < EXPR_LOCAL || lhs->v.kind > EXPR_INDEXED) lex_.syntax_error("syntax error");
  Expr e;
  if (test_next(',')) {
    AssignTarget nv{lhs, Expr()};
    primary_expr(&nv.v);
    if (nv.v.kind == EXPR_LOCAL) check_conflict(lhs, nv.v);
    assignment(&nv, nvars + 1);
  } else {
    check('=');
    int nexps = expr_list(&e);
    if (nexps == nvars) {
      fs->set_call_returns(&e, 1);
      fs->store_var(lhs->v, &e);
      return;
    }
    adjust_assign(nvars, nexps, &e);
    if (nexps > nvars) fs->set_free_reg(fs->free_reg() - (nexps - nvars));  // drop the extras
  }
  // The values are in consecutive registers; each target takes the top one.
  e = Expr(EXPR_REGISTER, fs->free_reg() - 1);
  fs->store_var(lhs->v, &e);
}

void Parser::expr_stat() {
  AssignTarget v{nullptr, Expr()};
  primary_expr(&v.v);
  if (v.v.kind == EXPR_CALL)
    fs_->set_call_returns(&v.v, 0);  // a call statement keeps no results
  else
    assignment(&v, 1);
}

void Parser::return_stat() {
  FunctionState* fs = fs_;
  next();
  int first = 0;
  int nret = 0;
  if (!block_follow(kind()) && kind() != ';') {
    Expr e;
    nret = expr_list(&e);
    if (e.kind == EXPR_CALL) {
      fs->set_call_returns(&e, LUA_MULTRET);
      if (nret == 1) set_op(&fs->code_at(e.info), OP_TAILCALL);
      first = fs->active_locals;
      nret = LUA_MULTRET;
    } else if (nret == 1) {
      first = fs->exp_to_any_reg(&e);
    } else {
      fs->exp_to_next_reg(&e);
      first = fs->active_locals;
    }
  }
  fs->emit_abc(OP_RETURN, first, nret + 1, 0);
}

// The optional loop number after `break' or `continue' (1, the innermost loop, by default).
int Parser::loop_number() {
  if (kind() != TK_NUMBER) return 1;
  double n = lex_.token().number;
  if (n != std::floor(n)) lex_.syntax_error("loop block number must be integer");
  if (n < 1 || n > MAX_LOOP_NUMBER) lex_.syntax_error("loop block number out of range");
  next();
  return static_cast<int>(n);
}

// The n-th enclosing loop, or null. `passes_upvalue` tells whether a block left on the way
// holds a local captured by a closure.
BlockScope* Parser::find_loop(int n, bool* passes_upvalue) {
  *passes_upvalue = false;
  for (BlockScope* bl = fs_->block; bl != nullptr; bl = bl->enclosing) {
    if (bl->is_loop && --n == 0) return bl;
    *passes_upvalue |= bl->has_upvalue;
  }
  return nullptr;
}

void Parser::break_stat() {
  FunctionState* fs = fs_;
  next();
  bool upvalue = false;
  BlockScope* loop = find_loop(loop_number(), &upvalue);
  if (loop == nullptr) lex_.syntax_error("no loop to break");
  if (upvalue) fs->emit_abc(OP_CLOSE, loop->outer_locals, 0, 0);
  fs->concat(&loop->break_jumps, fs->jump());
}

// Like `break', `continue' closes the captured locals of the blocks it leaves, so a closure
// made in one pass never shares a body local with the next pass.
void Parser::continue_stat() {
  FunctionState* fs = fs_;
  next();
  bool upvalue = false;
  BlockScope* loop = find_loop(loop_number(), &upvalue);
  if (loop == nullptr) lex_.syntax_error("no loop to continue");
  if (upvalue) fs->emit_abc(OP_CLOSE, loop->outer_locals, 0, 0);
  fs->concat(&loop->continue_jumps, fs->jump());
}

}  // namespace lua
