#include "core/app/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/app/engine_services.h"
#include "core/app/event.h"
#include "core/app/platform_record.h"
#include "core/app/settings.h"
#include "core/asset/asset_manager.h"
#include "core/base/app_time.h"
#include "core/base/log.h"
#include "core/base/task.h"
#include "core/base/task_list.h"
#include "core/io/file_names.h"
#include "core/io/string_table.h"
#include "tests/core/io/spreadsheet_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/str_print.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::LogCapture;
using test_support::MakeSpreadsheet;
using test_support::ScopedWorkingFolder;
using test_support::TempFolder;
using Calls = std::vector<std::string>;

// A platform record that answers from fields and writes down what it is asked to do.
class RecordingRecord : public TPlatformRecord {
 public:
  explicit RecordingRecord(Calls& calls) : calls_(calls) {}
  ~RecordingRecord() override {
    calls_.push_back("~record(settings " + std::string(TPlatform::GetConfig("gamename", "").length() ? "kept" : "gone") +
                     ")");
  }

  uint32_t time = 1000;
  str user, common, desktop;
  str version = "1.2.3.4";
  str product;
  str internalName = "zint-build";

  uint32_t Timer() override { return time; }
  str UserFolder() override { return user; }
  str CommonFolder() override { return common; }
  str DesktopFolder() override { return desktop; }
  str FileVersion() override { return version; }
  str ProductName() override { return product; }
  str InternalName() override { return internalName; }
  void OnSetting(const str& key, const str& value) override {
    if (key == "vsync" || key == "viewportscale") calls_.push_back(std::string("OnSetting(") + key.c_str() + "=" + value.c_str() + ")");
  }
  void SetDisplay(int width, int height, bool fullScreen) override {
    calls_.push_back("SetDisplay(" + std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? ",full)" : ")"));
  }
 private:
  Calls& calls_;
};

// The engine around the application object, as far as the object forwards to it.
class RecordingEngine : public TEngineServices {
 public:
  explicit RecordingEngine(Calls& calls) : calls_(calls) {}
  bool presentDone = true;
  bool soundStarts = true;

  bool StartSoundManager() override {
    calls_.push_back("engine StartSoundManager");
    return soundStarts;
  }
  void SetDisplay(int width, int height, bool fullScreen) override {
    calls_.push_back("engine SetDisplay(" + std::to_string(width) + "x" + std::to_string(height) +
                     (fullScreen ? ",full)" : ")"));
  }
  void ShowPointer(bool show) override { calls_.push_back(std::string("engine ShowPointer(") + (show ? "1)" : "0)")); }
  bool IsPresentDone() override { return presentDone; }
  void OnOutOfVideoMemory() override { calls_.push_back("engine OnOutOfVideoMemory"); }

 private:
  Calls& calls_;
};

class NotingTask : public TTask {
 public:
  NotingTask(Calls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
  ~NotingTask() override { calls_.push_back("~" + name_); }
  bool Run() override { return true; }

 private:
  Calls& calls_;
  std::string name_;
};

class PlatformTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    FileNameMap().Clear();
    ExclusionSet().Clear();
    work_.WriteFile("assets/readme.txt", "assets folder");
  }
  void TearDown() override {
    platform_.reset();
    ClearSettings();
    FileNameMap().Clear();
    ExclusionSet().Clear();
    SetUserFolder("");
    SetCommonFolder("");
    SetDesktopFolder("");
  }

  // A record over the test's folders; the test may change its answers before Start.
  RecordingRecord& Record() {
    if (!record_) {
      record_ = std::make_unique<RecordingRecord>(calls_);
      record_->user = user_.Path().c_str();
      record_->common = common_.Path().c_str();
    }
    return *record_;
  }
  TPlatform& Start() {
    Record();
    recordView_ = record_.get();
    platform_ = std::make_unique<TPlatform>(std::move(record_));
    return *platform_;
  }
  void Stop() { platform_.reset(); }
  void WriteSettingsFile(const std::string& text) { work_.WriteFile("assets/settings.xml", text); }
  Calls CallsMatching(const std::string& prefix) const {
    Calls matching;
    for (const std::string& call : calls_)
      if (call.rfind(prefix, 0) == 0) matching.push_back(call);
    return matching;
  }

  TempFolder work_;
  ScopedWorkingFolder inWork_{work_.Path()};
  TempFolder user_;
  TempFolder common_;
  Calls calls_;
  RecordingEngine engine_{calls_};
  std::unique_ptr<RecordingRecord> record_;
  RecordingRecord* recordView_ = nullptr;
  std::unique_ptr<TPlatform> platform_;
};

