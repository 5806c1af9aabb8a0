#include "core/lua/string_pattern.h"

#include <cstring>

namespace lua {
namespace {

constexpr char ESCAPE = '%';

// Character classes of the "C" locale, written out so that the host's locale can never change
// what a pattern matches.
bool is_lower(int c) { return c >= 'a' && c <= 'z'; }
bool is_upper(int c) { return c >= 'A' && c <= 'Z'; }
bool is_alpha(int c) { return is_lower(c) || is_upper(c); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_alnum(int c) { return is_alpha(c) || is_digit(c); }
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_cntrl(int c) { return c < 32 || c == 127; }
bool is_punct(int c) { return c > 32 && c < 127 && !is_alnum(c); }
bool is_xdigit(int c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int to_lower(int c) { return is_upper(c) ? c - 'A' + 'a' : c; }

// Does byte c belong to the class named by the letter after '%'? Letters that name no class
// stand for themselves, so "%." matches a dot.
bool match_class(int c, int class_letter) {
  bool result;
  switch (to_lower(class_letter)) {
    case 'a': result = is_alpha(c); break;
    case 'c': result = is_cntrl(c); break;
    case 'd': result = is_digit(c); break;
    case 'l': result = is_lower(c); break;
    case 'p': result = is_punct(c); break;
    case 's': result = is_space(c); break;
    case 'u': result = is_upper(c); break;
    case 'w': result = is_alnum(c); break;
    case 'x': result = is_xdigit(c); break;
    case 'z': result = (c == 0); break;
    default: return class_letter == c;
  }
  return is_upper(class_letter) ? !result : result;
}

// A set: `p` is at its '[' and `last` at its closing ']'.
bool match_set(int c, const char* p, const char* last) {
  bool found = true;
  if (p[1] == '^') {
    found = false;
    p++;
  }
  while (++p < last) {
    if (*p == ESCAPE) {
      p++;
      if (match_class(c, static_cast<unsigned char>(*p))) return found;
    } else if (p[1] == '-' && p + 2 < last) {
      p += 2;
      if (static_cast<unsigned char>(p[-2]) <= c && c <= static_cast<unsigned char>(*p)) return found;
    } else if (static_cast<unsigned char>(*p) == c) {
      return found;
    }
  }
  return !found;
}

// Restores a value when the scope ends, also when a PatternError leaves it.
class DepthGuard {
 public:
  explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace

bool pattern_has_specials(std::string_view pattern) {
  return pattern.find_first_of("^$*+?.([%-") != std::string_view::npos;
}

size_t find_plain(std::string_view haystack, std::string_view needle, size_t from) {
  if (from > haystack.size()) return std::string_view::npos;
  return haystack.find(needle, from);
}

PatternMatcher::PatternMatcher(std::string_view subject, std::string_view pattern)
    : subject_(subject.data()),
      subject_end_(subject.data() + subject.size()),
      pattern_(pattern.data()),
      pattern_end_(pattern.data() + pattern.size()) {}

bool PatternMatcher::find(size_t from, bool anchored) {
  if (from > static_cast<size_t>(subject_end_ - subject_)) return false;
  steps_ = 0;
  for (const char* s = subject_ + from;; ++s) {
    level_ = 0;
    if (const char* e = match(s, pattern_)) {
      match_start_ = static_cast<size_t>(s - subject_);
      match_end_ = static_cast<size_t>(e - subject_);
      return true;
    }
    if (anchored || s >= subject_end_) return false;
  }
}

void PatternMatcher::count_step() {
  if (step_limit_ != 0 && ++steps_ > step_limit_) throw PatternError("pattern too complex");
}

// Where the single-character class starting at `p` ends.
const char* PatternMatcher::class_end(const char* p) const {
  char c = *p++;
  if (c == ESCAPE) {
    if (p >= pattern_end_) throw PatternError("malformed pattern (ends with `%')");
    return p + 1;
  }
  if (c == '[') {
    if (p < pattern_end_ && *p == '^') p++;
    // The first character of a set is never its end, so "[]]" is a set holding ']'.
    do {
      if (p >= pattern_end_) throw PatternError("malformed pattern (missing `]')");
      if (*p++ == ESCAPE && p < pattern_end_) p++;
    } while (p >= pattern_end_ || *p != ']');
    return p + 1;
  }
  return p;
}

bool PatternMatcher::single_match(unsigned char c, const char* p, const char* ep) const {
  switch (*p) {
    case '.': return true;
    case ESCAPE: return match_class(c, static_cast<unsigned char>(p[1]));
    case '[': return match_set(c, p, ep - 1);
    default: return static_cast<unsigned char>(*p) == c;
  }
}

// %bxy at `p` (pointing at the 'x'): a run from an x to its matching y.
const char* PatternMatcher::match_balance(const char* s, const char* p) const {
  if (pattern_end_ - p < 2) throw PatternError("unbalanced pattern");
  if (s >= subject_end_ || *s != p[0]) return nullptr;
  const char open = p[0];
  const char close = p[1];
  int depth = 1;
  while (++s < subject_end_) {
    if (*s == close) {
      if (--depth == 0) return s + 1;
    } else if (*s == open) {
      depth++;
    }
  }
  return nullptr;
}

int PatternMatcher::capture_index(char digit) const {
  int i = digit - '1';
  if (i < 0 || i >= level_ || captures_[i].length == CAPTURE_OPEN)
    throw PatternError("invalid capture index");
  return i;
}

const char* PatternMatcher::match_back_reference(const char* s, char digit) const {
  const Capture& c = captures_[capture_index(digit)];
  // A position capture has no text and never matches.
  if (c.length < 0) return nullptr;
  size_t length = static_cast<size_t>(c.length);
  if (static_cast<size_t>(subject_end_ - s) >= length && std::memcmp(c.start, s, length) == 0)
    return s + length;
  return nullptr;
}

// Greedy repetition: take as many as match, then give them back one at a time.
const char* PatternMatcher::max_expand(const char* s, const char* p, const char* ep) {
  ptrdiff_t count = 0;
  while (s + count < subject_end_ && single_match(static_cast<unsigned char>(s[count]), p, ep))
    count++;
  for (; count >= 0; count--) {
    if (const char* result = match(s + count, ep + 1)) return result;
  }
  return nullptr;
}

// Lazy repetition: try the rest first, then take one more.
const char* PatternMatcher::min_expand(const char* s, const char* p, const char* ep) {
  for (;;) {
    if (const char* result = match(s, ep + 1)) return result;
    if (s < subject_end_ && single_match(static_cast<unsigned char>(*s), p, ep))
      s++;
    else
      return nullptr;
  }
}

const char* PatternMatcher::start_capture(const char* s, const char* p, ptrdiff_t what) {
  if (level_ >= MAX_CAPTURES) throw PatternError("too many captures");
  captures_[level_].start = s;
  captures_[level_].length = what;
  level_++;
  const char* result = match(s, p);
  if (result == nullptr) level_--;
  return result;
}

const char* PatternMatcher::end_capture(const char* s, const char* p) {
  int open = level_ - 1;
  while (open >= 0 && captures_[open].length != CAPTURE_OPEN) open--;
  if (open < 0) throw PatternError("invalid pattern capture");
  captures_[open].length = s - captures_[open].start;
  const char* result = match(s, p);
  if (result == nullptr) captures_[open].length = CAPTURE_OPEN;
  return result;
}

// Matches the pattern from `p` against the subject from `s`; answers the end of the match or
// null. Plain items loop here; items that may need backtracking recurse.
const char* PatternMatcher::match(const char* s, const char* p) {
  DepthGuard guard(depth_);
  if (depth_ > MAX_DEPTH) throw PatternError("pattern too complex");
  for (;;) {
    count_step();
    if (p >= pattern_end_) return s;
    switch (*p) {
      case '(':
        if (p + 1 < pattern_end_ && p[1] == ')') return start_capture(s, p + 2, CAPTURE_POSITION);
        return start_capture(s, p + 1, CAPTURE_OPEN);
      case ')':
        return end_capture(s, p + 1);
      case '$':
        if (p + 1 == pattern_end_) return s == subject_end_ ? s : nullptr;
        break;
      case ESCAPE:
        if (p + 1 < pattern_end_ && p[1] == 'b') {
          s = match_balance(s, p + 2);
          if (s == nullptr) return nullptr;
          p += 4;
          continue;
        }
        if (p + 1 < pattern_end_ && is_digit(static_cast<unsigned char>(p[1]))) {
          s = match_back_reference(s, p[1]);
          if (s == nullptr) return nullptr;
          p += 2;
          continue;
        }
        break;
      default:
        break;
    }
    // A single-character class, possibly followed by a repetition.
    const char* ep = class_end(p);
    bool here = s < subject_end_ && single_match(static_cast<unsigned char>(*s), p, ep);
    char suffix = ep < pattern_end_ ? *ep : '\0';
    switch (suffix) {
      case '?':
        if (here) {
          if (const char* result = match(s + 1, ep + 1)) return result;
        }
        p = ep + 1;
        continue;
      case '*':
        return max_expand(s, p, ep);
      case '+':
        return here ? max_expand(s + 1, p, ep) : nullptr;
      case '-':
        return min_expand(s, p, ep);
      default:
        if (!here) return nullptr;
        s++;
        p = ep;
        continue;
    }
  }
}

bool PatternMatcher::capture_is_position(int i) const {
  if (captures_[i].length == CAPTURE_OPEN) throw PatternError("unfinished capture");
  return captures_[i].length == CAPTURE_POSITION;
}

size_t PatternMatcher::capture_position(int i) const {
  return static_cast<size_t>(captures_[i].start - subject_) + 1;
}

std::string_view PatternMatcher::capture_text(int i) const {
  if (captures_[i].length == CAPTURE_OPEN) throw PatternError("unfinished capture");
  if (captures_[i].length < 0) return {};
  return {captures_[i].start, static_cast<size_t>(captures_[i].length)};
}

void PatternMatcher::expand_replacement(std::string_view replacement, std::string& out) const {
  for (size_t i = 0; i < replacement.size(); i++) {
    char c = replacement[i];
    if (c != ESCAPE) {
      out += c;
      continue;
    }
    // A '%' at the very end stands for the zero byte that ends every script string.
    char next = ++i < replacement.size() ? replacement[i] : '\0';
    if (!is_digit(static_cast<unsigned char>(next))) {
      out += next;
      continue;
    }
    int index = capture_index(next);
    if (capture_is_position(index))
      out += std::to_string(capture_position(index));
    else
      out += capture_text(index);
  }
}

size_t substitute(std::string_view subject, std::string_view pattern, size_t max_replacements,
                  const ReplaceFunction& replace, std::string& out, size_t step_limit) {
  bool anchored = !pattern.empty() && pattern[0] == '^';
  if (anchored) pattern.remove_prefix(1);
  PatternMatcher matcher(subject, pattern);
  matcher.set_step_limit(step_limit);
  size_t replaced = 0;
  size_t pos = 0;
  while (replaced < max_replacements) {
    bool found = matcher.find(pos, true);
    if (found) {
      replaced++;
      replace(matcher, out);
    }
    if (found && matcher.match_end() > pos) {
      pos = matcher.match_end();
    } else if (pos < subject.size()) {
      out += subject[pos++];
    } else {
      break;
    }
    if (anchored) break;
  }
  out.append(subject.substr(pos));
  return replaced;
}

}  // namespace lua
