#include "core/lua/lexer.h"

#include <cstdio>
#include <cstring>

#include "core/lua/compile.h"
#include "core/lua/convert.h"
#include "core/lua/errors.h"
#include "core/lua/gc.h"
#include "core/lua/lua_string.h"

namespace lua {

namespace {

// Token texts for messages, from the first reserved word on.
const char* const token_names[] = {
    "and",   "break",  "continue", "do",     "else",    "elseif",  "end",   "false",
    "for",   "function", "if",     "in",     "local",   "nil",     "not",   "or",
    "repeat", "return", "then",    "true",   "until",   "while",   "*name", "..",
    "...",   "==",     ">=",       "<=",     "~=",      "*number", "*string", "*wstring",
    "<<",    ">>",     "<eof>",
};
static_assert(sizeof(token_names) / sizeof(token_names[0]) == TK_EOS - FIRST_RESERVED + 1);

// Chunk names in messages are cut to this many bytes, the zero included.
constexpr size_t MAX_SOURCE_ID = 80;

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool is_control(int c) { return (c >= 0 && c < 32) || c == 127; }
bool is_name_char(int c) { return lex_is_alpha(c) || lex_is_digit(c) || c == '_'; }

// The control character an escape letter stands for, or -1.
int escape_code(int c) {
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return -1;
  }
}

}  // namespace

void init_lexer(lua_State* L) {
  for (int i = 0; i < NUM_RESERVED; i++) {
    String* s = new_string(L, token_names[i]);
    gc_fix(s);
    s->reserved = static_cast<uint8_t>(i + 1);
  }
}

Lexer::Lexer(lua_State* L, Stream* z, ScratchBuffer* text, String* source)
    : L_(L), z_(z), text_(text), source_(source) {
  z_->wide = false;
  int first = stream_getc(z_);
  if (first == 0xFF && stream_peek(z_) == 0xFE) {
    stream_getc(z_);
    z_->wide = true;
    read_char();
  } else {
    current_ = first;
  }
  if (current_ == '#') {  // an interpreter line ("#!/usr/bin/env ...")
    do {
      read_char();
    } while (current_ != '\n' && current_ != END_OF_STREAM);
  }
}

Lexer::~Lexer() { scratch_free(L_, &wide_units_); }

void Lexer::read_char() {
  if (!z_->wide) {
    current_ = stream_getc(z_);
    return;
  }
  int low = stream_getc(z_);
  int high = low == END_OF_STREAM ? END_OF_STREAM : stream_getc(z_);
  // A trailing odd byte is not a character: the chunk ends before it.
  current_ = high == END_OF_STREAM ? END_OF_STREAM : (low | (high << 8));
}

void Lexer::save(int c) {
  if (text_len_ + 1 >= text_->size) scratch_reserve(L_, text_, text_len_ * 2 + 32);
  text_->data[text_len_++] = static_cast<char>(c & 0xFF);
}

void Lexer::save_wide(lua_WChar unit) {
  size_t bytes = (wide_len_ + 1) * sizeof(lua_WChar);
  if (bytes >= wide_units_.size) scratch_reserve(L_, &wide_units_, bytes * 2 + 32);
  std::memcpy(wide_units_.data + wide_len_ * sizeof(lua_WChar), &unit, sizeof unit);
  wide_len_++;
  save(unit);  // the low byte stands for the unit in messages
}

const char* Lexer::text() {
  save('\0');
  text_len_--;
  return text_->data;
}

void Lexer::new_line() {
  read_char();
  ++line_;
}

const char* Lexer::token_name(int kind) {
  if (kind >= FIRST_RESERVED) return token_names[kind - FIRST_RESERVED];
  if (is_control(kind))
    std::snprintf(name_buffer_, sizeof name_buffer_, "char(%d)", kind);
  else
    std::snprintf(name_buffer_, sizeof name_buffer_, "%c", kind);
  return name_buffer_;
}

void Lexer::error_near(const char* message, const char* near) {
  char id[MAX_SOURCE_ID];
  chunk_id(id, source_->data(), sizeof id);
  push_fstring(L_, "%s:%d: %s near `%s'", id, line_, message, near);
  throw_status(L_, LUA_ERRSYNTAX);
}

void Lexer::syntax_error(const char* message) {
  switch (token_.kind) {
    case TK_NAME: error_near(message, token_.string->data());
    case TK_NUMBER:
    case TK_STRING:
    case TK_WSTRING: error_near(message, text());
    default: error_near(message, token_name(token_.kind));
  }
}

