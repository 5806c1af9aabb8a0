#include "backend/shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/str_print.h"

namespace {

TEST(CommandLine, SwitchesAreFoundAnywhereAndCaseSensitively) {
  struct Case {
    const char* line;
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {"--multiple", "--multiple", true},
      {"game.exe x--multiplex", "--multiple", true},  // inside another word still counts
      {"--MULTIPLE", "--multiple", false},
      {"-wnd=1f", "-wnd=", true},
      {"-wnd 1f", "-wnd=", false},
      {"", "-msn", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasSwitch(c.line, c.name), c.found) << c.line << " / " << c.name;
}

TEST(CommandLine, HostWindowIsReadAsHexadecimal) {
  EXPECT_EQ(HostWindowArgument("-wnd=1f0 -msn"), 0x1F0u);
  EXPECT_EQ(HostWindowArgument("a -wnd=0"), 0u);
  EXPECT_EQ(HostWindowArgument("-wnd=zz"), 0u);
  EXPECT_EQ(HostWindowArgument("nothing"), 0u);
}

TEST(CommandLine, CheatWordSkipsOneBlankAndEndsAtTheNext) {
  struct Case {
    const char* line;
    const char* word;
  };
  const Case cases[] = {
      {"--cheat letmein -msn", "letmein"},
      {"a --cheat letmein", "letmein"},
      {"--cheat", ""},  // at the very end: nothing to read, and nothing read past the end
      {"--cheat ", ""},
      {"--cheatXword rest", "word"},  // the character after the switch is skipped whatever it is
  };
  for (const Case& c : cases) EXPECT_EQ(CheatWord(c.line), str(c.word)) << c.line;
}

TEST(CommandLine, WorkingFolderIsQuotedOrEndsAtABlank) {
  struct Case {
    const char* line;
    const char* folder;
  };
  const Case cases[] = {
      {"-wd=\"/tmp/my games/zint\" -msn", "/tmp/my games/zint"},
      {"-wd=/tmp/zint -msn", "/tmp/zint"},
      {"-wd=/tmp/zint", "/tmp/zint"},
      {"-wd=\"/tmp/open ended", "/tmp/open ended"},
      {"-msn", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkingFolderArgument(c.line), str(c.folder)) << c.line;
}

TEST(CommandLine, HostProgramEndsAtWhiteSpace) {
  EXPECT_EQ(HostProgramArgument("-host=/usr/bin/browser\t-msn"), str("/usr/bin/browser"));
  EXPECT_EQ(HostProgramArgument("-msn"), str(""));
}

TEST(CommandLine, OptionPairs) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* line;
    Pairs pairs;
  };
  const Case cases[] = {
      {"options=a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      {"options=a=1 b=2", {{"a", "1"}, {"b", "2"}}},      // one blank still separates pairs
      {"options=a=1  b=2", {{"a", "1"}}},                 // a second blank ends the parsing
      {"options= a=1", {}},                               // a blank right after stores nothing
      {"options=a=1&flag&b=2", {{"a", "1"}, {"flag&b", "2"}}},  // a key runs to the next "="
      {"options=a=1&novalue", {{"a", "1"}}},              // a pair without "=" ends the parsing
      {"options=a=&b=2", {{"a", ""}, {"b", "2"}}},
      {"x options=fullscreen=1 -msn", {{"fullscreen", "1"}}},  // "-msn" holds no "="
      {"no options here", {}},
  };
  for (const Case& c : cases) {
    Pairs got;
    for (const auto& [key, value] : OptionPairs(c.line)) got.emplace_back(key.c_str(), value.c_str());
    EXPECT_EQ(got, c.pairs) << c.line;
  }
}

}  // namespace
