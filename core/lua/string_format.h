// string.format: printf-style conversions over script values.
//
// Conversions: %c %d %i %o %u %x %X %e %E %f %g %G %s %q with the flags "-+ #0", a width and a
// precision of at most two digits each; and the engine's own: %Q (C-style quoting of a string or
// a wide string), %B (a boolean as "true" or "false") and %b followed by a letter (the argument
// as raw machine bytes: F double, f float, d 32-bit integer, w 16-bit, b one byte). Integer
// conversions work on 32 bits, as scripts have always seen them.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/lua/library_values.h"

namespace lua {

// Appends `format` filled from `args` (the format itself is argument 1, values start at 2).
// A malformed format throws LibraryError with the library's message.
void format_values(std::string& out, std::string_view format, ArgumentSource& args);

// The quoting of %q: between double quotes, with '"', '\\' and a line feed escaped by a
// backslash and a zero byte as "\000", so the text reads back as the same string.
void append_lua_quoted(std::string& out, std::string_view text);
// The quoting of %Q for a string: C escapes for the codes 7 to 13, '"' and '\\' escaped, and
// "\xNN" for every other byte that is not printable ASCII.
void append_c_quoted(std::string& out, std::string_view text);
// The quoting of %Q for a wide string: L followed by the same form, with "\xNNNN" for units
// from 256 up and for units that are not printable.
void append_c_quoted(std::string& out, std::span<const lua_WChar> units);

}  // namespace lua
