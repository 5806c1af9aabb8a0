// The pattern matcher behind string.find, gsub and gfind, driven through its C++ interface.
#include "core/lua/string_pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lua::PatternError;
using lua::PatternMatcher;

// What string.find would answer, as text: "start end [captures...]", "nil" or "error: ...".
std::string find(std::string_view subject, std::string_view pattern, size_t from = 0) {
  bool anchored = !pattern.empty() && pattern[0] == '^';
  PatternMatcher m(subject, anchored ? pattern.substr(1) : pattern);
  try {
    if (!m.find(from, anchored)) return "nil";
    std::string out = std::to_string(m.match_start() + 1) + " " + std::to_string(m.match_end());
    for (int i = 0; i < m.capture_count(); i++) {
      out += " ";
      if (m.capture_is_position(i))
        out += "@" + std::to_string(m.capture_position(i));
      else
        out += "[" + std::string(m.capture_text(i)) + "]";
    }
    return out;
  } catch (const PatternError& e) {
    return std::string("error: ") + e.what();
  }
}

// What string.gsub with a string replacement would answer: "result count" or "error: ...".
std::string gsub(std::string_view subject, std::string_view pattern, std::string_view replacement,
                 size_t max = 1000) {
  std::string out;
  try {
    size_t n = lua::substitute(
        subject, pattern, max,
        [&](const PatternMatcher& m, std::string& into) { m.expand_replacement(replacement, into); },
        out);
    return out + " " + std::to_string(n);
  } catch (const PatternError& e) {
    return std::string("error: ") + e.what();
  }
}

struct FindCase {
  std::string_view subject;
  std::string_view pattern;
  std::string_view expected;
};

TEST(StringPattern, FindsWithClassesSetsAndRepetitions) {
  const FindCase cases[] = {
      {"hello world", "o w", "5 7"},
      {"hello", "l+", "3 4"},
      {"hello", "l*", "1 0"},           // an empty match at the start
      {"hello", "x*$", "6 5"},          // an empty match at the very end
      {"aaab", "a-b", "1 4"},
      {"aaab", "a-", "1 0"},
      {"ab12", "%d+", "3 4"},
      {"ab12", "%D+", "1 2"},
      {"  x", "%S", "3 3"},
      {"x.y", "%.", "2 2"},             // an escaped non-class letter stands for itself
      {"a]b", "[]]", "2 2"},            // ']' first in a set is a member
      {"a-b", "[a%-]+", "1 2"},
      {"abc", "[^a]+", "2 3"},
      {"Hello", "[A-Z][a-z]+", "1 5"},
      {"a^b", "a^b", "1 3"},            // '^' inside a pattern is an ordinary byte
      {"ab$c", "b$c", "2 4"},           // so is '$' before the end
      {"color colour", "colou?r", "1 5"},
      {std::string_view("x\0y", 3), "%z", "2 2"},
      {"tab\there", "%c", "4 4"},
      {"a,b", "%p", "2 2"},
      {"\xe9t\xe9", "%a+", "2 2"},      // classes are ASCII: byte 0xE9 is not a letter
      {"abc", "^b", "nil"},
      {"abc", "^a", "1 1"},
      {"abc", "c$", "3 3"},
      {"abc", "b$", "nil"},
  };
  for (const FindCase& c : cases) EXPECT_EQ(find(c.subject, c.pattern), c.expected) << c.pattern;
}

TEST(StringPattern, CapturesPositionsBackReferencesAndBalances) {
  const FindCase cases[] = {
      {"key = value", "(%w+)%s*=%s*(%w+)", "1 11 [key] [value]"},
      {"hello", "()ll()", "3 4 @3 @5"},
      {"abcabc", "(abc)%1", "1 6 [abc]"},
      {"say \"hi\" 'x'", "([\"'])(.-)%1", "5 8 [\"] [hi]"},
      {"f(a(b)c) d", "%b()", "2 8"},
      {"f(a(b c", "%b()", "nil"},
      {"((a)", "(%b())", "2 4 [(a)]"},
      {"ab", "(a)(()b)", "1 2 [a] [b] @2"},
      {"aaa", "(a*(.))", "1 3 [aaa] [a]"},
  };
  for (const FindCase& c : cases) EXPECT_EQ(find(c.subject, c.pattern), c.expected) << c.pattern;
}

