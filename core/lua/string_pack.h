// string.pack and string.unpack: values to and from binary records described by a format of
// one-letter codes, each optionally followed by a decimal count (a repetition; for unpack's A
// the length; 0 counts as 1):
//   < =  little-endian from here on          >  big-endian from here on
//   b c  unsigned / signed byte              B  boolean byte (0 or 1)
//   h H  16-bit signed / unsigned            i l I L  32-bit signed / unsigned
//   f    32-bit float                        d n  64-bit double
//   A    pack: the whole string; unpack: count bytes
//   z    zero-terminated string     p P a    string after a 8-, 16- or 32-bit length
//   w    the next string code works on a wide string: lengths count 16-bit units, each unit
//        takes two bytes in the current order, z ends at a zero unit
//   space and comma are ignored.
// pack also knows records: "@N" or "@N:F" opens a record of N bytes, the next '@' closes it by
// padding with the byte F (default 0) up to N bytes, and the '@' after that opens another.
#pragma once

#include <string>
#include <string_view>

#include "core/lua/library_values.h"

namespace lua {

// Appends the values `args` holds from `first_value` on, laid out by `format` (argument number
// `format_arg`). A bad code throws LibraryError "bad code `?'" with the code in place of '?'.
void pack_values(std::string& out, std::string_view format, ArgumentSource& args, int format_arg,
                 int first_value);

// Reads values from `data` starting at byte offset `start`, handing each to `sink`; stops early
// when the data runs out. Answers the offset after the last value read.
size_t unpack_values(std::string_view data, std::string_view format, size_t start, ValueSink& sink,
                     int format_arg);

}  // namespace lua
