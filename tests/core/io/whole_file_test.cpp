// Writing user files whole or not at all: a failure anywhere on the way keeps the previous file.
#include "core/io/whole_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/io/file_names.h"
#include "tests/support/file_helpers.h"
#include "tests/support/headless_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::LogCapture;
using test_support::ReadWholeFile;
using test_support::TempFolder;
using test_support::TestOs;

class WholeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    FileNameMap().Clear();
    SetUserFolder(user_.Path().c_str());
  }
  void TearDown() override {
    SetUserFolder("");
    FileNameMap().Clear();
  }

  std::string Content(const std::string& relative) const {
    return ReadWholeFile(user_.Join(relative)).value_or("<missing>");
  }

  TempFolder user_;
};

TEST_F(WholeFileTest, WritesANewFileAndReplacesAnOldOne) {
  ASSERT_TRUE(WriteWholeFile("user:saves/progress.dat", std::string("first")));
  EXPECT_EQ(Content("saves/progress.dat"), "first");  // the folder on the way was made
  ASSERT_TRUE(WriteWholeFile("user:saves/progress.dat", std::string("second, longer")));
  EXPECT_EQ(Content("saves/progress.dat"), "second, longer");
  ASSERT_TRUE(WriteWholeFile("user:saves/progress.dat", std::string()));
  EXPECT_EQ(Content("saves/progress.dat"), "");
  EXPECT_FALSE(ReadWholeFile(user_.Join("saves/progress.dat.new")).has_value());
}

TEST_F(WholeFileTest, LargeFilesArriveWhole) {
  std::string big(300 * 1024 + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(WriteWholeFile("user:big.dat", big));
  EXPECT_EQ(Content("big.dat"), big);
}

struct FailureCase {
  const char* name;
  std::function<std::shared_ptr<void>()> inject;  // the fault lasts while the answer lives
};

std::shared_ptr<void> FailOs(platform::OsOp op) {
  TestOs().SetFailing(op, true);
  return std::shared_ptr<void>(nullptr, [op](void*) { TestOs().SetFailing(op, false); });
}

class WholeFileFailure : public WholeFileTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(WholeFileFailure, KeepsThePreviousFileAndLeavesNoTemporaryFile) {
  const std::string previous(1000, 'p');
  ASSERT_TRUE(WriteWholeFile("user:prefs.dat", previous));
  LogCapture log;
  {
    auto fault = GetParam().inject();
    EXPECT_FALSE(WriteWholeFile("user:prefs.dat", std::string(5000, 'n')));
  }
  EXPECT_EQ(Content("prefs.dat"), previous);
  EXPECT_FALSE(ReadWholeFile(user_.Join("prefs.dat.new")).has_value());
  EXPECT_TRUE(log.Contains("the previous file is kept")) << GetParam().name;
  // The next write, without the fault, goes through.
  ASSERT_TRUE(WriteWholeFile("user:prefs.dat", std::string("after")));
  EXPECT_EQ(Content("prefs.dat"), "after");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WholeFileFailure,
    testing::Values(
        FailureCase{"DiskFullAtOnce", [] { return std::make_shared<ScopedWholeFileWriteFault>(0); }},
        FailureCase{"DiskFullPartWay", [] { return std::make_shared<ScopedWholeFileWriteFault>(1234); }},
        FailureCase{"FlushFails", [] { return FailOs(platform::OsOp::FlushFileToDisk); }},
        FailureCase{"RenameFails", [] { return FailOs(platform::OsOp::ReplaceFile); }}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(WholeFileTest, NameThatResolvesToNothingIsRefused) {
  SetUserFolder("");
  LogCapture log;
  EXPECT_FALSE(WriteWholeFile("user:prefs.dat", std::string("x")));
  EXPECT_TRUE(log.Contains("names no file that can be written"));
}

}  // namespace
