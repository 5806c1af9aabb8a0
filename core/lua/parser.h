// The parser: a single pass over the tokens of a chunk that drives the code generator
// statement by statement, building the prototype of the chunk's main function and of every
// function defined in it. The first syntax error stops it.
#pragma once

#include "core/lua/code_generator.h"
#include "core/lua/compile.h"
#include "core/lua/lexer.h"

namespace lua {

class Parser {
 public:
  Parser(lua_State* L, Stream* z, ScratchBuffer* text);
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Parses the whole chunk; answers its main function (no parameters, not vararg).
  Proto* parse_main();

 private:
  struct AssignTarget;
  struct TableBuilder;
  class Nesting;

  // Tokens.
  void next() { lex_.next(); }
  int kind() const { return lex_.kind(); }
  bool test_next(int c);
  void check(int c);
  void check_match(int what, int who, int where);
  [[noreturn]] void error_expected(int c);
  [[noreturn]] void limit_error(int limit, const char* what);
  String* check_name();
  void check_name(Expr* e);

  // Functions, variables and blocks.
  void open_function(FunctionState* fs);
  void close_function();
  void new_local_var(String* name, int n);
  void new_local_var(const char* name, int n);
  void adjust_local_vars(int nvars);
  void remove_vars(int level);
  LocVar& local_var(FunctionState* fs, int i);
  void find_var(FunctionState* fs, String* name, Expr* var, bool base);
  int index_upvalue(FunctionState* fs, String* name, const Expr& v);
  void single_var(Expr* var);
  void enter_block(BlockScope* bl, bool is_loop);
  void leave_block();
  void push_closure(FunctionState* func, Expr* e);

  // Expressions.
  int expr_list(Expr* e);
  void expr(Expr* e);
  BinaryOp subexpr(Expr* e, int limit);
  void simple_expr(Expr* e);
  void primary_expr(Expr* e);
  void prefix_expr(Expr* e);
  void call_args(Expr* f);
  void field(Expr* e);
  void index(Expr* e);
  void constructor(Expr* t);
  int size_hint();
  void record_field(TableBuilder* tb);
  void list_field(TableBuilder* tb);
  void close_list_field(TableBuilder* tb);
  void last_list_field(TableBuilder* tb);
  void body(Expr* e, bool needs_self, int line);
  void parameter_list();
  int cond();
  void exp1();

  // Statements.
  void chunk();
  void block();
  bool statement();
  void if_stat(int line);
  int test_then_block();
  void while_stat(int line);
  void repeat_stat(int line);
  void for_stat(int line);
  void for_numeric(String* var_name, int line);
  void for_list(String* index_name);
  void for_body(int base, int line, int nvars, bool is_numeric);
  void function_stat(int line);
  bool function_name(Expr* v);
  void local_function();
  void local_stat();
  void expr_stat();
  void assignment(AssignTarget* lhs, int nvars);
  void check_conflict(AssignTarget* lhs, const Expr& v);
  void adjust_assign(int nvars, int nexps, Expr* e);
  void return_stat();
  void break_stat();
  void continue_stat();
  int loop_number();
  BlockScope* find_loop(int n, bool* passes_upvalue);

  lua_State* L_;
  Lexer lex_;
  FunctionState* fs_ = nullptr;
  int nesting_ = 0;  // syntax levels (nested blocks, expressions, assignment targets)
};

}  // namespace lua
