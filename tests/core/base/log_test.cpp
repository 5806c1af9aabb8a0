#include "core/base/log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/file_helpers.h"
#include "tests/support/headless_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::ReadWholeFile;
using test_support::TempFolder;
using test_support::TestOs;

constexpr char kTime[] = "Sat Dec 12 13:54:37 2026";  // a ctime text: 24 characters
constexpr size_t kPrefix = sizeof kTime - 1 + 2;        // time text and ": "
const std::string kBanner = "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";

std::string Line(const std::string& message) { return std::string(kTime) + ": " + message + "\n"; }

class LogTest : public testing::Test {
 protected:
  void SetUp() override { TestOs().SetCtimeText(kTime); }
  void TearDown() override { SetLogFolder(nullptr); }

  std::string LogFile() const { return folder_.Join("logs/logfile.txt"); }
  std::string Contents() const { return ReadWholeFile(LogFile()).value_or("<missing>"); }
  void StartLog() { SetLogFolder(folder_.Join("logs").c_str()); }

  TempFolder folder_;
};

TEST_F(LogTest, WritesNothingWhileOff) {
  SetLogFolder(nullptr);
  DebugLog("lost %d", 1);
  EXPECT_EQ(GetLogPath().length(), 0);
  EXPECT_FALSE(ReadWholeFile(LogFile()).has_value());
}

TEST_F(LogTest, CreatesTheFolderAndWritesTimeStampedLines) {
  StartLog();
  EXPECT_STREQ(GetLogPath().c_str(), LogFile().c_str());
  DebugLog("first %d", 1);
  DebugLog("%s", "second");
  EXPECT_EQ(Contents(), Line("first 1") + Line("second"));
}

TEST_F(LogTest, RealTimeStampIsCtimeWithoutItsNewline) {
  TestOs().SetCtimeText("");
  StartLog();
  DebugLog("hello");
  EXPECT_TRUE(std::regex_match(Contents(), std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4}: hello\n)")))
      << Contents();
}

TEST_F(LogTest, LongMessagesAreNotCut) {
  StartLog();
  std::string big(9000, 'm');
  DebugLog("%s", big.c_str());
  EXPECT_EQ(Contents(), Line(big));
}

TEST_F(LogTest, NewFolderStartsANewLog) {
  StartLog();
  DebugLog("from the first run, a long line");
  StartLog();  // the same folder again: the old file goes
  DebugLog("x");
  EXPECT_EQ(Contents(), Line("x"));
}

TEST_F(LogTest, MemoryMaxLeavesTheLogAlone) {
  StartLog();
  DebugLog("before");
  const std::pair<const char*, int> cases[] = {
      {"__MEMORYMAX__=5", 5}, {"__MEMORYMAX__=123456", 123456}, {"__MEMORYMAX__", 0}, {"__MEMORYMAX__:77", 77}};
  for (const auto& [text, value] : cases) {
    SetLogFolder(text);
    EXPECT_EQ(GetLogMemoryMax(), value) << text;
    EXPECT_STREQ(GetLogPath().c_str(), LogFile().c_str()) << text;
  }
  DebugLog("after");
  EXPECT_EQ(Contents(), Line("before") + Line("after"));
}

TEST_F(LogTest, UnwritableFolderLosesLinesQuietly) {
  folder_.WriteFile("plainfile", "not a folder");
  std::string folder = folder_.Join("plainfile/logs");
  SetLogFolder(folder.c_str());
  EXPECT_STREQ(GetLogPath().c_str(), (folder + "/logfile.txt").c_str());  // the path stays set
  DebugLog("lost");
  EXPECT_EQ(ReadWholeFile(folder_.Join("plainfile")).value_or(""), "not a folder");
}

TEST_F(LogTest, WrapsBackTo51200PastTheLimit) {
  struct Case {
    size_t startPosition;  // where the write position stands before the line under test
    bool wraps;
  };
  for (const Case c : {Case{102400, false}, Case{102401, true}, Case{102399, false}}) {
    SCOPED_TRACE(c.startPosition);
    StartLog();
    std::string filler(c.startPosition - kPrefix - 1, 'x');
    DebugLog("%s", filler.c_str());
    DebugLog("next");
    std::string text = Contents();
    if (!c.wraps) {
      EXPECT_EQ(text.size(), c.startPosition + Line("next").size());
      EXPECT_EQ(text.substr(c.startPosition), Line("next"));
      continue;
    }
    // Banner and line at 51,200; the older text behind them stays: no truncation.
    EXPECT_EQ(text.size(), c.startPosition);
    EXPECT_EQ(text.substr(51200, kBanner.size()), kBanner);
    EXPECT_EQ(text.substr(51200 + kBanner.size(), Line("next").size()), Line("next"));
    EXPECT_EQ(text[51200 + kBanner.size() + Line("next").size()], 'x');
    // Writing goes on from there.
    DebugLog("then");
    EXPECT_EQ(Contents().substr(51200 + kBanner.size() + Line("next").size(), Line("then").size()), Line("then"));
  }
}

