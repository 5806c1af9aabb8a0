// The code generator's output for the language's extensions (bitwise operators and their
// priorities, table size hints, wide constants, continue, numbered break and continue), and
// the messages of syntax errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/lua/opcodes.h"
#include "tests/core/lua/case_names.h"
#include "tests/core/lua/compiler_harness.h"

namespace {

using lua_test::CompilerHarness;
using lua_test::disassemble;
using Listing = std::vector<std::string>;

// The opcode names of a function's code, without operands.
Listing op_names(const lua::Proto* p) {
  Listing out;
  for (int pc = 0; pc < p->code_size; pc++)
    out.push_back(lua::opcode_info[lua::get_op(p->code[pc])].name);
  return out;
}

struct ListingCase {
  const char* source;
  Listing expected;
};

class CompilerOperatorOrder : public ::testing::TestWithParam<ListingCase> {};

// Which operator is computed first shows how the expression was grouped.
TEST_P(CompilerOperatorOrder, GroupsByPriority) {
  CompilerHarness h;
  const lua::Proto* p = h.compile(GetParam().source);
  ASSERT_NE(p, nullptr) << h.error();
  EXPECT_EQ(op_names(p), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompilerOperatorOrder,
    ::testing::Values(
        // 1 + 2 & 3 is 1 + (2 & 3); 2 * 3 | 4 is 2 * (3 | 4).
        ListingCase{"x = 1 + 2 & 3", {"BAND", "ADD", "SETGLOBAL", "RETURN"}},
        ListingCase{"x = 2 * 3 | 4", {"BOR", "MUL", "SETGLOBAL", "RETURN"}},
        ListingCase{"x = 1 & 2 * 3", {"BAND", "MUL", "SETGLOBAL", "RETURN"}},
        // a & b ^ c is a & (b ^ c).
        ListingCase{"x = 1 & 2 ^ 3", {"POW", "BAND", "SETGLOBAL", "RETURN"}},
        // The four bitwise operators share one level, left to right.
        ListingCase{"x = 1 << 2 >> 3 & 4 | 5", {"SHL", "SHR", "BAND", "BOR", "SETGLOBAL", "RETURN"}},
        // Unary minus binds as tightly as the bitwise operators: -a & b is (-a) & b.
        ListingCase{"x = -a & b", {"GETGLOBAL", "UNM", "GETGLOBAL", "BAND", "SETGLOBAL", "RETURN"}},
        ListingCase{"x = a & -b", {"GETGLOBAL", "GETGLOBAL", "UNM", "BAND", "SETGLOBAL", "RETURN"}},
        // ^ binds tighter than unary minus and is right associative.
        ListingCase{"x = -a ^ b", {"GETGLOBAL", "GETGLOBAL", "POW", "UNM", "SETGLOBAL", "RETURN"}},
        ListingCase{"x = 1 ^ 2 ^ 3", {"POW", "POW", "SETGLOBAL", "RETURN"}},
        // Comparisons stay below concatenation and arithmetic.
        ListingCase{"x = a .. b .. c", {"GETGLOBAL", "GETGLOBAL", "GETGLOBAL", "CONCAT", "SETGLOBAL", "RETURN"}},
        ListingCase{"x = 1 & 2 == 3", {"BAND", "EQ", "JMP", "LOADBOOL", "LOADBOOL", "SETGLOBAL", "RETURN"}}), lua_test::NameFromSource());

TEST(CompilerBitwise, EachOperatorHasItsInstruction) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("local a, b = 6, 3\nlocal c, d, e, f = a & b, a | b, a << b, a >> b");
  ASSERT_NE(p, nullptr) << h.error();
  Listing code = disassemble(p);
  EXPECT_EQ(code[2], "BAND 2 0 1");
  EXPECT_EQ(code[3], "BOR 3 0 1");
  EXPECT_EQ(code[4], "SHL 4 0 1");
  EXPECT_EQ(code[5], "SHR 5 0 1");
}

TEST(CompilerBitwise, ConstantOperandsAreRkOperands) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("local a = 1 & 2");
  ASSERT_NE(p, nullptr) << h.error();
  EXPECT_EQ(disassemble(p), (Listing{"BAND 0 250 251", "RETURN 0 1 0"}));
}

struct SizeHintCase {
  const char* source;
  std::string table;  // the NEWTABLE instruction
};