TEST(StringPattern, MalformedPatternsRaiseTheLibraryMessages) {
  const FindCase cases[] = {
      {"abc", "[a", "error: malformed pattern (missing `]')"},
      {"abc", "[^", "error: malformed pattern (missing `]')"},
      {"abc", "[]", "error: malformed pattern (missing `]')"},
      {"abc", "a%", "error: malformed pattern (ends with `%')"},
      {"abc", "[a%", "error: malformed pattern (missing `]')"},
      {"abc", "%b(", "error: unbalanced pattern"},
      {"abc", "%b", "error: unbalanced pattern"},
      {"abc", "a)", "error: invalid pattern capture"},
      {"abc", "%1", "error: invalid capture index"},
      {"abc", "(a%1)", "error: invalid capture index"},  // capture 1 is still open
      {"abc", "(a)%2", "error: invalid capture index"},
      {"abc", "(a", "error: unfinished capture"},         // matches, but has no end
  };
  for (const FindCase& c : cases) EXPECT_EQ(find(c.subject, c.pattern), c.expected) << c.pattern;
}

TEST(StringPattern, ThirtyTwoCapturesFitAndTheThirtyThirdDoesNot) {
  std::string subject(40, 'a');
  std::string pattern;
  for (int i = 0; i < 32; i++) pattern += "(a)";
  EXPECT_EQ(find(subject, pattern).substr(0, 5), "1 32 ");
  EXPECT_EQ(find(subject, pattern + "(a)"), "error: too many captures");
}

TEST(StringPattern, DeepPatternsReportTooComplexInsteadOfOverflowingTheStack) {
  std::string subject(5000, 'a');
  std::string deep;
  for (int i = 0; i < 5000; i++) deep += "a?";
  EXPECT_EQ(find(subject, deep), "error: pattern too complex");
  std::string nested;
  for (int i = 0; i < 5000; i++) nested += "(";
  EXPECT_EQ(find(subject, nested), "error: too many captures");
  // A pattern within the bound still matches.
  std::string shallow;
  for (int i = 0; i < 50; i++) shallow += "a?";
  EXPECT_EQ(find(subject, shallow), "1 50");
}

TEST(StringPattern, StepLimitStopsRunawayBacktracking) {
  std::string subject(60, 'a');
  PatternMatcher m(subject, "a*a*a*a*a*a*a*a*a*a*b");
  m.set_step_limit(100000);
  EXPECT_THROW(m.find(0, false), PatternError);
}

TEST(StringPattern, FindStartsAtTheGivenOffsetAndMayMatchAtTheEnd) {
  EXPECT_EQ(find("abcabc", "b", 2), "5 5");
  EXPECT_EQ(find("abc", "", 3), "4 3");
  EXPECT_EQ(find("abc", "x", 4), "nil");  // past the end: nothing is tried
}

TEST(StringPattern, PlainSearch) {
  EXPECT_EQ(lua::find_plain("a.b.c", ".", 2), 3u);
  EXPECT_EQ(lua::find_plain("abc", "", 1), 1u);
  EXPECT_EQ(lua::find_plain("abc", "d", 0), std::string_view::npos);
  EXPECT_EQ(lua::find_plain("abc", "a", 4), std::string_view::npos);
  EXPECT_TRUE(lua::pattern_has_specials("a.b"));
  EXPECT_TRUE(lua::pattern_has_specials("%a"));
  EXPECT_FALSE(lua::pattern_has_specials("hello world"));
}

struct GsubCase {
  const char* subject;
  const char* pattern;
  const char* replacement;
  size_t max;
  const char* expected;
};

TEST(StringPattern, SubstitutesWithCapturesLimitsAndEmptyMatches) {
  const GsubCase cases[] = {
      {"hello world", "o", "0", 1000, "hell0 w0rld 2"},
      {"hello world", "o", "0", 1, "hell0 world 1"},
      {"hello world", "o", "0", 0, "hello world 0"},
      {"hello world", "(%w+)", "<%1>", 1000, "<hello> <world> 2"},
      {"hello world", "(%w+) (%w+)", "%2 %1", 1000, "world hello 1"},
      {"abc", "", "-", 1000, "-a-b-c- 4"},
      {"abc", "x*", "-", 1000, "-a-b-c- 4"},
      {"abc", "^", "-", 1000, "-abc 1"},
      {"aaa", "^a", "b", 1000, "baa 1"},
      {"abc", "b", "%%", 1000, "a%c 1"},
      {"abc", "b", "%x", 1000, "axc 1"},
      {"abc", "()b", "%1", 1000, "a2c 1"},
      {"abc", "b", "%1", 1000, "error: invalid capture index"},
      {"abc", "(b)", "%2", 1000, "error: invalid capture index"},
  };
  for (const GsubCase& c : cases)
    EXPECT_EQ(gsub(c.subject, c.pattern, c.replacement, c.max), c.expected) << c.pattern;
}

TEST(StringPattern, TrailingPercentInAReplacementAddsTheStringsZeroByte) {
  EXPECT_EQ(gsub("abc", "b", "x%"), std::string("ax\0c 1", 6));
}

}  // namespace