// Errors found while a token is being read show the text read so far.
void Lexer::lex_error(const char* message, int kind) {
  if (kind == TK_EOS) error_near(message, token_name(TK_EOS));
  error_near(message, text());
}

void Lexer::next() {
  last_line_ = line_;
  if (lookahead_.kind != TK_EOS) {
    token_ = lookahead_;
    lookahead_.kind = TK_EOS;
  } else {
    token_.kind = scan(&token_);
  }
}

int Lexer::peek() {
  if (lookahead_.kind == TK_EOS) lookahead_.kind = scan(&lookahead_);
  return lookahead_.kind;
}

int Lexer::scan(LexToken* out) {
  for (;;) {
    switch (current_) {
      case '\n':
        new_line();
        continue;
      case '-':
        read_char();
        if (current_ != '-') return '-';
        read_char();
        if (current_ == '[') {
          read_char();
          if (current_ == '[') {
            read_long_string(nullptr);
            continue;
          }
        }
        while (current_ != '\n' && current_ != END_OF_STREAM) read_char();
        continue;
      case '[':
        read_char();
        if (current_ != '[') return '[';
        read_long_string(out);
        return TK_STRING;
      case '=':
        read_char();
        if (current_ != '=') return '=';
        read_char();
        return TK_EQ;
      case '<':
        read_char();
        if (current_ == '=') {
          read_char();
          return TK_LE;
        }
        if (current_ == '<') {
          read_char();
          return TK_SHL;
        }
        return '<';
      case '>':
        read_char();
        if (current_ == '=') {
          read_char();
          return TK_GE;
        }
        if (current_ == '>') {
          read_char();
          return TK_SHR;
        }
        return '>';
      case '~':
        read_char();
        if (current_ != '=') return '~';
        read_char();
        return TK_NE;
      case '"':
      case '\'':
        read_string(current_, out);
        return TK_STRING;
      case '.':
        read_char();
        if (current_ == '.') {
          read_char();
          if (current_ != '.') return TK_CONCAT;
          read_char();
          return TK_DOTS;
        }
        if (!lex_is_digit(current_)) return '.';
        read_numeral(out, true);
        return TK_NUMBER;
      case END_OF_STREAM:
        return TK_EOS;
      default: {
        int c = current_;
        if (is_blank(c)) {
          read_char();
          continue;
        }
        if (lex_is_digit(c)) {
          read_numeral(out, false);
          return TK_NUMBER;
        }
        if (lex_is_alpha(c) || c == '_') {
          text_len_ = 0;
          if (c == 'L') {
            save_and_read();
            if (current_ == '"') {
              read_wide_string(out);
              return TK_WSTRING;
            }
          }
          while (is_name_char(current_)) save_and_read();
          String* s = new_string(L_, text_->data, text_len_);
          if (s->reserved > 0) return FIRST_RESERVED + s->reserved - 1;
          out->string = s;
          return TK_NAME;
        }
        char shown[16];
        std::snprintf(shown, sizeof shown, "char(%d)", c);
        if (c > 254) error_near("invalid wide char", shown);
        if (is_control(c)) error_near("invalid control char", shown);
        read_char();
        return c;
      }
    }
  }
}

void Lexer::read_numeral(LexToken* out, bool starts_with_point) {
  text_len_ = 0;
  bool fractional = starts_with_point;
  if (starts_with_point) {
    save('.');
  } else if (current_ == '0') {
    save_and_read();
    if (current_ == 'x') {
      read_hex_numeral(out);
      return;
    }
  }
  while (lex_is_digit(current_)) save_and_read();
  if (current_ == '.') {
    fractional = true;
    save_and_read();
    if (current_ == '.') {
      save_and_read();
      lex_error("ambiguous syntax (decimal point x string concatenation)", TK_NUMBER);
    }
  }
  while (lex_is_digit(current_)) save_and_read();
  if (current_ == 'e' || current_ == 'E') {
    fractional = true;
    save_and_read();
    if (current_ == '+' || current_ == '-') save_and_read();
    while (lex_is_digit(current_)) save_and_read();
  }
  if (!text_to_number(text(), &out->number))
    lex_error(fractional ? "malformed number" : "malformed integer", TK_NUMBER);
}

// "0x" and up to eight hexadecimal digits: an unsigned 32-bit value. A ninth digit is left for
// the next token.
void Lexer::read_hex_numeral(LexToken* out) {
  save_and_read();  // the 'x'
  uint32_t value = 0;
  int digits = 0;
  while (digits < 8 && lex_is_hex_digit(current_)) {
    value = value * 16 + static_cast<uint32_t>(lex_hex_value(current_));
    save_and_read();
    digits++;
  }
  if (digits == 0) lex_error("malformed number", TK_NUMBER);
  out->number = static_cast<lua_Number>(value);
}

