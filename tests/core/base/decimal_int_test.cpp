// Decimal numbers read from stored or received text: atoi's reading, never wrapped.
#include "core/base/decimal_int.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(DecimalInt, SignsBlanksZerosAndEndsOfRange) {
  const std::string millionDigits(1000000, '9');
  const struct {
    std::string text;
    bool fits;
    int value;
  } cases[] = {
      {"+5", true, 5},
      {"-0", true, 0},
      {" 12", true, 12},
      {"\t\n 12", true, 12},
      {"2147483647", true, INT_MAX},
      {"-2147483648", true, INT_MIN},
      {"+2147483648", false, INT_MAX},
      {"-2147483649", false, INT_MIN},
      {"1e3", true, 1},
      {"0000000000000000000000002147483647", true, INT_MAX},
      {"0000000000000000000000002147483648", false, INT_MAX},
      {"-000000000000000000002147483648", true, INT_MIN},
      {"18446744073709551616", false, INT_MAX},
      {"-99999999999999999999999999999999", false, INT_MIN},
      {millionDigits, false, INT_MAX},
      {"-" + millionDigits, false, INT_MIN},
      {"+-5", true, 0},
      {"--5", true, 0},
      {"nan", true, 0},
      {"", true, 0},
  };
  for (const auto& c : cases) {
    int value = 12345;
    const std::string shown = c.text.substr(0, 40);
    EXPECT_EQ(ReadDecimalInt(c.text, value), c.fits) << "'" << shown << "'";
    EXPECT_EQ(value, c.value) << "'" << shown << "'";
  }
}

}  // namespace
