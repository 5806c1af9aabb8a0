// Stable, readable names for parameterised cases: the case's position and the words of its
// source text, such as "03_x_1_2_3". Without them the test list shows the bytes of each case
// object, which differ from run to run.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace lua_test {

inline std::string name_from_text(size_t index, std::string_view text) {
  constexpr size_t kMaxWords = 40;
  char number[16];
  std::snprintf(number, sizeof number, "%02zu", index);
  std::string words;
  bool gap = false;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 128 && std::isalnum(c)) {
      if (gap && !words.empty()) words += '_';
      words += static_cast<char>(c);
      gap = false;
      if (words.size() >= kMaxWords) break;
    } else {
      gap = true;
    }
  }
  return words.empty() ? std::string(number) : std::string(number) + "_" + words;
}

// Name generator for cases that keep their snippet in a field `source`.
struct NameFromSource {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return name_from_text(info.index, info.param.source);
  }
};

}  // namespace lua_test