class CompilerSizeHints : public ::testing::TestWithParam<SizeHintCase> {};

TEST_P(CompilerSizeHints, SetTheTableCreationOperands) {
  CompilerHarness h;
  const lua::Proto* p = h.compile(GetParam().source);
  ASSERT_NE(p, nullptr) << h.error();
  EXPECT_EQ(disassemble(p).at(0), GetParam().table) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompilerSizeHints,
    ::testing::Values(
        SizeHintCase{"local t = {}", "NEWTABLE 0 0 0"},
        // { &4 &8 }: array 8 in the compact byte form (12 = 4 * 2^1), hash log2(4) + 1 = 3.
        SizeHintCase{"local t = { &4 &8 }", "NEWTABLE 0 12 3"},
        SizeHintCase{"local t = { &4 }", "NEWTABLE 0 0 3"},
        // Hints are truncated toward zero.
        SizeHintCase{"local t = { &2.9 &3.9 }", "NEWTABLE 0 3 2"},
        SizeHintCase{"local t = { &0.5 &0.5 }", "NEWTABLE 0 0 0"},
        // The larger of hint and actual count wins, for each part.
        SizeHintCase{"local t = { &1 &1 1, 2, 3, x = 1, y = 2, z = 3 }", "NEWTABLE 0 3 2"},
        SizeHintCase{"local t = { &8 &1000 }", "NEWTABLE 0 68 4"},
        // Hints come before the first field; the separators stay as they were.
        SizeHintCase{"local t = { &2 &2; 1; 2 }", "NEWTABLE 0 2 2"}), lua_test::NameFromSource());

TEST(CompilerSizeHints, CompactSizeCoversTheRequest) {
  EXPECT_GE(lua::fb_to_int(68), 1000);
  EXPECT_EQ(lua::fb_to_int(12), 8);
}

TEST(CompilerConstants, WideStringsShareOneEntryAndDifferFromNarrowOnes) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("x = L\"a\" y = L\"a\" z = \"a\" w = L\"\"");
  ASSERT_NE(p, nullptr) << h.error();
  std::vector<std::string> constants;
  for (int i = 0; i < p->num_constants; i++) constants.push_back(lua_test::constant_text(p, i));
  EXPECT_EQ(constants, (std::vector<std::string>{"s:x", "L[97]", "s:y", "s:z", "s:a", "s:w", "L[]"}));
}

TEST(CompilerCalls, WideLiteralArgumentIsLikeAParenthesisedOne) {
  CompilerHarness h;
  const lua::Proto* bare = h.compile("f L\"a\"");
  ASSERT_NE(bare, nullptr) << h.error();
  Listing bare_code = disassemble(bare);
  const lua::Proto* parenthesised = h.compile("f(L\"a\")");
  ASSERT_NE(parenthesised, nullptr) << h.error();
  EXPECT_EQ(bare_code, disassemble(parenthesised));
  EXPECT_EQ(bare_code, (Listing{"GETGLOBAL 0 0", "LOADK 1 1", "CALL 0 2 1", "RETURN 0 1 0"}));
  EXPECT_EQ(lua_test::constant_text(bare, 1), "L[97]");
}

TEST(CompilerCalls, WideLiteralArgumentWorksForMethodsToo) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("o:m L\"a\"");
  ASSERT_NE(p, nullptr) << h.error();
  EXPECT_EQ(disassemble(p), (Listing{"GETGLOBAL 0 0", "SELF 0 0 251", "LOADK 2 2", "CALL 0 3 1", "RETURN 0 1 0"}));
}

TEST(CompilerLoops, ContinueInWhileJumpsToTheMovedCondition) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("while a do continue end");
  ASSERT_NE(p, nullptr) << h.error();
  // 0: enter at the test; 1: continue lands on the test too; 2..4: the test.
  EXPECT_EQ(disassemble(p), (Listing{"JMP 0 1", "JMP 0 0", "GETGLOBAL 0 0", "TEST 0 0 1", "JMP 0 -4",
                                     "RETURN 0 1 0"}));
}

TEST(CompilerLoops, ContinueInNumericForJumpsToTheStep) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("for i = 1, 3 do continue end");
  ASSERT_NE(p, nullptr) << h.error();
  EXPECT_EQ(disassemble(p), (Listing{"LOADK 0 0", "LOADK 1 1", "LOADK 2 0", "SUB 0 0 2", "JMP 0 1", "JMP 0 0",
                                     "FORLOOP 0 -2", "RETURN 0 1 0"}));
}

