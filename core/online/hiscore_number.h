#pragma once
// Decimal numbers in the service's replies and in the cache file. They read as the C
// library's atoi reads them (leading blanks, a sign, the digits up to the first other
// character; a text without digits is 0), except that a number past the int range is never
// wrapped: it is reported, with the value clamped to the nearer end of the range.

#include <string>

// False when the text names a number outside the int range; `value` then holds the nearer end.
bool ReadHiscoreNumber(const std::string& text, int& value);
