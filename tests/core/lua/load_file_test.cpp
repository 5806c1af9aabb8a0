// Loading script files through the engine's file layer: luaL_loadfile, dofile, loadfile and
// require with LUA_PATH and _LOADED.
#include <gtest/gtest.h>

#include <string>

#include "core/lua/lauxlib.h"
#include "tests/core/lua/script_state.h"
#include "tests/support/temp_folder.h"

namespace {

using lua_test::ScriptState;
using test_support::ScopedWorkingFolder;
using test_support::TempFolder;

class LoadFile : public ::testing::Test {
 protected:
  LoadFile() : cwd_(folder_.Path()) {}
  TempFolder folder_;
  ScopedWorkingFolder cwd_;
  ScriptState s_;
};

TEST_F(LoadFile, MissingFileGivesTheFileError) {
  EXPECT_EQ(luaL_loadfile(s_.L(), "::nothere.lua"), LUA_ERRFILE);
  EXPECT_STREQ(lua_tostring(s_.L(), -1), "cannot read ::nothere.lua: No such file or directory");
  EXPECT_EQ(luaL_loadfile(s_.L(), "unindexed.lua"), LUA_ERRFILE);
  EXPECT_STREQ(lua_tostring(s_.L(), -1), "cannot read unindexed.lua: No such file or directory");
  EXPECT_EQ(luaL_loadfile(s_.L(), nullptr), LUA_ERRFILE);  // no standard input to fall back on
  EXPECT_STREQ(lua_tostring(s_.L(), -1), "cannot read stdin: No such file or directory");
}

TEST_F(LoadFile, TextFileRunsWithItsChunkName) {
  folder_.WriteFile("dir/script.lua", "local x = 40\r\nreturn x + 2\r\n");
  ASSERT_EQ(luaL_loadfile(s_.L(), "::dir/script.lua"), 0) << lua_tostring(s_.L(), -1);
  ASSERT_EQ(lua_pcall(s_.L(), 0, 1, 0), 0);
  EXPECT_EQ(s_.describe(-1), "42");
  folder_.WriteFile("bad.lua", "\n\nerror('here')");
  EXPECT_EQ(s_.run("return pcall(dofile, '::bad.lua')"), "false, \"::bad.lua:3: here\"");
}

TEST_F(LoadFile, CompiledChunkIsReadInBinary) {
  ScriptState other;
  ASSERT_EQ(luaL_loadbuffer(other.L(), "return 'from \\r\\n binary'", 25, "=src"), 0);
  std::string bytes;
  ASSERT_EQ(lua_dump(other.L(), lua_test::write_to_string, &bytes), 1);
  folder_.WriteFile("compiled.luc", bytes);
  EXPECT_EQ(s_.run("return dofile('::compiled.luc')"), "\"from \r\n binary\"");
}

TEST_F(LoadFile, LongFilesArriveWhole) {
  // Several reads' worth, with a string that spans the read boundaries.
  std::string long_text(3000, 'x');
  folder_.WriteFile("long.lua", "-- padding\nlocal s = '" + long_text + "'\nreturn s, 'end'");
  ASSERT_EQ(luaL_loadfile(s_.L(), "::long.lua"), 0) << lua_tostring(s_.L(), -1);
  ASSERT_EQ(lua_pcall(s_.L(), 0, 2, 0), 0);
  EXPECT_EQ(std::string(lua_tostring(s_.L(), -2), lua_strlen(s_.L(), -2)), long_text);
  EXPECT_STREQ(lua_tostring(s_.L(), -1), "end");
}

TEST_F(LoadFile, WideSourceIsReadInBinary) {
  // A UTF-16 source starts with a byte that is not text, so the file is read again in binary
  // mode, where no byte is dropped.
  std::string source = "return L\"\xE9\", 1\r\n";
  std::string bytes = "\xFF\xFE";
  for (char c : source) {
    bytes += c;
    bytes += '\0';
  }
  folder_.WriteFile("wide.lua", bytes);
  EXPECT_EQ(s_.run("return dofile('::wide.lua')"), "L[233], 1");
}

TEST_F(LoadFile, LoadfileAnswersNilAndTheMessage) {
  folder_.WriteFile("syntax.lua", "x = = 1");
  EXPECT_EQ(s_.run("return loadfile('::syntax.lua')"), "nil, \"::syntax.lua:1: unexpected symbol near `='\"");
  EXPECT_EQ(s_.run("local f = loadfile('::nope') return f"), "nil");
}

TEST_F(LoadFile, RequireSearchesThePathOnceAndRemembers) {
  folder_.WriteFile("mods/counter.lua", "loads = (loads or 0) + 1 local name = _REQUIREDNAME return {name = name}");
  folder_.WriteFile("mods/quiet.lua", "x_was_loaded = true");
  EXPECT_EQ(s_.run("LUA_PATH = '::nowhere/?.lua;::mods/?.lua' local a = require('counter') local b = require('counter') "
                   "return a == b, a.name, loads, _REQUIREDNAME"),
            "true, \"counter\", 1, nil");
  EXPECT_EQ(s_.run("return require('quiet'), x_was_loaded, _LOADED.quiet"), "true, true, true");
  EXPECT_EQ(s_.run("return pcall(require, 'absent')"),
            "false, \"could not load package `absent' from path `::nowhere/?.lua;::mods/?.lua'\"");
  folder_.WriteFile("mods/broken.lua", "return +");
  EXPECT_EQ(s_.run("return pcall(require, 'broken')"),
            "false, \"error loading package `broken' (::mods/broken.lua:1: unexpected symbol near `+')\"");
}

}  // namespace
