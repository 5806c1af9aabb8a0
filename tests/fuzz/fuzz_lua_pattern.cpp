// Feeds arbitrary subjects, patterns and replacements to the string library's pattern matcher:
// every search must answer a match, no match or a PatternError, never crash or recurse without
// bound. Input: one mode byte, one byte giving the pattern's length, the pattern, then the
// subject; in replacement mode the subject's first half is the replacement text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/lua/string_pattern.h"

namespace {

// Enough for any real pattern, small enough that exponential backtracking ends quickly.
constexpr size_t STEP_LIMIT = 200000;

void read_captures(const lua::PatternMatcher& m) {
  for (int i = 0; i < m.capture_count(); i++) {
    if (m.capture_is_position(i))
      (void)m.capture_position(i);
    else
      (void)m.capture_text(i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int mode = data[0] % 3;
  size_t pattern_length = data[1];
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  if (pattern_length > rest.size()) pattern_length = rest.size();
  std::string_view pattern = rest.substr(0, pattern_length);
  std::string_view subject = rest.substr(pattern_length);
  try {
    if (mode == 0) {
      // find, from every start offset
      bool anchored = !pattern.empty() && pattern[0] == '^';
      lua::PatternMatcher m(subject, anchored ? pattern.substr(1) : pattern);
      m.set_step_limit(STEP_LIMIT);
      for (size_t from = 0; from <= subject.size(); from += 1 + subject.size() / 8) {
        if (m.find(from, anchored)) read_captures(m);
      }
    } else if (mode == 1) {
      // gfind's walk
      lua::PatternMatcher m(subject, pattern);
      m.set_step_limit(STEP_LIMIT);
      size_t from = 0;
      while (from <= subject.size() && m.find(from, false)) {
        read_captures(m);
        from = m.match_end() > m.match_start() ? m.match_end() : m.match_start() + 1;
      }
    } else {
      std::string_view replacement = subject.substr(0, subject.size() / 2);
      subject.remove_prefix(replacement.size());
      std::string out;
      lua::substitute(
          subject, pattern, subject.size() + 1,
          [&](const lua::PatternMatcher& m, std::string& into) {
            m.expand_replacement(replacement, into);
          },
          out, STEP_LIMIT);
    }
  } catch (const lua::PatternError&) {
  }
  return 0;
}
