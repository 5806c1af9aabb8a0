// The lexer: token numbering, numerals, escapes, wide literals, UTF-16 sources and the
// messages of lexical errors.
#include <gtest/gtest.h>

#include "core/lua/lexer.h"
#include "tests/core/lua/case_names.h"
#include "tests/core/lua/compiler_harness.h"

namespace {

using lua_test::CompilerHarness;
using lua_test::utf16_source;
using Tokens = std::vector<std::string>;

TEST(LexerTokenNumbers, FollowTheReservedWordsInOrder) {
  EXPECT_EQ(lua::TK_AND, 257);
  EXPECT_EQ(lua::TK_CONTINUE, 259);
  EXPECT_EQ(lua::TK_WHILE, 278);
  EXPECT_EQ(lua::TK_NAME, 279);
  EXPECT_EQ(lua::TK_NE, 285);
  EXPECT_EQ(lua::TK_NUMBER, 286);
  EXPECT_EQ(lua::TK_STRING, 287);
  EXPECT_EQ(lua::TK_WSTRING, 288);
  EXPECT_EQ(lua::TK_SHL, 289);
  EXPECT_EQ(lua::TK_SHR, 290);
  EXPECT_EQ(lua::TK_EOS, 291);
}

struct TokenCase {
  const char* source;
  Tokens expected;
};

class LexerTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LexerTokens, ReadsTheExpectedTokens) {
  CompilerHarness h;
  Tokens got = h.tokens(GetParam().source);
  EXPECT_EQ(h.error(), "");
  EXPECT_EQ(got, GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LexerTokens,
    ::testing::Values(
        // Operators, old and new.
        TokenCase{"a << b >> c <= d >= e == f ~= g", {"a", "<<", "b", ">>", "c", "<=", "d", ">=", "e", "==", "f", "~=", "g", "<eof>"}},
        TokenCase{"a & b | c ^ d", {"a", "&", "b", "|", "c", "^", "d", "<eof>"}},
        TokenCase{"a .. b ... c . d", {"a", "..", "b", "...", "c", ".", "d", "<eof>"}},
        TokenCase{"continue", {"continue", "<eof>"}},
        // Hexadecimal numerals: lower-case x only, at most eight digits.
        TokenCase{"0xff", {"#255", "<eof>"}},
        TokenCase{"0xFfFfFfFf", {"#4294967295", "<eof>"}},
        TokenCase{"0XFF", {"#0", "XFF", "<eof>"}},
        TokenCase{"0x123456789", {"#305419896", "#9", "<eof>"}},
        TokenCase{"0x1g", {"#1", "g", "<eof>"}},
        // Decimal numerals.
        TokenCase{"3 3.0 3.1416 314.16e-2 0.31416E1 .5 1e2", {"#3", "#3", "#3.1416", "#3.1416", "#3.1416", "#0.5", "#100", "<eof>"}},
        TokenCase{"1.2.3", {"#1.2", "#0.3", "<eof>"}},
        TokenCase{"3x", {"#3", "x", "<eof>"}},
        // Narrow strings and their escapes.
        TokenCase{R"("\x41\x4a")", {"\"AJ\"", "<eof>"}},
        TokenCase{R"("\x4A1")", {"\"J1\"", "<eof>"}},
        TokenCase{R"("\xg")", {"\"xg\"", "<eof>"}},
        TokenCase{R"('\65\066\0671')", {"\"ABC1\"", "<eof>"}},
        TokenCase{R"("a\tb\\c\"d\'")", {"\"a\tb\\c\"d'\"", "<eof>"}},
        TokenCase{"\"line\\\nnext\"", {"\"line\nnext\"", "<eof>"}},
        // Long strings nest and drop a first line break; long comments vanish.
        TokenCase{"[[\nab[[c]]d]]", {"\"ab[[c]]d\"", "<eof>"}},
        TokenCase{"x --[[ a [[ b ]] c ]] y -- rest\nz", {"x", "y", "z", "<eof>"}},
        TokenCase{"--[ not long\nz", {"z", "<eof>"}},
        // Wide literals: L directly before a double quote.
        TokenCase{R"(L"A\65\x0041")", {"L[65,65,65]", "<eof>"}},
        TokenCase{R"(L"\x263A")", {"L[9786]", "<eof>"}},
        TokenCase{R"(L"\x263A9")", {"L[9786,57]", "<eof>"}},
        TokenCase{R"(L"\xz\n\\")", {"L[120,122,10,92]", "<eof>"}},
        TokenCase{"L\"\xE9\"", {"L[233]", "<eof>"}},
        TokenCase{R"(L"")", {"L[]", "<eof>"}},
        TokenCase{"L'x'", {"L", "\"x\"", "<eof>"}},
        TokenCase{"L = 1", {"L", "=", "#1", "<eof>"}},
        TokenCase{"Lx\"a\"", {"Lx", "\"a\"", "<eof>"}},
        TokenCase{"L [[a]]", {"L", "\"a\"", "<eof>"}},
        // White space, carriage returns and the first line.
        TokenCase{"#!/bin/fernhollow-lua\nx", {"x", "<eof>"}},
        TokenCase{"a\r\n\t\v\fb", {"a", "b", "<eof>"}},
        // Bytes from 128 to 254 are single-character tokens.
        TokenCase{"\xE9", {"\xE9", "<eof>"}}), lua_test::NameFromSource());

