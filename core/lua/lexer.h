// The lexer: turns the characters of a chunk into tokens for the parser.
//
// A chunk whose first two bytes are FF FE is read as UTF-16 little endian (the two bytes are
// skipped); any other chunk is read byte by byte. Character classes are plain ASCII, so a
// source reads the same whatever the C locale says.
#pragma once

#include <cstddef>

#include "core/lua/lua.h"
#include "core/lua/memory.h"
#include "core/lua/stream.h"
#include "core/lua/value.h"

namespace lua {

// Token kinds. Single characters are their own code; the rest follow 256 in this order.
enum TokenKind : int {
  // Reserved words, in the order of their numbers (String::reserved is the 1-based position).
  TK_AND = 257,
  TK_BREAK,
  TK_CONTINUE,
  TK_DO,
  TK_ELSE,
  TK_ELSEIF,
  TK_END,
  TK_FALSE,
  TK_FOR,
  TK_FUNCTION,
  TK_IF,
  TK_IN,
  TK_LOCAL,
  TK_NIL,
  TK_NOT,
  TK_OR,
  TK_REPEAT,
  TK_RETURN,
  TK_THEN,
  TK_TRUE,
  TK_UNTIL,
  TK_WHILE,
  // Everything else that is longer than one character.
  TK_NAME,     // 279
  TK_CONCAT,   // ..
  TK_DOTS,     // ...
  TK_EQ,       // ==
  TK_GE,       // >=
  TK_LE,       // <=
  TK_NE,       // ~=
  TK_NUMBER,   // 286
  TK_STRING,   // 287
  TK_WSTRING,  // 288: L"..."
  TK_SHL,      // <<
  TK_SHR,      // >>
  TK_EOS,      // 291
};

constexpr int FIRST_RESERVED = TK_AND;
constexpr int NUM_RESERVED = TK_WHILE - TK_AND + 1;

// One token: its kind and, for names, strings and numbers, its value.
struct LexToken {
  int kind = TK_EOS;
  lua_Number number = 0;      // TK_NUMBER
  String* string = nullptr;   // TK_NAME, TK_STRING, TK_WSTRING
};

class Lexer {
 public:
  // Reads from `z`, whose chunk name `source` is used in messages. The first character is read
  // here: the byte-order mark and a first line starting with '#' are skipped.
  Lexer(lua_State* L, Stream* z, ScratchBuffer* text, String* source);
  ~Lexer();
  Lexer(const Lexer&) = delete;
  Lexer& operator=(const Lexer&) = delete;

  // Moves to the next token (the lookahead token when there is one).
  void next();
  // The kind of the token after the current one (read once and kept).
  int peek();

  const LexToken& token() const { return token_; }
  int kind() const { return token_.kind; }
  // Line of the current token's end (the line the lexer stands on).
  int line() const { return line_; }
  // Line of the token consumed last (where code emitted now is said to come from).
  int last_line() const { return last_line_; }
  lua_State* state() const { return L_; }
  String* source() const { return source_; }
  bool wide_source() const { return z_->wide; }

  // The text a token kind shows in messages ("`end' expected"): the reserved word, "*name",
  // "<eof>", or the character itself ("char(%d)" for control characters).
  const char* token_name(int kind);

  // Raises "chunk:line: message near `<current token>'" as a syntax error.
  [[noreturn]] void syntax_error(const char* message);
  // Raises "chunk:line: message near `near'" as a syntax error.
  [[noreturn]] void error_near(const char* message, const char* near);

 private:
  void read_char();
  void save(int c);
  void save_and_read() { save(current_); read_char(); }
  void new_line();
  [[noreturn]] void lex_error(const char* message, int kind);
  int scan(LexToken* out);
  void read_numeral(LexToken* out, bool starts_with_point);
  void read_hex_numeral(LexToken* out);
  void read_long_string(LexToken* out);
  void read_string(int delimiter, LexToken* out);
  void read_wide_string(LexToken* out);
  int read_decimal_escape(int kind);
  void save_wide(lua_WChar unit);
  const char* text();

  lua_State* L_;
  Stream* z_;
  ScratchBuffer* text_;       // token text (loader-owned)
  size_t text_len_ = 0;
  ScratchBuffer wide_units_;  // units of the wide literal being read
  size_t wide_len_ = 0;
  String* source_;
  int current_ = END_OF_STREAM;
  int line_ = 1;
  int last_line_ = 1;
  LexToken token_;
  LexToken lookahead_;
  char name_buffer_[24];
};

// Helpers shared with the tests and the string library.
inline bool lex_is_digit(int c) { return c >= '0' && c <= '9'; }
inline bool lex_is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool lex_is_hex_digit(int c) {
  return lex_is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline int lex_hex_value(int c) {
  return lex_is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

}  // namespace lua