// Called on the second '['. `out` is null for a long comment, whose text is not kept.
void Lexer::read_long_string(LexToken* out) {
  const bool keep = out != nullptr;
  auto step = [&] {
    if (keep)
      save_and_read();
    else
      read_char();
  };
  text_len_ = 0;
  if (keep) save('[');
  step();
  if (current_ == '\n') new_line();  // a first line break belongs to the brackets
  int depth = 0;
  for (;;) {
    switch (current_) {
      case END_OF_STREAM:
        lex_error(keep ? "unfinished long string" : "unfinished long comment", TK_EOS);
      case '[':
        step();
        if (current_ == '[') {
          depth++;
          step();
        }
        break;
      case ']':
        step();
        if (current_ == ']') {
          if (depth == 0) {
            read_char();
            if (keep) out->string = new_string(L_, text_->data + 2, text_len_ - 3);
            return;
          }
          depth--;
          step();
        }
        break;
      case '\n':
        if (keep) save('\n');
        new_line();
        break;
      default:
        step();
    }
  }
}

int Lexer::read_decimal_escape(int kind) {
  int value = 0;
  int digits = 0;
  do {
    value = value * 10 + (current_ - '0');
    read_char();
  } while (++digits < 3 && lex_is_digit(current_));
  if (value > 255) lex_error("escape sequence too large", kind);
  return value;
}

void Lexer::read_string(int delimiter, LexToken* out) {
  text_len_ = 0;
  save_and_read();
  while (current_ != delimiter) {
    switch (current_) {
      case END_OF_STREAM:
        lex_error("unfinished string", TK_EOS);
      case '\n':
        lex_error("unfinished string", TK_STRING);
      case '\\': {
        read_char();
        int code = escape_code(current_);
        if (code >= 0) {
          save(code);
          read_char();
        } else if (current_ == '\n') {
          save('\n');
          new_line();
        } else if (current_ == END_OF_STREAM) {
          // reported as an unfinished string by the loop
        } else if (current_ == 'x') {
          read_char();
          if (!lex_is_hex_digit(current_)) {
            save('x');
            break;
          }
          int value = lex_hex_value(current_);
          read_char();
          if (lex_is_hex_digit(current_)) {
            value = value * 16 + lex_hex_value(current_);
            read_char();
          }
          save(value);
        } else if (lex_is_digit(current_)) {
          save(read_decimal_escape(TK_STRING));
        } else {
          save_and_read();
        }
        break;
      }
      default:
        save_and_read();
    }
  }
  save_and_read();  // the closing delimiter
  out->string = new_string(L_, text_->data + 1, text_len_ - 2);
}

// Called on the double quote after L (the L is already in the token text).
void Lexer::read_wide_string(LexToken* out) {
  save_and_read();
  wide_len_ = 0;
  while (current_ != '"') {
    switch (current_) {
      case END_OF_STREAM:
        lex_error("unfinished string", TK_EOS);
      case '\n':
        lex_error("unfinished string", TK_WSTRING);
      case '\\': {
        read_char();
        int code = escape_code(current_);
        if (code >= 0) {
          save_wide(static_cast<lua_WChar>(code));
          read_char();
        } else if (current_ == '\n') {
          save_wide('\n');
          new_line();
        } else if (current_ == END_OF_STREAM) {
          // reported as an unfinished string by the loop
        } else if (current_ == 'x') {
          read_char();
          int value = 0;
          int digits = 0;
          while (digits < 4 && lex_is_hex_digit(current_)) {
            value = value * 16 + lex_hex_value(current_);
            read_char();
            digits++;
          }
          save_wide(static_cast<lua_WChar>(digits > 0 ? value : 'x'));
        } else if (lex_is_digit(current_)) {
          save_wide(static_cast<lua_WChar>(read_decimal_escape(TK_WSTRING)));
        } else {
          save_wide(static_cast<lua_WChar>(current_));
          read_char();
        }
        break;
      }
      default:
        save_wide(static_cast<lua_WChar>(current_));
        read_char();
    }
  }
  save_and_read();  // the closing quote
  static const lua_WChar no_units[1] = {0};
  const lua_WChar* units =
      wide_len_ > 0 ? reinterpret_cast<const lua_WChar*>(wide_units_.data) : no_units;
  out->string = new_wstring(L_, units, wide_len_);
}

}  // namespace lua
