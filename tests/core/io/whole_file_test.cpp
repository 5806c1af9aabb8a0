// Writing user files whole or not at all: a failure anywhere on the way keeps the previous file.
#include "core/io/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/io/file.h"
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

// Replacing a file while keeping the old one: the old bytes keep their file under the first
// free aside name, whatever the file system allows; a failure on the way leaves the old file in
// place and no aside name taken.
TEST_F(WholeFileTest, ReplacingKeepsTheOldFileAsideOrLeavesItInPlace) {
  struct Case {
    const char* what;
    std::vector<platform::OsOp> failing;
    bool replaced;
  } const cases[] = {
      {"with links", {}, true},
      {"without links", {platform::OsOp::LinkFile}, true},
      {"the last rename fails", {platform::OsOp::ReplaceFile}, false},
      {"neither links nor renames", {platform::OsOp::LinkFile, platform::OsOp::ReplaceFile}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(user_.Join("d"));
    ASSERT_TRUE(WriteWholeFile("user:d/f.dat", std::string("old")));
    ASSERT_TRUE(WriteWholeFile("user:d/f.dat.bad", std::string("older")));
    str keptAs;
    {
      std::vector<std::shared_ptr<void>> faults;
      for (platform::OsOp op : c.failing) faults.push_back(FailOs(op));
      EXPECT_EQ(ReplaceWholeFileKeepingOld("user:d/f.dat", "new", "user:d/f.dat.bad", 3, keptAs), c.replaced);
    }
    EXPECT_EQ(Content("d/f.dat"), c.replaced ? "new" : "old");
    EXPECT_EQ(Content("d/f.dat.bad"), "older");
    EXPECT_EQ(Content("d/f.dat.bad2"), c.replaced ? "old" : "<missing>");
    EXPECT_EQ(keptAs, c.replaced ? str(user_.Join("d/f.dat.bad2").c_str()) : str());
    EXPECT_EQ(Content("d/f.dat.new"), "<missing>");
  }
}

// Moving aside takes the first free name; past the last the newest replaces it, and a name
// that holds a folder is never taken.
TEST_F(WholeFileTest, MovingAsideTakesTheFirstFreeNameAndKeepsTheOldest) {
  for (int n = 1; n <= 4; ++n) {
    ASSERT_TRUE(WriteWholeFile("user:s.dat", "damaged " + std::to_string(n)));
    EXPECT_EQ(MoveAside("user:s.dat", "user:s.dat.damaged", 3),
              str(user_.Join(n == 1 ? "s.dat.damaged" : "s.dat.damaged" + std::to_string(std::min(n, 3))).c_str()));
  }
  EXPECT_EQ(Content("s.dat"), "<missing>");
  EXPECT_EQ(Content("s.dat.damaged"), "damaged 1");
  EXPECT_EQ(Content("s.dat.damaged2"), "damaged 2");
  EXPECT_EQ(Content("s.dat.damaged3"), "damaged 4");

  ASSERT_TRUE(std::filesystem::create_directory(user_.Join("t.dat.damaged")));
  ASSERT_TRUE(WriteWholeFile("user:t.dat", std::string("damaged")));
  LogCapture log;
  EXPECT_EQ(MoveAside("user:t.dat", "user:t.dat.damaged", 1), str());
  EXPECT_EQ(Content("t.dat"), "damaged");
  EXPECT_TRUE(log.Contains("stays where it is")) << log.Text();
}

// A bounded read takes a file up to its bound whole and refuses a larger one having read no
// more than the bound, whatever size the file claims.
TEST_F(WholeFileTest, ABoundedReadRefusesALargerFileUnread) {
  struct Case {
    const char* what;
    uint64_t size;
    TWholeFileRead expected;
  } const cases[] = {
      {"empty", 0, TWholeFileRead::Read},
      {"at the bound", 1000, TWholeFileRead::Read},
      {"one past the bound", 1001, TWholeFileRead::TooLarge},
      {"1 GiB", uint64_t(1) << 30, TWholeFileRead::TooLarge},
      {"4 GiB and 10 bytes, which 32 bits count as 10", (uint64_t(4) << 30) + 10, TWholeFileRead::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test_support::WriteSparseFile(user_.Join("b.dat"), "", c.size));
    std::string bytes = "stale";
    const uint64_t before = test_support::BytesReadByProcess();
    EXPECT_EQ(ReadBoundedFile("user:b.dat", kFileReadBinary, 1000, bytes), c.expected);
    EXPECT_LE(test_support::BytesReadByProcess() - before, 64u * 1024u);
    EXPECT_EQ(bytes.size(), c.expected == TWholeFileRead::Read ? c.size : 0u);
  }
  std::string bytes;
  EXPECT_EQ(ReadBoundedFile("user:none.dat", kFileReadBinary, 1000, bytes), TWholeFileRead::Missing);
}

// A named pipe where a file is read or written, its temporary file included, is no file: the
// read and the write end at once with a log line, and the write goes through once it is gone.
TEST_F(WholeFileTest, APipeInAFilesPlaceIsNeverWaitedOn) {
  ASSERT_EQ(mkfifo(user_.Join("p.dat").c_str(), 0600), 0);
  LogCapture log;
  std::string bytes;
  TWholeFileRead read = TWholeFileRead::Read;
  EXPECT_TRUE(test_support::FinishesBesideAPipe(
      [&] { read = ReadBoundedFile("user:p.dat", kFileReadBinary, 1000, bytes); }, user_.Join("p.dat")));
  EXPECT_EQ(read, TWholeFileRead::Missing);
  EXPECT_TRUE(log.Contains("is no file")) << log.Text();

  ASSERT_EQ(mkfifo(user_.Join("q.dat.new").c_str(), 0600), 0);
  bool written = true;
  EXPECT_TRUE(test_support::FinishesBesideAPipe([&] { written = WriteWholeFile("user:q.dat", std::string("x")); },
                                                user_.Join("q.dat.new")));
  EXPECT_FALSE(written);
  EXPECT_TRUE(WriteWholeFile("user:q.dat", std::string("x")));
  EXPECT_EQ(Content("q.dat"), "x");
}

}  // namespace