TEST_F(LogTest, FailureReportsCarryTheSourcePosition) {
  StartLog();
  gFailure->Report("Out of range parameter index [7]", 42, "core/particle/ops.cpp");
  EXPECT_EQ(Contents(), Line("core/particle/ops.cpp(42): Out of range parameter index [7]"));
}

TEST_F(LogTest, FailureReportsTakeTheCallersSourcePosition) {
  StartLog();
  ReportFailure("index out of range");
  const int line = __LINE__ - 1;
  EXPECT_EQ(Contents(), Line(std::string(__FILE__) + "(" + std::to_string(line) + "): index out of range"));
}

TEST_F(LogTest, MemoryCountersStayZero) {
  EXPECT_EQ(GetAllocatedMemory(), 0);
  EXPECT_EQ(GetPeakAllocatedMemory(), 0);
}

// Splits text into lines, each with its newline; a last piece without one is kept too.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = (end == std::string::npos) ? text.size() : end + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

void WriteLines(int thread, int count) {
  for (int i = 0; i < count; ++i) DebugLog("thread %d line %04d", thread, i);
}

const std::regex kThreadLine(R"(Sat Dec 12 13:54:37 2026: thread ([01]) line (\d{4})\n)");

TEST_F(LogTest, ConcurrentWritersNeverTearLines) {
  StartLog();
  std::thread a(WriteLines, 0, 1000), b(WriteLines, 1, 1000);
  a.join();
  b.join();
  std::vector<std::string> lines = Lines(Contents());
  ASSERT_EQ(lines.size(), 2000u);  // 2000 lines of 45 bytes stay below the wrap limit
  int next[2] = {0, 0};
  for (const std::string& line : lines) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, kThreadLine)) << line;
    int thread = std::stoi(m[1]);
    EXPECT_EQ(std::stoi(m[2]), next[thread]++) << "lines of one thread stay in order";
  }
}

TEST_F(LogTest, ConcurrentWritersAcrossTheWrap) {
  StartLog();
  std::thread a(WriteLines, 0, 4000), b(WriteLines, 1, 4000);  // about 3.5 times the limit
  a.join();
  b.join();
  DebugLog("END");
  std::string text = Contents();
  const size_t lineSize = Line("thread 0 line 0000").size();
  EXPECT_LE(text.size(), 102400 + lineSize);

  // Below 51,200 the first lines stand untouched.
  size_t offset = 0;
  for (const std::string& line : Lines(text.substr(0, 51200))) {
    offset += line.size();
    if (offset > 51200 - lineSize) break;  // the last one may run under the banner
    ASSERT_TRUE(std::regex_match(line, kThreadLine)) << line;
  }
  // After the banner, whole lines up to the last one written.
  ASSERT_EQ(text.substr(51200, kBanner.size()), kBanner);
  size_t end = text.find(Line("END"), 51200);
  ASSERT_NE(end, std::string::npos);
  for (const std::string& line : Lines(text.substr(51200 + kBanner.size(), end - 51200 - kBanner.size())))
    ASSERT_TRUE(std::regex_match(line, kThreadLine)) << line;
}

}  // namespace

namespace {

TEST(LogCaptureTest, AMessageEndingInNewlinesLeavesNoEmptyLine) {
  test_support::LogCapture capture;
  DebugLog("RestoreAllSurfaces failed!\n");
  DebugLog("a script error\r\n\n");
  DebugLog("last");
  const std::string text = capture.Text();
  EXPECT_EQ(text.find("\n\n"), std::string::npos) << text;
  const std::vector<std::string> expected = {"RestoreAllSurfaces failed!", "a script error", "last"};
  EXPECT_EQ(capture.Messages(), expected);
}

TEST(LogCaptureTest, ReadsBackMessagesWithoutStamps) {
  test_support::LogCapture capture;
  EXPECT_TRUE(capture.Messages().empty());
  DebugLog("one %d", 1);
  DebugLog("two\nlines");
  DebugLog("%s", "");
  const std::vector<std::string> expected = {"one 1", "two\nlines", ""};
  EXPECT_EQ(capture.Messages(), expected);
  EXPECT_TRUE(capture.Contains("two\nli"));
  EXPECT_FALSE(capture.Contains("three"));
}

}  // namespace
