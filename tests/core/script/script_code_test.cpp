#include "core/script/script_file_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "core/script/script_code.h"
#include "tests/core/script/script_test_env.h"
#include "tests/support/temp_folder.h"

namespace {

using script_test::BareState;
using test_support::TempFolder;

class ScriptFileLoaderTest : public testing::Test {
 protected:
  // Loads and runs a file; answers "" or the error message.
  std::string LoadAndRun(const std::string& name) {
    int status = LoadScriptFile(L, name.c_str());
    if (status == 0) status = lua_pcall(L, 0, 0, 0);
    std::string message = status == 0 ? "" : lua_tostring(L, -1);
    lua_settop(L, 0);
    return message;
  }

  BareState L;
  TempFolder folder_;
};

TEST_F(ScriptFileLoaderTest, LoadsSourceWithWindowsLineEnds) {
  const std::string path = folder_.WriteFile("crlf.lua", "a = 1\r\nb = [[x\r\ny]]\r\n");
  EXPECT_EQ(LoadAndRun("::" + path), "");
  EXPECT_EQ(L.GlobalString("b"), "x\ny") << "text mode drops the carriage returns";
}

TEST_F(ScriptFileLoaderTest, LoadsCompiledChunksInBinaryMode) {
  const std::string source = folder_.WriteFile("source.lua", "value = 'compiled\\r\\n'");
  auto code = TScriptCode::Compile(("::" + source).c_str(), "", nullptr);
  ASSERT_NE(code, nullptr);
  const std::string compiled = folder_.WriteFile("compiled.luc", GetScriptCodeData(code));
  EXPECT_EQ(LoadAndRun("::" + compiled), "");
  EXPECT_EQ(L.GlobalString("value"), "compiled\r\n");
}

TEST_F(ScriptFileLoaderTest, ReportsUnreadableFilesAndSyntaxErrors) {
  const std::string missing = "::" + folder_.Join("missing.lua");
  EXPECT_EQ(LoadScriptFile(L, missing.c_str()), LUA_ERRFILE);
  EXPECT_EQ(std::string(lua_tostring(L, -1)).rfind("cannot read " + missing + ": ", 0), 0u);
  lua_settop(L, 0);

  const std::string broken = folder_.WriteFile("broken.lua", "x = = 1");
  EXPECT_EQ(LoadScriptFile(L, ("::" + broken).c_str()), LUA_ERRSYNTAX);
  EXPECT_NE(std::string(lua_tostring(L, -1)).find("broken.lua:1:"), std::string::npos) << lua_tostring(L, -1);
  lua_settop(L, 0);

  const std::string empty = folder_.WriteFile("empty.lua", "");
  EXPECT_EQ(LoadAndRun("::" + empty), "") << "an empty file is an empty chunk";
}

}  // namespace