TEST_F(PlatformTest, SettingsFileIsReadAfterTheDefaultsAndTheGamesEntry) {
  TPlatform::SetConfig("memorymax", "5");  // before construction: the default replaces it
  TPlatform::SetConfig("gamename", "Brellum Zint");
  TPlatform::SetConfig("utf8mode", "1");
  WriteSettingsFile(
      "<settings>\n"
      "  <publisher>Acme</publisher>\n"
      "  <textspriterender>first</textspriterender>\n"
      "  <textspriterender>second</textspriterender>\n"
      "  <utf8mode>0</utf8mode>\n"
      "  <vsync>1</vsync>\n"
      "</settings>\n");
  LogCapture log;
  TPlatform& platform = Start();

  EXPECT_EQ(TPlatform::GetConfig("memorymax", ""), "100000000");
  EXPECT_EQ(GetLogMemoryMax(), 100000000);
  EXPECT_EQ(TPlatform::GetConfig("texturememorymax", ""), "100000000");
  EXPECT_EQ(TPlatform::GetConfig("publisher", ""), "Acme");
  EXPECT_EQ(TPlatform::GetConfig("textspriterender", ""), "second");
  EXPECT_EQ(TPlatform::GetConfig("utf8modeinit", ""), "1");  // as the window saw it
  EXPECT_EQ(TPlatform::GetConfig("utf8mode", ""), "0");
  EXPECT_EQ(CallsMatching("OnSetting"), (Calls{"OnSetting(vsync=1)"}));
  EXPECT_EQ(TPlatform::GetConfig("computerid", "").length(), 16);
  EXPECT_EQ(TPlatform::GetConfig("buildtag", ""), "zint-build");
  EXPECT_EQ(TPlatform::GetConfig("gamename", ""), "Brellum Zint");
  EXPECT_EQ(TPlatform::GetConfig("version", ""), "1.2.3.4");
  EXPECT_EQ(platform.GetVersionString(), "1.2.3.4");
  EXPECT_TRUE(log.Contains("Brellum Zint, version 1.2.3.4."));
}

TEST_F(PlatformTest, SettingsFileValuesReachTheLogWithTheirOwnValue) {
  WriteSettingsFile("<settings><memorymax>123456</memorymax></settings>");
  Start();
  EXPECT_EQ(GetLogMemoryMax(), 123456);
}

