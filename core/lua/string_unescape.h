// string.lualex: turns the escape sequences of a text into the characters they stand for.
#pragma once

#include <string>
#include <string_view>

namespace lua {

// Escapes: \a \b \f \n \r \t \v; \x with up to 2 hexadecimal digits of either case (4 when
// `wide`), \x alone giving 'x'; \ with up to three decimal digits, read while the value stays a
// byte (so "\656" is 'A' followed by '6'); a backslash before any other character gives that
// character, and one at the very end gives nothing. Each character or escape becomes one byte,
// or with `wide` one 16-bit unit written low byte first, so the result then holds UTF-16LE text.
std::string unescape_text(std::string_view text, bool wide);

}  // namespace lua
