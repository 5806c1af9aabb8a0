#pragma once
// Decimal numbers in stored and received text (the players file, hiscore replies and their
// cache). They read as the C library's atoi reads them (leading blanks, a sign, the digits up
// to the first other character; a text without digits is 0), except that a number past the
// int range is never wrapped: it is reported, with the value clamped to the nearer end.

#include <string_view>

// False when the text names a number outside the int range; `value` then holds the nearer end.
bool ReadDecimalInt(std::string_view text, int& value);