TEST_F(PlatformTest, MissingOrMalformedSettingsFileLeavesTheDefaults) {
  struct Case {
    const char* what;
    const char* text;  // null: no file
  } const cases[] = {
      {"no file", nullptr},
      {"empty file", ""},
      {"not XML", "\x01\x02garbage\xff\xfe"},
      {"no settings element", "<options><publisher>Acme</publisher></options>"},
      {"stray close tags", "</settings></publisher>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text) WriteSettingsFile(c.text);
    Start();
    EXPECT_EQ(TPlatform::GetConfig("publisher", "unset"), "unset");
    EXPECT_EQ(TPlatform::GetConfig("memorymax", ""), "100000000");
    EXPECT_EQ(TPlatform::GetConfig("gamename", ""), "Fernhollow Application");
    Stop();
  }
}

TEST_F(PlatformTest, GameNameFallsBackToTheProductNameThenTheEnginesName) {
  struct Case {
    const char* entryName;
    const char* productName;
    const char* expected;
  } const cases[] = {
      {"Brellum Zint", "Product", "Brellum Zint"},
      {"", "Product", "Product"},
      {"", "", "Fernhollow Application"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ClearSettings();
    TPlatform::SetConfig("gamename", c.entryName);
    Record().product = c.productName;
    EXPECT_EQ(Start().GetGameName(), c.expected);
    EXPECT_EQ(TPlatform::GetConfig("gamename", ""), c.expected);
    Stop();
  }
}

TEST_F(PlatformTest, StringTablesLoadTheMainFileThenUserThenCommonFiles) {
  work_.WriteFile("assets/strings.xml", MakeSpreadsheet({{"windowtitle", "Main"}, {"a", "main a"}, {"b", "main b"}}));
  user_.WriteFile("strings_user.xml", MakeSpreadsheet({{"a", "user a"}, {"b", "user b"}}));
  user_.WriteFile("other.xml", MakeSpreadsheet({{"windowtitle", "not a string file"}}));
  user_.WriteFile("sub/strings.xml", MakeSpreadsheet({{"windowtitle", "in a sub-folder"}}));
  common_.WriteFile("strings_common.xml", MakeSpreadsheet({{"b", "common b"}}));
  TPlatform& platform = Start();
  TStringTable& table = *platform.GetStringTable();
  EXPECT_EQ(table.GetString("windowtitle"), "Main");
  EXPECT_EQ(table.GetString("a"), "user a");
  EXPECT_EQ(table.GetString("b"), "common b");
  EXPECT_TRUE(platform.HasMainStrings());
}

TEST_F(PlatformTest, WithoutTheMainStringFileLabelLookupStaysOff) {
  EXPECT_FALSE(Start().HasMainStrings());
}

TEST_F(PlatformTest, FoldersComeFromTheRecordAndFirstPeekChoosesTheExclusionList) {
  work_.WriteFile("assets/secret.png", "png");
  work_.WriteFile("firstpeek.txt", "secret.png");
  Start();
  EXPECT_EQ(UserFolder(), user_.Path().c_str());
  EXPECT_EQ(CommonFolder(), common_.Path().c_str());
  EXPECT_TRUE(FileExists("secret.png"));
  Stop();

  WriteSettingsFile("<settings><firstpeek>1</firstpeek></settings>");
  Start();
  EXPECT_FALSE(FileExists("secret.png"));
}

TEST_F(PlatformTest, ShutdownTearsDownItsOwnPartsInTheirFixedOrder) {
  TPlatform& platform = Start();
  platform.AddScriptTask(new NotingTask(calls_, "task"));
  platform.AddMouseTextureListener(new NotingTask(calls_, "listener"));
  EXPECT_EQ(TPlatform::GetInstance(), &platform);
  EXPECT_EQ(GetAssetManager(), platform.GetAssetManager());
  calls_.clear();
  Stop();

  // The engine's parts belong to the engine; what is left here goes tasks first, the record
  // while the settings still hold, the listeners last.
  EXPECT_EQ(calls_, (Calls{"~task", "~record(settings kept)", "~listener"}));
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
  EXPECT_EQ(GetAssetManager(), nullptr);
  EXPECT_EQ(TPlatform::GetConfig("gamename", "cleared"), "cleared");
  EXPECT_EQ(FileNameMap().Size(), 0u);
}

TEST_F(PlatformTest, ClearingTheInstanceEarlyKeepsTheObjectUsable) {
  TPlatform& platform = Start();
  Record().time = 1234;
  TPlatform::ClearInstance(&platform);
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
  // Settings no longer reach the record, the clock is the system's, the tables stay.
  TPlatform::SetConfig("vsync", "1");
  EXPECT_TRUE(CallsMatching("OnSetting").empty());
  EXPECT_NE(platform.GetStringTable(), nullptr);
  EXPECT_EQ(GetAssetManager(), platform.GetAssetManager());
}

TEST_F(PlatformTest, SettingsReachTheRecordOnlyWhileTheObjectExists) {
  TPlatform::SetConfig("vsync", "1");
  Start();
  TPlatform::SetConfig("vsync", "0");
  TPlatform::SetConfig("viewportscale", "1.5");
  TPlatform::SetConfig("memorymax", "777");
  EXPECT_EQ(GetLogMemoryMax(), 777);
  Stop();
  TPlatform::SetConfig("vsync", "1");
  EXPECT_EQ(CallsMatching("OnSetting"), (Calls{"OnSetting(vsync=0)", "OnSetting(viewportscale=1.5)"}));
}

TEST_F(PlatformTest, DisplayWorkGoesToTheAttachedEngineAndOnlyToTheRecordWithoutOne) {
  TPlatform& platform = Start();
  platform.SetDisplay(800, 600, true);
  EXPECT_FALSE(platform.IsPresentDone());  // no engine: nothing has been presented
  platform.OnOutOfVideoMemory();           // no engine: nowhere to go
  EXPECT_FALSE(platform.StartSoundManager());

  platform.AttachEngine(&engine_);
  platform.SetDisplay(1024, 768, false);
  engine_.presentDone = false;
  EXPECT_FALSE(platform.IsPresentDone());
  engine_.presentDone = true;
  EXPECT_TRUE(platform.IsPresentDone());
  platform.OnOutOfVideoMemory();
  EXPECT_TRUE(platform.StartSoundManager());
  platform.AttachEngine(nullptr);

  EXPECT_EQ(CallsMatching("SetDisplay"), (Calls{"SetDisplay(800x600,full)"}));
  EXPECT_EQ(CallsMatching("engine"), (Calls{"engine SetDisplay(1024x768)", "engine OnOutOfVideoMemory",
                                            "engine StartSoundManager"}));
}

TEST_F(PlatformTest, ShowMousePassesOnlyChanges) {
  TPlatform& platform = Start();
  platform.AttachEngine(&engine_);
  platform.ShowMouse(true);  // the pointer starts visible
  platform.ShowMouse(false);
  platform.ShowMouse(false);
  platform.ShowMouse(true);
  platform.AttachEngine(nullptr);
  EXPECT_EQ(CallsMatching("engine"), (Calls{"engine ShowPointer(0)", "engine ShowPointer(1)"}));
}

TEST_F(PlatformTest, TimerIsTheRecordsClockAndDrivesApplicationTime) {
  Record().time = 0xFFFFFF00u;
  Start();
  EXPECT_EQ(TPlatform::Timer(), 0xFFFFFF00u);
  EXPECT_EQ(AppTimeMs(), -256);
  recordView_->time = 0x40;  // across the wrap
  EXPECT_EQ(TimeDiff(AppTimeMs(), -256), 0x140);
  Stop();
  test_support::TestOs().SetTimeMs(5);
  EXPECT_EQ(TPlatform::Timer(), 5u);
  EXPECT_EQ(AppTimeMs(), 5);
}

TEST_F(PlatformTest, RandomGeneratorIsSeededFromTheCGenerator) {
  std::srand(7);
  uint32_t key[4];
  for (uint32_t& word : key) {
    const uint32_t r1 = std::rand(), r2 = std::rand(), r3 = std::rand();
    word = r2 * (r1 * 8u) + (r3 >> 3);
  }
  TRandom expected;
  expected.SeedArray(key, 4);

  std::srand(7);
  TPlatform& platform = Start();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(platform.Rand(), expected.NextUInt32());
}

TEST_F(PlatformTest, TasksAreOwnedByThePlatformListUntilHandedBack) {
  TPlatform& platform = Start();
  auto* kept = new NotingTask(calls_, "kept");
  platform.AddScriptTask(kept);
  platform.AddScriptTask(new NotingTask(calls_, "owned"));
  EXPECT_EQ(platform.GetTaskList()->Size(), 2u);
  EXPECT_TRUE(platform.RemoveTask(kept));
  EXPECT_FALSE(platform.RemoveTask(kept));
  EXPECT_EQ(platform.GetTaskList()->Size(), 1u);
  delete kept;
  calls_.clear();
  Stop();
  EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "~owned"), 1);
}

TEST_F(PlatformTest, WithoutASystemHalfEventsAreIdle) {
  std::unique_ptr<TPlatform> bare = std::make_unique<TPlatform>(nullptr);
  TEvent event;
  event.type = kEventQuit;
  bare->GetEvent(event);
  EXPECT_EQ(event.type, kEventIdle);
  EXPECT_EQ(bare->GetSoundManager(), nullptr);
  EXPECT_FALSE(bare->StartSoundManager());
  EXPECT_EQ(bare->GetWindowManager(), nullptr);
}

TEST(NewGuidWrapTest, FillsTheRecordWithAFreshGuid) {
  TGuid first, second;
  NewGuidWrap(first);
  NewGuidWrap(second);
  EXPECT_NE(std::vector<uint32_t>(first.data, first.data + 4), std::vector<uint32_t>(second.data, second.data + 4));
}

}  // namespace