TEST(CompilerLoops, ContinueInGenericForJumpsToTheIteratorCall) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("for k in f do continue end");
  ASSERT_NE(p, nullptr) << h.error();
  EXPECT_EQ(disassemble(p), (Listing{"GETGLOBAL 0 0", "LOADNIL 1 2 0", "TFORPREP 0 1", "JMP 0 0",
                                     "TFORLOOP 0 0 0", "JMP 0 -3", "RETURN 0 1 0"}));
}

TEST(CompilerLoops, ContinueInRepeatJumpsToTheUntilTest) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("repeat continue until a");
  ASSERT_NE(p, nullptr) << h.error();
  EXPECT_EQ(disassemble(p), (Listing{"JMP 0 0", "GETGLOBAL 0 0", "TEST 0 0 0", "JMP 0 -4", "RETURN 0 1 0"}));
}

TEST(CompilerLoops, BreakTwoLeavesBothLoops) {
  CompilerHarness h;
  const lua::Proto* p = h.compile("while a do while b do break 2 end end x = 1");
  ASSERT_NE(p, nullptr) << h.error();
  Listing code = disassemble(p);
  // The break is the inner body's only instruction (pc 2); it must land on `x = 1'.
  ASSERT_EQ(code[2].rfind("JMP 0 ", 0), 0u) << code[2];
  int target = 3 + std::stoi(code[2].substr(6));
  EXPECT_EQ(code.at(target).rfind("LOADK 0 ", 0), 0u) << code.at(target);
}

TEST(CompilerLoops, BreakAndContinueCloseCapturedLocals) {
  CompilerHarness h;
  for (const char* source : {"while a do local x = 1; f = function() return x end; if b then break end end",
                             "while a do local x = 1; f = function() return x end; if b then continue end end"}) {
    const lua::Proto* p = h.compile(source);
    ASSERT_NE(p, nullptr) << h.error();
    Listing ops = op_names(p);
    // One CLOSE before the jump out of the `if', one at the end of the body.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "CLOSE"), 2) << source;
  }
}

TEST(CompilerLoops, NumberedContinueClosesAtTheOuterLoop) {
  CompilerHarness h;
  const lua::Proto* p = h.compile(
      "for i = 1, 2 do local y = 0; for j = 1, 2 do local x = j; f = function() return x end; continue 2 end end");
  ASSERT_NE(p, nullptr) << h.error();
  Listing code = disassemble(p);
  // The outer loop's body starts with y in register 3; closing there frees y and x alike.
  EXPECT_NE(std::find(code.begin(), code.end(), "CLOSE 3 0 0"), code.end());
}

struct ErrorCase {
  std::string source;
  std::string message;
};

class CompilerErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CompilerErrors, ReportTheFirstSyntaxError) {
  CompilerHarness h;
  EXPECT_EQ(h.compile(GetParam().source, "=src"), nullptr);
  EXPECT_EQ(h.error(), GetParam().message) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, CompilerErrors,
    ::testing::Values(
        ErrorCase{"t = { &x }", "src:1: size expected following & (line 1) near `x'"},
        ErrorCase{"t = {\n&\n}", "src:3: size expected following & (line 3) near `}'"},
        ErrorCase{"t = { &4, 1 }", "src:1: unexpected symbol near `,'"},
        ErrorCase{"while a do break 2 end", "src:1: no loop to break near `end'"},
        ErrorCase{"while a do break 0 end", "src:1: loop block number out of range near `0'"},
        ErrorCase{"while a do continue 101 end", "src:1: loop block number out of range near `101'"},
        ErrorCase{"while a do break 1.5 end", "src:1: loop block number must be integer near `1.5'"},
        ErrorCase{"continue", "src:1: no loop to continue near `<eof>'"},
        ErrorCase{"if a then continue end", "src:1: no loop to continue near `end'"},
        ErrorCase{"while a do f = function() continue end end", "src:1: no loop to continue near `end'"},
        ErrorCase{"while a do continue x = 1 end", "src:1: `end' expected near `x'"},
        ErrorCase{"local continue = 1", "src:1: <name> expected near `continue'"},
        ErrorCase{"x = continue", "src:1: unexpected symbol near `continue'"}), lua_test::NameFromSource());

