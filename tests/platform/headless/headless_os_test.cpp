#include "platform/headless/headless_os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/headless_env.h"

namespace {

using platform::HeadlessOs;
using platform::OsOp;
using platform::SpecialFolder;
using test_support::TestOs;

const SpecialFolder kFolders[] = {SpecialFolder::UserData, SpecialFolder::CommonData, SpecialFolder::Desktop};

TEST(HeadlessOsTest, IsTheInstalledImplementation) { EXPECT_EQ(&platform::os(), &TestOs()); }

TEST(HeadlessOsTest, ManualClockMovesOnlyWhenStepped) {
  HeadlessOs& os = TestOs();
  EXPECT_EQ(os.MonotonicMs(), 0);
  os.SleepMs(5);
  EXPECT_EQ(os.MonotonicMs(), 0);
  os.AdvanceMs(35);
  EXPECT_EQ(os.MonotonicMs(), 35);
  os.SetTimeMs(-100);
  EXPECT_EQ(os.MonotonicMs(), -100);
  os.SetTimeMs(INT32_MAX);
  os.AdvanceMs(1);
  EXPECT_EQ(os.MonotonicMs(), INT32_MIN);  // wraps like the real folded clock
}

TEST(HeadlessOsTest, RealClockOnRequest) {
  HeadlessOs& os = TestOs();
  os.UseManualClock(false);
  int32_t before = os.MonotonicMs();
  os.SleepMs(10);
  EXPECT_GE(int32_t(uint32_t(os.MonotonicMs()) - uint32_t(before)), 9);
}

TEST(HeadlessOsTest, FixedCtimeText) {
  HeadlessOs& os = TestOs();
  os.SetCtimeText("Mon Jan  5 01:02:03 2026");
  EXPECT_EQ(os.CtimeText(), "Mon Jan  5 01:02:03 2026");
  os.SetCtimeText("");
  EXPECT_EQ(os.CtimeText().size(), 24u);
}

TEST(HeadlessOsTest, SpecialFoldersAreEmptyPrivateFolders) {
  HeadlessOs& os = TestOs();
  std::vector<std::string> seen;
  for (SpecialFolder which : kFolders) {
    std::string folder = os.SpecialFolderPath(which);
    EXPECT_EQ(folder.rfind(os.Root() + "/", 0), 0u) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << folder;
    seen.push_back(folder);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "three distinct folders";
}

TEST(HeadlessOsTest, ResetEmptiesAndRestoresTheFolders) {
  HeadlessOs& os = TestOs();
  std::string user = os.SpecialFolderPath(SpecialFolder::UserData);
  std::filesystem::create_directories(user + "/sub/deeper");
  os.SetSpecialFolder(SpecialFolder::Desktop, "/elsewhere");
  EXPECT_EQ(os.SpecialFolderPath(SpecialFolder::Desktop), "/elsewhere");
  os.Reset();
  EXPECT_TRUE(std::filesystem::is_empty(user));
  EXPECT_EQ(os.SpecialFolderPath(SpecialFolder::Desktop), os.Root() + "/desktop");
}

TEST(HeadlessOsTest, QueuedGuidsComeFirstInOrder) {
  HeadlessOs& os = TestOs();
  std::array<uint8_t, 16> first{}, second{};
  first.fill(0x11);
  second.fill(0x22);
  os.QueueGuid(first);
  os.QueueGuid(second);
  std::array<uint8_t, 16> got{};
  ASSERT_TRUE(os.NewGuid(got.data()));
  EXPECT_EQ(got, first);
  ASSERT_TRUE(os.NewGuid(got.data()));
  EXPECT_EQ(got, second);
  ASSERT_TRUE(os.NewGuid(got.data()));  // then real random bytes
  EXPECT_NE(got, second);
}

TEST(HeadlessOsTest, AdapterAddressIsInjected) {
  HeadlessOs& os = TestOs();
  uint8_t address[8];
  std::fill(address, address + 8, 0xEE);
  EXPECT_FALSE(os.FirstAdapterAddress(address)) << "no adapter unless a test gives one";

  os.SetAdapterAddress({0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
  ASSERT_TRUE(os.FirstAdapterAddress(address));
  const uint8_t padded[8] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0};
  EXPECT_TRUE(std::equal(address, address + 8, padded));

  os.SetAdapterAddress({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});  // longer than 8: cut
  ASSERT_TRUE(os.FirstAdapterAddress(address));
  EXPECT_EQ(address[7], 8);

  os.SetNoAdapter();
  EXPECT_FALSE(os.FirstAdapterAddress(address));
}

TEST(HeadlessOsTest, InjectedFailures) {
  HeadlessOs& os = TestOs();
  std::string user = os.SpecialFolderPath(SpecialFolder::UserData);
  std::filesystem::create_directory(user + "/existing");
  {
    std::FILE* f = std::fopen((user + "/file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  struct Case {
    OsOp op;
    std::function<bool()> succeeds;
  };
  uint8_t bytes[16];
  std::vector<platform::DirEntry> entries;
  os.SetAdapterAddress({1, 2, 3, 4, 5, 6});
  const Case cases[] = {
      {OsOp::SpecialFolderPath, [&] { return !os.SpecialFolderPath(SpecialFolder::UserData).empty(); }},
      {OsOp::WorkingFolder, [&] { return !os.WorkingFolder().empty(); }},
      {OsOp::AbsolutePath, [&] { return !os.AbsolutePath("x").empty(); }},
      {OsOp::MakeDir, [&] { return os.MakeDir(user + "/existing"); }},
      {OsOp::RemoveFile, [&] { return os.RemoveFile(user + "/file"); }},
      {OsOp::ListDir, [&] { return os.ListDir(user, entries) && !entries.empty(); }},
      {OsOp::NewGuid, [&] { return os.NewGuid(bytes); }},
      {OsOp::FirstAdapterAddress, [&] { return os.FirstAdapterAddress(bytes); }},
  };
  for (const Case& c : cases) {
    os.SetFailing(c.op, true);
    EXPECT_FALSE(c.succeeds()) << "op " << int(c.op) << " while failing";
    os.SetFailing(c.op, false);
    EXPECT_TRUE(c.succeeds()) << "op " << int(c.op) << " after failing";
  }
}

TEST(HeadlessOsTest, ResetClearsInjections) {
  HeadlessOs& os = TestOs();
  os.SetFailing(OsOp::MakeDir, true);
  os.SetAdapterAddress({1, 2, 3, 4, 5, 6});
  os.SetCtimeText("fixed");
  os.AdvanceMs(500);
  std::array<uint8_t, 16> queued{};
  os.QueueGuid(queued);
  os.Reset();
  uint8_t bytes[16];
  EXPECT_TRUE(os.MakeDir(os.Root() + "/made"));
  EXPECT_FALSE(os.FirstAdapterAddress(bytes));
  EXPECT_NE(os.CtimeText(), "fixed");
  EXPECT_EQ(os.MonotonicMs(), 0);
  ASSERT_TRUE(os.NewGuid(bytes));
  EXPECT_FALSE(std::all_of(bytes, bytes + 16, [](uint8_t b) { return b == 0; }));
}

}  // namespace
