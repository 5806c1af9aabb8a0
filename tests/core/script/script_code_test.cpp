#include "core/script/script_code.h"

#include <gtest/gtest.h>

#include <string>

#include "core/asset/asset_manager.h"
#include "core/script/script.h"
#include "tests/core/script/script_test_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::LogCapture;
using test_support::TempFolder;

// Compiling script files by logical name, and running the compiled chunks.
class ScriptCodeTest : public testing::Test {
 protected:
  // Writes a file and answers its logical name.
  std::string Write(const std::string& name, const std::string& content) {
    return "::" + folder_.WriteFile(name, content);
  }

  // Compiles a file; answers "" on success, else the error text.
  std::string CompileError(const std::string& name) {
    str error;
    auto code = TScriptCode::Compile(name.c_str(), "", &error);
    EXPECT_EQ(code == nullptr, error.length() > 0) << name;
    return error.c_str();
  }

  std::string Global(TScript& script, const char* name) {
    return script_test::GlobalText(script.GetState(), name);
  }

  TempFolder folder_;
  LogCapture log_;
  platform::Service<TAssetManager>::ScopedInstall noManager_{nullptr};  // compiled chunks are not cached
};

TEST_F(ScriptCodeTest, SourceWithWindowsLineEndsReadsAsText) {
  const std::string name = Write("crlf.lua", "a = 1\r\nb = [[x\r\ny]]\r\n");
  TScript script;
  ASSERT_TRUE(script.RunScript(name.c_str()));
  EXPECT_EQ(Global(script, "b"), "x\ny") << "text mode drops the carriage returns";
}

TEST_F(ScriptCodeTest, ACompiledChunkFileIsReadInBinaryMode) {
  const std::string source = Write("source.lua", "value = 'compiled\\r\\n'");
  auto code = TScriptCode::Compile(source.c_str(), "", nullptr);
  ASSERT_NE(code, nullptr);
  const std::string compiled = Write("compiled.luc", GetScriptCodeData(code));
  TScript script;
  ASSERT_TRUE(script.RunScript(compiled.c_str()));
  EXPECT_EQ(Global(script, "value"), "compiled\r\n") << "the chunk's bytes arrive unchanged";
}

TEST_F(ScriptCodeTest, ErrorTextsNameTheFile) {
  const std::string missing = "::" + folder_.Join("missing.lua");
  EXPECT_EQ(CompileError(missing).rfind("cannot read " + missing + ": ", 0), 0u);

  const std::string broken = Write("broken.lua", "x = = 1");
  EXPECT_EQ(CompileError(broken).rfind(broken + ":1: ", 0), 0u) << "the logical name as given";

  EXPECT_EQ(CompileError(Write("empty.lua", "")), "") << "an empty file is an empty chunk";
}

TEST_F(ScriptCodeTest, RunTimeErrorsOfACompiledFileNameTheFileAndLine) {
  const std::string name = Write("late.lua", "x = 1\nlocal t = nil\nt.field = 2\n");
  TScript script;
  EXPECT_FALSE(script.RunScript(name.c_str()));
  ASSERT_FALSE(log_.Messages().empty());
  EXPECT_EQ(log_.Messages()[0].rfind("Lua error: " + name + ":3: ", 0), 0u) << log_.Messages()[0];
}

}  // namespace
