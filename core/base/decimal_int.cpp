#include "core/base/decimal_int.h"

#include <climits>
#include <cstdint>

bool ReadDecimalInt(std::string_view text, int& value) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Past this the number is out of range whatever digits follow, so reading stops: a text of
  // a million digits costs no more than one of a dozen.
  constexpr int64_t kBeyond = int64_t(INT_MAX) + 2;
  int64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && magnitude < kBeyond; ++at)
    magnitude = magnitude * 10 + (text[at] - '0');
  const int64_t number = negative ? -magnitude : magnitude;
  if (number > INT_MAX || number < INT_MIN) {
    value = number > 0 ? INT_MAX : INT_MIN;
    return false;
  }
  value = static_cast<int>(number);
  return true;
}
