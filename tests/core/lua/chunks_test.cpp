// Compiled chunks: the header, round trips of every constant type, the other byte order, and
// damaged chunks rejected with a message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/lua/dump.h"
#include "core/lua/function.h"
#include "core/lua/lauxlib.h"
#include "core/lua/state.h"
#include "tests/core/lua/script_state.h"

namespace {

using lua_test::ScriptState;

// Compiles `source` and answers its dumped chunk (in the machine's byte order, or the other).
std::string compile_to_chunk(ScriptState& s, const std::string& source, bool other_order = false) {
  lua_State* L = s.L();
  EXPECT_EQ(luaL_loadbuffer(L, source.data(), source.size(), "=chunk"), 0);
  std::string bytes;
  if (other_order) {
    auto* cl = static_cast<lua::LuaClosure*>(lua::closure_of(L->top - 1));
    lua::dump(L, cl->proto, lua_test::write_to_string, &bytes, true);
  } else {
    EXPECT_EQ(lua_dump(L, lua_test::write_to_string, &bytes), 1);
  }
  lua_pop(L, 1);
  return bytes;
}

std::string run_chunk(ScriptState& s, const std::string& bytes) {
  lua_State* L = s.L();
  if (luaL_loadbuffer(L, bytes.data(), bytes.size(), "=bin") != 0) {
    std::string msg = lua_tostring(L, -1);
    lua_pop(L, 1);
    return "load error: " + msg;
  }
  if (lua_pcall(L, 0, 1, 0) != 0) {
    std::string msg = lua_tostring(L, -1);
    lua_pop(L, 1);
    return "run error: " + msg;
  }
  std::string out = s.describe(-1);
  lua_pop(L, 1);
  return out;
}

const char* const PROGRAM =
    "local w = L\"\\x263Aw\" local n = 2.5 local s = 'str\\0ing'\n"
    "local function f(a, ...) return a .. arg.n end\n"
    "local t = {} for i = 1, 3 do t[i] = function() return i end end\n"
    "return f(s, nil, nil) .. n .. t[2]() .. (w == L\"\\x263A\" .. L\"w\" and 'W' or 'X')";

TEST(Chunks, HeaderNamesFormatSizesAndByteOrder) {
  ScriptState s;
  std::string bytes = compile_to_chunk(s, "return 1");
  ASSERT_GE(bytes.size(), 22u);
  const unsigned char expected[] = {27, 'L', 'u', 'a', 0x50, 1, 4, 4, 4, 6, 8, 9, 9, 8};
  EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof(expected)), 0);
  double test_number;
  std::memcpy(&test_number, bytes.data() + 14, 8);
  EXPECT_EQ(test_number, 31415926.535897933);
}

TEST(Chunks, RoundTripKeepsBehaviour) {
  ScriptState s;
  std::string direct = s.run(PROGRAM);
  EXPECT_EQ(direct.substr(0, 4), "\"str");
  EXPECT_EQ(direct.substr(direct.size() - 2), "W\"");
  EXPECT_EQ(run_chunk(s, compile_to_chunk(s, PROGRAM)), direct);
}

TEST(Chunks, OtherByteOrderLoadsTheSameUnits) {
  ScriptState s;
  std::string swapped = compile_to_chunk(s, "return L\"\\x263A\\x0041z\", 1.25, 'n'", true);
  EXPECT_EQ(swapped[5], 0);  // big endian
  lua_State* L = s.L();
  ASSERT_EQ(luaL_loadbuffer(L, swapped.data(), swapped.size(), "=be"), 0) << lua_tostring(L, -1);
  ASSERT_EQ(lua_pcall(L, 0, 3, 0), 0);
  EXPECT_EQ(s.describe(1), "L[9786,65,122]");
  EXPECT_EQ(s.describe(2), "1.25");
  EXPECT_EQ(s.describe(3), "\"n\"");
  lua_settop(L, 0);
  EXPECT_EQ(run_chunk(s, compile_to_chunk(s, PROGRAM, true)), s.run(PROGRAM));
}

TEST(Chunks, UnknownConstantTypeIsRejected) {
  ScriptState s;
  std::string bytes = compile_to_chunk(s, "return 12345.5");
  // The number constant: type byte 3 followed by the double.
  double value = 12345.5;
  std::string pattern = std::string(1, '\3') + std::string(reinterpret_cast<const char*>(&value), 8);
  size_t at = bytes.find(pattern);
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 7;
  EXPECT_EQ(run_chunk(s, bytes), "load error: bad constant type (7) in bin");
}

TEST(Chunks, EveryTruncationFailsCleanly) {
  ScriptState s;
  std::string bytes = compile_to_chunk(s, PROGRAM);
  for (size_t n = 1; n < bytes.size(); n++) {
    std::string result = run_chunk(s, bytes.substr(0, n));
    EXPECT_EQ(result.rfind("load error: ", 0), 0u) << n << ": " << result;
  }
}

TEST(Chunks, CodeReachingOutsideItsFunctionIsRejected) {
  ScriptState s;
  std::string bytes = compile_to_chunk(s, "local a = 1 return a");
  // The last instruction is RETURN; turn the one before it into a MOVE from register 200.
  size_t code_end = bytes.size();
  uint32_t bad = lua::make_abc(lua::OP_MOVE, 0, 200, 0);
  std::memcpy(&bytes[code_end - 8], &bad, 4);
  EXPECT_EQ(run_chunk(s, bytes), "load error: bad code in bin");
}

TEST(Chunks, DumpOfANativeFunctionFails) {
  ScriptState s;
  lua_getglobal(s.L(), "print");
  std::string bytes;
  EXPECT_EQ(lua_dump(s.L(), lua_test::write_to_string, &bytes), 0);
  EXPECT_TRUE(bytes.empty());
}

}  // namespace

namespace {

// Stored chunks carry opcode numbers, so they are part of the format.
TEST(Chunks, OpcodesKeepTheirNumbers) {
  const struct {
    lua::OpCode op;
    int number;
  } table[] = {{lua::OP_MOVE, 0},      {lua::OP_SELF, 11},     {lua::OP_ADD, 12},     {lua::OP_DIV, 15},
               {lua::OP_BAND, 16},     {lua::OP_BOR, 17},      {lua::OP_SHL, 18},     {lua::OP_SHR, 19},
               {lua::OP_POW, 20},      {lua::OP_CONCAT, 23},   {lua::OP_JMP, 24},     {lua::OP_TEST, 28},
               {lua::OP_CALL, 29},     {lua::OP_RETURN, 31},   {lua::OP_TFORPREP, 34}, {lua::OP_SETLISTO, 36},
               {lua::OP_CLOSURE, 38}};
  for (const auto& entry : table) EXPECT_EQ(static_cast<int>(entry.op), entry.number) << lua::opcode_info[entry.op].name;
  EXPECT_EQ(lua::NUM_OPCODES, 39);
  // The instruction word: opcode in bits 0-5, C in 6-14, B in 15-23, A in 24-31.
  EXPECT_EQ(lua::make_abc(lua::OP_ADD, 1, 2, 3), 12u | (3u << 6) | (2u << 15) | (1u << 24));
  EXPECT_EQ(lua::arg_sbx(lua::make_asbx(lua::OP_JMP, 0, -5)), -5);
  EXPECT_EQ(lua::fb_to_int(lua::int_to_fb(8)), 8);
  EXPECT_GE(lua::fb_to_int(lua::int_to_fb(100)), 100);
}

}  // namespace