INSTANTIATE_TEST_SUITE_P(
    Grammar, CompilerErrors,
    ::testing::Values(
        ErrorCase{"a x", "src:1: `=' expected near `x'"},
        ErrorCase{"x = = 1", "src:1: unexpected symbol near `='"},
        ErrorCase{"f(", "src:1: unexpected symbol near `<eof>'"},
        ErrorCase{"f(1", "src:1: `)' expected near `<eof>'"},
        ErrorCase{"f(1\n\n", "src:3: `)' expected (to close `(' at line 1) near `<eof>'"},
        ErrorCase{"function f()\n x = 1\n", "src:3: `end' expected (to close `function' at line 1) near `<eof>'"},
        ErrorCase{"for i do end", "src:1: `=' or `in' expected near `do'"},
        ErrorCase{"local function 1", "src:1: <name> expected near `1'"},
        ErrorCase{"f() = 1", "src:1: unexpected symbol near `='"},
        ErrorCase{"x, f() = 1", "src:1: syntax error near `='"},
        ErrorCase{"(a) = 1", "src:1: syntax error near `='"},
        ErrorCase{"return 1 x = 2", "src:1: <eof> expected near `x'"},
        ErrorCase{"function f(a, 1) end", "src:1: <name> or `...' expected near `1'"},
        ErrorCase{"x = f\n(g)", "src:2: ambiguous syntax (function call x new statement) near `('"},
        ErrorCase{"x = \"a\" \"b\"", "src:1: unexpected symbol near `\"b\"'"},
        ErrorCase{"x = 1 2", "src:1: unexpected symbol near `2'"},
        ErrorCase{"x = ...", "src:1: unexpected symbol near `...'"},
        ErrorCase{"if x then else elseif y then end", "src:1: `end' expected near `elseif'"}), lua_test::NameFromSource());

TEST(CompilerLimits, TooManyLocals) {
  std::string source = "local a0";
  for (int i = 1; i <= 200; i++) source += ", a" + std::to_string(i);
  CompilerHarness h;
  EXPECT_EQ(h.compile(source, "=src"), nullptr);
  EXPECT_EQ(h.error(), "src:1: too many local variables (limit=200) near `<eof>'");
}

TEST(CompilerLimits, TooManyUpvalues) {
  std::string source;
  for (int i = 0; i <= 32; i++) source += "local a" + std::to_string(i) + "\n";
  source += "f = function() return a0";
  for (int i = 1; i <= 32; i++) source += " + a" + std::to_string(i);
  source += " end";
  CompilerHarness h;
  EXPECT_EQ(h.compile(source, "=src"), nullptr);
  EXPECT_EQ(h.error(), "src:34: too many upvalues (limit=32) near `end'");
}

TEST(CompilerLimits, DeepNestingIsRefusedNotOverflowed) {
  CompilerHarness h;
  for (const std::string& source : {"x = " + std::string(1000, '(') + "1" + std::string(1000, ')'),
                                    [] {
                                      std::string s = "x = ";
                                      for (int i = 0; i < 1000; i++) s += "- ";
                                      return s + "1";
                                    }(),
                                    "x = " + std::string(1000, '{'),
                                    [] {
                                      std::string s;
                                      for (int i = 0; i < 1000; i++) s += "do ";
                                      return s;
                                    }()}) {
    EXPECT_EQ(h.compile(source, "=src"), nullptr);
    EXPECT_NE(h.error().find("too many syntax levels"), std::string::npos) << h.error();
  }
}

TEST(CompilerLimits, ManyAssignmentTargetsAreRefusedNotOverflowed) {
  std::string source = "a";
  for (int i = 0; i < 1000; i++) source += ", a";
  source += " = 1";
  CompilerHarness h;
  EXPECT_EQ(h.compile(source, "=src"), nullptr);
  EXPECT_NE(h.error().find("src:1:"), std::string::npos) << h.error();
}

TEST(CompilerLimits, LongWhileConditionIsRefused) {
  std::string source = "while a";
  for (int i = 0; i < 60; i++) source += " and a";
  source += " do end";
  CompilerHarness h;
  EXPECT_EQ(h.compile(source, "=src"), nullptr);
  EXPECT_EQ(h.error(), "src:1: `while' condition too complex near `do'");
}

}  // namespace
