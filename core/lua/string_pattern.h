// The string library's pattern matcher: a backtracking matcher over bytes with single-character
// classes (. %a %c %d %l %p %s %u %w %x %z and their upper-case complements), sets [...] and
// [^...], the repetitions * + - ?, the anchors ^ (handled by the callers) and $, captures (...)
// and position captures (), back references %1-%9 and balanced runs %bxy.
//
// It knows nothing of script states: a malformed pattern throws PatternError with the message
// the library raises, and callers read captures as byte ranges or positions.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lua {

class PatternError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when `pattern` holds a character that makes it more than a plain substring.
bool pattern_has_specials(std::string_view pattern);

// Offset of the first occurrence of `needle` in `haystack` at or after `from`, or npos. An empty
// needle is found at `from`.
size_t find_plain(std::string_view haystack, std::string_view needle, size_t from);

class PatternMatcher {
 public:
  static constexpr int MAX_CAPTURES = 32;
  // Nested matcher calls allowed before "pattern too complex": every repetition, optional item
  // and capture of a pattern may add one, so this bounds the native stack a pattern can use.
  static constexpr int MAX_DEPTH = 200;

  // `pattern` excludes a leading '^' that the caller treats as an anchor.
  PatternMatcher(std::string_view subject, std::string_view pattern);

  // Bounds the work of one search (matcher steps; 0 means no bound). Exceeding it throws
  // PatternError("pattern too complex"). Scripts run unbounded, as the language always has;
  // the bound is for callers that must finish, such as the fuzzer.
  void set_step_limit(size_t steps) { step_limit_ = steps; }

  // Looks for a match starting at offset `from`, then at each later offset up to and including
  // the end of the subject; with `anchored`, only at `from`. On success the match and its
  // captures can be read until the next search.
  bool find(size_t from, bool anchored);

  size_t match_start() const { return match_start_; }
  size_t match_end() const { return match_end_; }
  int capture_count() const { return level_; }

  // Capture i (0-based): either a position capture (its 1-based position in the subject) or a
  // text. An unclosed capture throws "unfinished capture".
  bool capture_is_position(int i) const;
  size_t capture_position(int i) const;
  std::string_view capture_text(int i) const;

  // Appends the replacement text of a substitution: '%' followed by a digit 1-9 inserts that
  // capture (a position capture as its number), '%' before any other character inserts that
  // character. A bad capture digit throws "invalid capture index".
  void expand_replacement(std::string_view replacement, std::string& out) const;

 private:
  struct Capture {
    const char* start;
    ptrdiff_t length;  // or CAPTURE_OPEN / CAPTURE_POSITION
  };
  static constexpr ptrdiff_t CAPTURE_OPEN = -1;
  static constexpr ptrdiff_t CAPTURE_POSITION = -2;

  const char* match(const char* s, const char* p);
  const char* class_end(const char* p) const;
  bool single_match(unsigned char c, const char* p, const char* ep) const;
  const char* match_balance(const char* s, const char* p) const;
  const char* match_back_reference(const char* s, char digit) const;
  const char* max_expand(const char* s, const char* p, const char* ep);
  const char* min_expand(const char* s, const char* p, const char* ep);
  const char* start_capture(const char* s, const char* p, ptrdiff_t what);
  const char* end_capture(const char* s, const char* p);
  int capture_index(char digit) const;
  void count_step();

  const char* subject_;
  const char* subject_end_;
  const char* pattern_;
  const char* pattern_end_;
  int level_ = 0;
  Capture captures_[MAX_CAPTURES];
  int depth_ = 0;
  size_t steps_ = 0;
  size_t step_limit_ = 0;
  size_t match_start_ = 0;
  size_t match_end_ = 0;
};

// The substitution loop shared by the library's gsub: replaces up to `max_replacements` matches
// of `pattern` in `subject` (a leading '^' anchors it to the start), calling `replace` for each
// match to append its replacement to `out`. Text between matches is copied; an empty match
// copies one byte and moves on. Answers the number of matches replaced.
using ReplaceFunction = std::function<void(const PatternMatcher& match, std::string& out)>;
size_t substitute(std::string_view subject, std::string_view pattern, size_t max_replacements,
                  const ReplaceFunction& replace, std::string& out, size_t step_limit = 0);

}  // namespace lua
