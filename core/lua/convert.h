// Conversions between numbers and text, and the short form of chunk names used in messages.
#pragma once

#include <cstddef>

#include "core/lua/value.h"

namespace lua {

// Decimal numerals as the language reads them from strings: optional blanks, an optional sign,
// digits with an optional point and exponent, optional blanks, nothing else. Hexadecimal,
// "inf" and "nan" are not numbers. Answers false when `s` is not wholly a numeral.
bool text_to_number(const char* s, lua_Number* result);
// The same for `len` bytes that may not be zero-terminated (stops at a zero byte).
bool text_to_number(const char* s, size_t len, lua_Number* result);
// Wide strings: an optional sign with a decimal numeral, or 0x/0X with hexadecimal digits, an
// optional hexadecimal fraction and p exponent; no leading blanks, trailing blanks allowed.
bool wtext_to_number(const lua_WChar* s, size_t len, lua_Number* result);

// Formats a number as "%.14g" into `out` (at least 32 bytes); answers the length.
int number_to_text(lua_Number n, char* out);

// The short name of a chunk for messages ("file.lua", "[string \"...\"]" or "=name" without
// the "="), at most `size` bytes including the zero.
void chunk_id(char* out, const char* source, size_t size);

// Converts a value to a number in place semantics: answers false when it cannot.
bool value_to_number(const Value* o, lua_Number* n);
// Replaces a number in `o` by its string in place; answers false for any other type.
bool number_to_string_in_place(lua_State* L, Value* o);
bool number_to_wstring_in_place(lua_State* L, Value* o);

}  // namespace lua
