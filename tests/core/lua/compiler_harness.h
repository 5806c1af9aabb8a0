// Helpers for the compiler's tests: compile a source text in a fresh state and look at the
// tokens, instructions or error message it gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lua/function.h"
#include "core/lua/lexer.h"
#include "core/lua/lua.h"

namespace lua_test {

// A script state for one test; closed when the harness goes.
class CompilerHarness {
 public:
  CompilerHarness();
  ~CompilerHarness();
  CompilerHarness(const CompilerHarness&) = delete;
  CompilerHarness& operator=(const CompilerHarness&) = delete;

  lua_State* state() const { return L_; }

  // Compiles `source` under the chunk name `name` (the source itself when empty, as strings
  // loaded by scripts are named). Answers the main function, or null with error() set.
  lua::Proto* compile(std::string_view source, const std::string& name = "");
  const std::string& error() const { return error_; }

  // Loads and runs `source`; answers its results joined by ", " (numbers with %.14g, strings in
  // double quotes, wide strings as L[units], nil, true, false, other values by type name), or
  // "error: <message>" when loading or running fails.
  std::string run(std::string_view source, const std::string& name = "");

  // Where run_reloaded sends the compiled function before running it.
  enum class ChunkOrder { Machine, Swapped };
  // Like run(), but the compiled function is first written as a chunk (in the machine's byte
  // order or the other one) and that chunk is loaded and run instead. Answers "dump error: ..."
  // or "undump error: ..." when the round trip itself fails.
  std::string run_reloaded(std::string_view source, ChunkOrder order, const std::string& name = "");

  // The tokens of `source` as text: names and strings by value, numbers with %.14g, other
  // tokens by their message text. Stops at the end or at the first error (then error()).
  std::vector<std::string> tokens(std::string_view source, const std::string& name = "");

 private:
  // Runs the function on the stack top and describes its results as run() does.
  std::string call_and_describe(int base);

  lua_State* L_;
  std::string error_;
};

// One instruction per line: "OP a b c", "OP a bx" or "OP a sbx" after the operand mode.
std::vector<std::string> disassemble(const lua::Proto* p);
// The constant at `index` as text: nil, a number with %.14g, "s:<bytes>" or "w:<units,...>".
std::string constant_text(const lua::Proto* p, int index);

// UTF-16LE bytes with a leading byte-order mark for an ASCII text; `extra_units` replace
// each '@' in the text, in order.
std::string utf16_source(std::string_view ascii, const std::vector<uint16_t>& extra_units = {});

}  // namespace lua_test