TEST(LexerUtf16, ByteOrderMarkSwitchesToWideUnits) {
  CompilerHarness h;
  Tokens got = h.tokens(utf16_source("x = L\"\\x263A\" .. 'ab' -- @\n"), "=utf16");
  EXPECT_EQ(h.error(), "");
  EXPECT_EQ(got, (Tokens{"x", "=", "L[9786]", "..", "\"ab\"", "<eof>"}));
}

TEST(LexerUtf16, WideLiteralKeepsWholeUnitsAndNarrowKeepsLowBytes) {
  CompilerHarness h;
  Tokens got = h.tokens(utf16_source("L\"@\" \"@\"", {0x263A, 0x0141}), "=utf16");
  EXPECT_EQ(h.error(), "");
  EXPECT_EQ(got, (Tokens{"L[9786]", "\"A\"", "<eof>"}));
}

TEST(LexerUtf16, UnitsAbove254AreAllowedInCommentsAndLongStrings) {
  CompilerHarness h;
  Tokens got = h.tokens(utf16_source("-- @\n--[[ @ ]] x [[@]]", {0x263A, 0x263B, 0x0141}), "=utf16");
  EXPECT_EQ(h.error(), "");
  EXPECT_EQ(got, (Tokens{"x", "\"A\"", "<eof>"}));
}

TEST(LexerUtf16, FirstLineAfterTheMarkIsSkippedWhenItStartsWithHash) {
  CompilerHarness h;
  EXPECT_EQ(h.tokens(utf16_source("#!x\ny"), "=utf16"), (Tokens{"y", "<eof>"}));
}

TEST(LexerUtf16, OddTrailingByteEndsTheChunk) {
  CompilerHarness h;
  std::string source = utf16_source("ab") + "c";
  EXPECT_EQ(h.tokens(source, "=utf16"), (Tokens{"ab", "<eof>"}));
}

TEST(LexerUtf16, WithoutTheMarkTheSourceIsBytes) {
  CompilerHarness h;
  std::string source("\xFE\xFFx", 3);
  h.tokens(source, "=bytes");
  // FE is an ordinary one-byte token here; FF is refused.
  EXPECT_EQ(h.error(), "bytes:1: invalid wide char near `char(255)'");
}

struct LexErrorCase {
  std::string source;
  std::string name;
  std::string message;
};

class LexerErrors : public ::testing::TestWithParam<LexErrorCase> {};

TEST_P(LexerErrors, ReportsWhereAndWhat) {
  CompilerHarness h;
  h.tokens(GetParam().source, GetParam().name);
  EXPECT_EQ(h.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LexerErrors,
    ::testing::Values(
        LexErrorCase{utf16_source("a@ = 1", {0x263A}), "=wide", "wide:1: invalid wide char near `char(9786)'"},
        LexErrorCase{utf16_source("\n\n@", {0x00FF}), "=wide", "wide:3: invalid wide char near `char(255)'"},
        LexErrorCase{"x = \xFF", "=bytes", "bytes:1: invalid wide char near `char(255)'"},
        LexErrorCase{"x = \x01", "=bytes", "bytes:1: invalid control char near `char(1)'"},
        LexErrorCase{"x = \x7F", "=bytes", "bytes:1: invalid control char near `char(127)'"},
        LexErrorCase{"x = 0x", "=n", "n:1: malformed number near `0x'"},
        LexErrorCase{"x = 3e", "=n", "n:1: malformed number near `3e'"},
        LexErrorCase{"x = .5.3", "=n", "n:1: malformed number near `.5.3'"},
        LexErrorCase{"x = 1..2", "=n", "n:1: ambiguous syntax (decimal point x string concatenation) near `1..'"},
        LexErrorCase{"x = \"abc", "=s", "s:1: unfinished string near `<eof>'"},
        LexErrorCase{"x = \"abc\ny\"", "=s", "s:1: unfinished string near `\"abc'"},
        LexErrorCase{"x = L\"abc", "=s", "s:1: unfinished string near `<eof>'"},
        LexErrorCase{"x = L\"ab\n\"", "=s", "s:1: unfinished string near `L\"ab'"},
        LexErrorCase{"x = \"\\256\"", "=s", "s:1: escape sequence too large near `\"'"},
        LexErrorCase{"x = L\"\\300\"", "=s", "s:1: escape sequence too large near `L\"'"},
        LexErrorCase{"x = [[a\nb", "=s", "s:2: unfinished long string near `<eof>'"},
        LexErrorCase{"--[[a\n\nb", "=s", "s:3: unfinished long comment near `<eof>'"},
        // Chunk names: source text is quoted and cut at its first line.
        LexErrorCase{"x = \"a", "", "[string \"x = \"a\"]:1: unfinished string near `<eof>'"},
        LexErrorCase{"\n\rx = \x02", "", "[string \"...\"]:2: invalid control char near `char(2)'"},
        LexErrorCase{"x = \x02", "@scripts/menu.lua", "scripts/menu.lua:1: invalid control char near `char(2)'"}), lua_test::NameFromSource());

}  // namespace
