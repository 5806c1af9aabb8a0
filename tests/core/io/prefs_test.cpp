#include "core/io/prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/io/crypt.h"
#include "core/io/file_names.h"
#include "core/io/file_settings.h"
#include "core/io/whole_file.h"
#include "tests/support/file_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/str_print.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::LogCapture;
using test_support::ReadWholeFile;
using test_support::TempFolder;

constexpr const char* kPrefsKey = "AbCdEfGhIjKl";

std::string HexDigits(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {kDigits[c >> 4], kDigits[c & 15]};
  return out;
}

std::string LittleU16(unsigned value) { return std::string{char(value & 0xFF), char(value >> 8 & 0xFF)}; }
std::string LittleU32(unsigned value) { return LittleU16(value & 0xFFFF) + LittleU16(value >> 16); }

// Builds chunk files by hand, enciphered the way the store expects.
class ChunkWriter {
 public:
  explicit ChunkWriter(const char* key) : key_(key) {}
  ChunkWriter& Sealed(const char* tag, const std::string& plain) {
    TCrypt crypt(key_.c_str());
    const int size = crypt.Encrypt(plain.data(), int(plain.size()), nullptr, 0, false);
    std::string sealed(size, '\0');
    crypt.Encrypt(plain.data(), int(plain.size()), sealed.data(), size, false);
    return Raw(tag, LittleU32(size) + sealed);
  }
  ChunkWriter& InstallKey(const std::string& key) { return Sealed("IKEY", key + '\0'); }
  ChunkWriter& User(unsigned index) { return Raw("USER", LittleU32(2) + LittleU16(index)); }
  ChunkWriter& Value(const std::string& name, const std::string& value) {
    return Sealed("KVPR", LittleU16(unsigned(name.size()) + 1) + name + '\0' + value + '\0');
  }
  ChunkWriter& Raw(const char* tag, const std::string& rest) {
    bytes_ += std::string(tag, 4) + rest;
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string key_;
  std::string bytes_;
};

class PrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    FileNameMap().Clear();
    SetUserFolder(user_.Path().c_str());
    settings_["encryptionkey"] = kPrefsKey;
    settings_["installkey"] = "C:/Games/Zint/";
    previous_ = SetFileSettingLookup([this](const char* key, str& value) {
      auto found = settings_.find(key);
      if (found == settings_.end()) return false;
      value = found->second.c_str();
      return true;
    });
  }
  void TearDown() override {
    SetFileSettingLookup(previous_);
    SetUserFolder("");
    FileNameMap().Clear();
  }

  std::string PrefsPath() const { return user_.Join("prefs.dat"); }
  // The damaged files kept aside, by name.
  std::map<std::string, std::string> DamagedCopies() const {
    std::map<std::string, std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(user_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("prefs.dat.bad", 0) == 0) copies[name] = ReadWholeFile(entry.path().string()).value_or("");
    }
    return copies;
  }
  void RemoveDamagedCopies() const {
    for (const auto& entry : std::filesystem::directory_iterator(user_.Path()))
      if (entry.path().filename().string().rfind("prefs.dat.bad", 0) == 0) std::filesystem::remove(entry.path());
  }
  std::string FileBytes() const { return ReadWholeFile(PrefsPath()).value_or("<missing>"); }
  void WritePrefs(const std::string& bytes) const { user_.WriteFile("prefs.dat", bytes); }
  void WriteInstallText(const std::string& text) {
    FileNameMap().Set("install.txt", assets_.WriteFile("install.txt", text).c_str());
  }

  TempFolder user_;
  TempFolder assets_;
  std::map<std::string, std::string> settings_;
  TFileSettingLookup previous_;
};

TEST_F(PrefsTest, NewInstallWritesFiveChunksByteForByte) {
  TPrefs prefs;
  EXPECT_EQ(prefs.GetUserCount(), 0);
  prefs.SetString("name", "Ann", 0, true);
  EXPECT_EQ(prefs.GetUserCount(), 1);
  // Writer's IKEY, the section's IKEY, USER 0, USER 1, one KVPR ("name" = "Ann": 10 plain
  // bytes, stored as 16). Enciphered independently of the engine's cipher code.
  EXPECT_EQ(HexDigits(FileBytes()),
            "494b455910000000e415efc997ac307a4e1b14f87d6ff7b3494b455910000000"
            "e415efc997ac307a4e1b14f87d6ff7b355534552020000000000555345520200"
            "000001004b5650521000000029cc9600c3262db8623d80c9cd46beea");
}

TEST_F(PrefsTest, ValueChunkIsPaddedToTheNextBlock) {
  TPrefs prefs;
  prefs.SetString("a", "b", -1, true);
  // IKEY, IKEY, USER 0, then KVPR: 2 + 2 + 2 plain bytes stored as 8.
  const std::string bytes = FileBytes();
  const size_t kvpr = bytes.find("KVPR");
  ASSERT_NE(kvpr, std::string::npos);
  EXPECT_EQ(HexDigits(bytes.substr(kvpr + 4, 4)), "08000000");
  EXPECT_EQ(bytes.size(), kvpr + 16);
}

TEST_F(PrefsTest, ValuesBeforeTheFirstUserChunkGoToTheSharedRecord) {
  ChunkWriter file(kPrefsKey);
  file.InstallKey("c:/games/zint/").Value("volume", "80").User(1).Value("name", "Ann");
  WritePrefs(file.Bytes());
  TPrefs prefs;
  EXPECT_EQ(prefs.GetString("volume", "", -1), "80");
  EXPECT_EQ(prefs.GetString("name", "", 0), "Ann");
}

TEST_F(PrefsTest, EmptyFileIsANewInstall) {
  WritePrefs("");
  LogCapture log;
  TPrefs prefs;
  EXPECT_EQ(prefs.GetUserCount(), 0);
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(PrefsTest, ValuesSurviveASaveAndALoad) {
  {
    TPrefs prefs;
    prefs.SetString("fullscreen", "1", -1, false);
    prefs.SetInt("level", 7, 0, false);
    prefs.SetString("name", "Bo", 2, false);
    const char raw[] = {'a', 0, 'b'};
    prefs.SetData("blob", raw, 3, 1, true);
  }
  TPrefs prefs;
  EXPECT_EQ(prefs.GetUserCount(), 3);
  EXPECT_EQ(prefs.GetString("fullscreen", "x", -1), "1");
  EXPECT_EQ(prefs.GetInt("level", -5, 0), 7);
  EXPECT_EQ(prefs.GetString("name", "", 2), "Bo");
  EXPECT_EQ(prefs.GetString("name", "none", 1), "none");  // player 1 holds only the blob
  EXPECT_EQ(prefs.GetString("blob", "", 1), "a");         // read up to the NUL
  EXPECT_EQ(prefs.GetInt("missing", -5, 0), -5);
}

TEST_F(PrefsTest, ValueLookupsOutsideTheSectionGiveTheDefault) {
  TPrefs prefs;
  prefs.SetString("name", "Cy", 1, false);  // three records: shared, player 0, player 1
  EXPECT_EQ(prefs.GetString("name", "dflt", 5), "dflt");
  EXPECT_EQ(prefs.GetString("name", "dflt", -2), "dflt");
  EXPECT_EQ(prefs.GetString("name", "dflt", 1), "Cy");
}

// A number is read as atoi reads it, but one past int's range never wraps round to a small
// or negative number that a caller would take at its word; the value's presence is asked
// apart from what it reads as.
TEST_F(PrefsTest, NumbersPastIntsRangeReadAsItsNearerEnd) {
  const struct {
    std::string stored;
    int read;
  } cases[] = {
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"4294967297", INT_MAX},  // wrapped, this would read as 1
      {"-2147483649", INT_MIN},
      {std::string(1 << 20, '7'), INT_MAX},
      {"12 apples", 12},
      {"nan", 0},
      {"", 0},
  };
  ChunkWriter file(kPrefsKey);
  file.InstallKey("c:/games/zint/").User(1);
  for (size_t i = 0; i < std::size(cases); ++i) file.Value("n" + std::to_string(i), cases[i].stored);
  WritePrefs(file.Bytes());
  TPrefs prefs;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const str name(("n" + std::to_string(i)).c_str());
    EXPECT_EQ(prefs.GetInt(name, -5, 0), cases[i].read) << cases[i].stored.substr(0, 20);
    EXPECT_TRUE(prefs.HasValue(name, 0));
  }
  EXPECT_FALSE(prefs.HasValue("n0", -1));
  EXPECT_FALSE(prefs.HasValue("missing", 0));
  EXPECT_EQ(prefs.GetInt("missing", -5, 0), -5);
}

TEST_F(PrefsTest, UsersOutsideWhatAFileCanHoldAreRefused) {
  LogCapture log;
  TPrefs prefs;
  prefs.SetString("name", "x", -2, false);
  prefs.SetString("name", "x", TPrefs::kMaxUserRecord, false);  // record 1024
  EXPECT_EQ(prefs.GetUserCount(), 0);
  prefs.SetString("name", "x", TPrefs::kMaxUserRecord - 1, false);  // record 1023, the last
  EXPECT_EQ(prefs.GetUserCount(), TPrefs::kMaxUserRecord);
  EXPECT_EQ(log.Messages().size(), 2u);
}

// A value whose chunk the reader would refuse must not reach the file: everything after
// it would be lost at the next load.
TEST_F(PrefsTest, ValuesTooLargeForOneChunkAreRefused) {
  constexpr int kLargestPlain = 0x400000 - 1;  // stored as exactly 4 MiB
  struct Case {
    const char* what;
    int nameLength;
    int valueSize;
    bool kept;
  } const cases[] = {
      {"largest value", 1, kLargestPlain - 2 - 2, true},
      {"one byte more", 1, kLargestPlain - 2 - 2 + 1, false},
      {"longest name", 0xFFFF - 1, 1, true},
      {"name one longer", 0xFFFF, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WritePrefs("");
    const std::string name(c.nameLength, 'n');
    const std::vector<char> value(c.valueSize, 'v');
    {
      LogCapture log;
      TPrefs prefs;
      prefs.SetString("before", "1", 0, false);
      prefs.SetData(name.c_str(), value.data(), c.valueSize, 0, false);
      prefs.SetString("zzz after", "2", 0, true);  // written after the large value
      EXPECT_EQ(log.Messages().size(), c.kept ? 0u : 1u);
    }
    LogCapture log;
    TPrefs reread;
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(reread.GetString(name.c_str(), "none", 0).length(), c.kept ? c.valueSize : 4);
    EXPECT_EQ(reread.GetString("zzz after", "", 0), "2");
  }
}

TEST_F(PrefsTest, DeleteUserMovesLaterPlayersDownAndNeverTouchesTheSharedRecord) {
  struct Case {
    int deleted;
    int expectedCount;
    const char* expectedPlayer0;
  } const cases[] = {
      {0, 1, "second"},
      {1, 1, "first"},
      {-1, 2, "first"},
      {2, 2, "first"},
      {-7, 2, "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    TPrefs prefs(false);
    prefs.SetString("volume", "shared", -1, false);
    prefs.SetString("name", "first", 0, false);
    prefs.SetString("name", "second", 1, false);
    prefs.DeleteUser(c.deleted);
    EXPECT_EQ(prefs.GetUserCount(), c.expectedCount);
    EXPECT_EQ(prefs.GetString("name", "", 0), c.expectedPlayer0);
    EXPECT_EQ(prefs.GetString("volume", "", -1), "shared");
  }
}

TEST_F(PrefsTest, SectionsOfOtherInstallsAreKeptAndWrittenInKeyOrder) {
  ChunkWriter file(kPrefsKey);
  file.InstallKey("other")
      .InstallKey("zzz").User(0).Value("a", "from zzz")
      .InstallKey("c:/games/zint/").User(1).Value("name", "Ann")
      .InstallKey("aaa").Value("b", "from aaa");  // the record index carries over
  WritePrefs(file.Bytes());
  {
    TPrefs prefs;
    EXPECT_EQ(prefs.GetString("name", "", 0), "Ann");
    prefs.SetString("name", "Ann", 0, true);
  }
  ChunkWriter expected(kPrefsKey);
  expected.InstallKey("c:/games/zint/")
      .InstallKey("aaa").User(0).User(1).Value("b", "from aaa")
      .InstallKey("c:/games/zint/").User(0).User(1).Value("name", "Ann")
      .InstallKey("other")  // the file's first key opens a section, empty as it is
      .InstallKey("zzz").User(0).Value("a", "from zzz");
  EXPECT_EQ(HexDigits(FileBytes()), HexDigits(expected.Bytes()));
}

TEST_F(PrefsTest, InstallTextNamesTheSection) {
  WriteInstallText("ABC");
  {
    TPrefs prefs;
    EXPECT_EQ(prefs.GetInstallKey(), "abc");
    prefs.SetString("name", "Dee", 0, true);
  }
  settings_["installkey"] = "somewhere else";
  TPrefs prefs;
  EXPECT_EQ(prefs.GetString("name", "", 0), "Dee");
}

TEST_F(PrefsTest, EmptyInstallTextTakesTheFilesFirstInstallKey) {
  ChunkWriter file(kPrefsKey);
  file.InstallKey("FROM-FILE").InstallKey("from-file").User(1).Value("name", "Eve");
  WritePrefs(file.Bytes());
  WriteInstallText("");
  TPrefs prefs;
  EXPECT_EQ(prefs.GetInstallKey(), "from-file");
  EXPECT_EQ(prefs.GetString("name", "", 0), "Eve");
}

// Damaged files: what was read before the damage stays, one line goes to the log, the
// next save writes a whole file and keeps the old one aside.
TEST_F(PrefsTest, DamagedFilesKeepWhatWasReadable) {
  auto goodPart = [] {
    ChunkWriter file(kPrefsKey);
    file.InstallKey("c:/games/zint/").InstallKey("c:/games/zint/").User(1).Value("name", "Fay");
    return file;
  };
  std::string tampered = goodPart().Value("level", "9").Bytes();
  tampered[tampered.size() - 3] ^= 0x40;
  std::string truncated = goodPart().Value("level", "9").Bytes();
  truncated.resize(truncated.size() - 3);

  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"truncated payload", truncated},
      {"truncated header", goodPart().Bytes() + "KVP"},
      {"length 0", goodPart().Raw("KVPR", LittleU32(0)).Bytes()},
      {"length above 4 MiB", goodPart().Raw("KVPR", LittleU32(0x400001) + std::string(0x400001, 'x')).Bytes()},
      {"user 1025", goodPart().User(1025).Value("level", "9").Bytes()},
      {"one-byte user chunk", goodPart().Raw("USER", LittleU32(1) + "\x01").Bytes()},
      {"tampered payload", tampered},
      {"unknown chunk", goodPart().Sealed("ZZZZ", "what").Bytes()},
      {"name longer than the value", goodPart().Sealed("KVPR", LittleU16(40) + "ab").Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveDamagedCopies();  // each case is a first damage
    WritePrefs(c.bytes);
    {
      LogCapture log;
      TPrefs prefs;
      EXPECT_EQ(prefs.GetString("name", "", 0), "Fay");
      EXPECT_EQ(prefs.GetString("level", "none", 0), "none");
      EXPECT_EQ(log.Messages().size(), 1u);
      EXPECT_TRUE(prefs.Save());
    }
    EXPECT_EQ(ReadWholeFile(user_.Join("prefs.dat.bad")).value_or(""), c.bytes);
    LogCapture log;
    TPrefs reread;
    EXPECT_EQ(reread.GetString("name", "", 0), "Fay");
    EXPECT_TRUE(log.Messages().empty());
  }
}

// A damaged file that cannot be kept aside is not replaced either: the save fails, and the
// next one that can keep it aside goes through.
TEST_F(PrefsTest, ADamagedFileThatCannotBeKeptAsideIsNotReplaced) {
  ChunkWriter file(kPrefsKey);
  file.InstallKey("c:/games/zint/").InstallKey("c:/games/zint/").User(1).Value("name", "Fay");
  const std::string damaged = file.Bytes() + "KVP";
  WritePrefs(damaged);
  // Someone's folders under every name a damaged file could go to.
  std::vector<std::string> blockers;
  for (int slot = 1; slot <= TPrefs::kMaxDamagedCopies; ++slot) {
    blockers.push_back(user_.Join(slot == 1 ? "prefs.dat.bad" : "prefs.dat.bad" + std::to_string(slot)));
    ASSERT_TRUE(std::filesystem::create_directory(blockers.back()));
  }
  LogCapture log;
  TPrefs prefs;
  prefs.SetString("level", "3", 0, false);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("could not keep the damaged"));
  EXPECT_EQ(FileBytes(), damaged);

  std::filesystem::remove(blockers.front());
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(ReadWholeFile(user_.Join("prefs.dat.bad")).value_or(""), damaged);
  EXPECT_EQ(prefs.TakeSetAsidePath(), str(user_.Join("prefs.dat.bad").c_str()));
  EXPECT_EQ(prefs.TakeSetAsidePath(), str()) << "told once";
  TPrefs reread;
  EXPECT_EQ(reread.GetString("level", "", 0), "3");
}

// Every damaged file is kept, the first one too: a second damage goes beside it. Each is moved
// aside, not copied, so a start after it finds the whole file the save wrote and keeps nothing
// more. Past the bound the newest replaces the last one and the older ones stay.
TEST_F(PrefsTest, EveryDamagedFileIsKeptBesideTheFirst) {
  auto damaged = [](int n) {
    ChunkWriter file(kPrefsKey);
    file.InstallKey("c:/games/zint/").InstallKey("c:/games/zint/").User(1).Value("name", "Fay" + std::to_string(n));
    return file.Bytes() + "KVP";
  };
  auto startOn = [&](const std::string& bytes) {
    WritePrefs(bytes);
    TPrefs prefs;
    EXPECT_TRUE(prefs.Save());
  };
  startOn(damaged(1));
  startOn(damaged(2));
  EXPECT_EQ(DamagedCopies(), (std::map<std::string, std::string>{{"prefs.dat.bad", damaged(1)},
                                                                 {"prefs.dat.bad2", damaged(2)}}));
  {
    LogCapture log;
    TPrefs prefs;
    EXPECT_EQ(prefs.GetString("name", "", 0), "Fay2");
    EXPECT_TRUE(prefs.Save());
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
  }
  EXPECT_EQ(DamagedCopies().size(), 2u);

  for (int n = 3; n <= TPrefs::kMaxDamagedCopies + 2; ++n) startOn(damaged(n));
  const std::map<std::string, std::string> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), static_cast<size_t>(TPrefs::kMaxDamagedCopies));
  EXPECT_EQ(copies.at("prefs.dat.bad"), damaged(1));
  EXPECT_EQ(copies.at("prefs.dat.bad" + std::to_string(TPrefs::kMaxDamagedCopies - 1)),
            damaged(TPrefs::kMaxDamagedCopies - 1));
  EXPECT_EQ(copies.at("prefs.dat.bad" + std::to_string(TPrefs::kMaxDamagedCopies)),
            damaged(TPrefs::kMaxDamagedCopies + 2));
}

// A name beside the file that holds something other than a copy the store can read (a
// folder, a file its owner cannot read) is no free place for a copy: it is left as it is and
// the damaged file goes to the next name, so the store still saves.
TEST_F(PrefsTest, ADamagedCopyGoesPastANameThatHoldsSomethingElse) {
  namespace fs = std::filesystem;
  ChunkWriter file(kPrefsKey);
  file.InstallKey("c:/games/zint/").InstallKey("c:/games/zint/").User(1).Value("name", "Fay");
  const std::string damaged = file.Bytes() + "KVP";
  struct Case {
    const char* what;
    std::function<void()> make;
    bool needsNonRoot;
  } const cases[] = {
      {"a folder", [&] { fs::create_directories(user_.Join("prefs.dat.bad") + "/inside"); }, false},
      {"a file its owner cannot read",
       [&] {
         std::ofstream(user_.Join("prefs.dat.bad")) << "someone's copy";
         fs::permissions(user_.Join("prefs.dat.bad"), fs::perms::none);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsNonRoot && geteuid() == 0) continue;
    fs::remove_all(user_.Join("prefs.dat.bad"));
    fs::remove_all(user_.Join("prefs.dat.bad2"));
    c.make();
    WritePrefs(damaged);
    TPrefs prefs;
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsSaveFailing());
    EXPECT_EQ(ReadWholeFile(user_.Join("prefs.dat.bad2")).value_or(""), damaged);
    EXPECT_TRUE(fs::exists(user_.Join("prefs.dat.bad"))) << "left as it was";
    EXPECT_EQ(TPrefs().GetString("name", "", 0), str("Fay"));
    fs::permissions(user_.Join("prefs.dat.bad"), fs::perms::owner_all, fs::perm_options::add);
  }
}

// A damaged file found while the disk is full can be neither kept aside nor replaced: it
// stays as it was and the save says it failed; once there is room the copy and the file are
// both written, the copy holding the damaged bytes.
TEST_F(PrefsTest, ADamagedFileOnAFullDiskStaysUntilItsCopyCanBeWritten) {
  ChunkWriter file(kPrefsKey);
  file.InstallKey("c:/games/zint/").InstallKey("c:/games/zint/").User(1).Value("name", "Fay");
  const std::string damaged = file.Bytes() + "KVP";
  WritePrefs(damaged);
  TPrefs prefs;
  {
    ScopedWholeFileWriteFault diskFull(8);
    prefs.SetString("name", "Gus", 1, true);
    EXPECT_TRUE(prefs.IsSaveFailing());
    EXPECT_EQ(ReadWholeFile(PrefsPath()).value_or(""), damaged);
    EXPECT_TRUE(DamagedCopies().empty());
  }
  EXPECT_TRUE(prefs.Save());
  EXPECT_FALSE(prefs.IsSaveFailing());
  EXPECT_EQ(DamagedCopies(), (std::map<std::string, std::string>{{"prefs.dat.bad", damaged}}));
  EXPECT_EQ(TPrefs().GetString("name", "", 1), str("Gus"));
}

// A save that cannot write the file says so until a save writes it: the old file stays
// whole, each save tries again, and a failure after a save that worked starts a new streak.
TEST_F(PrefsTest, AFailedSaveIsReportedUntilASaveWritesTheFile) {
  namespace fs = std::filesystem;
  struct Cause {
    const char* what;
    std::function<void()> make;
    std::function<void()> clear;
    bool needsNonRoot;  // root writes into a read-only folder
  };
  std::optional<ScopedWholeFileWriteFault> diskFull;
  const std::string file = PrefsPath();
  const std::string temp = file + ".new";
  const Cause causes[] = {
      {"a folder in place of the temporary file", [&] { fs::create_directory(temp); }, [&] { fs::remove(temp); },
       false},
      {"a folder in place of the file",
       [&] {
         fs::rename(file, file + ".kept");
         fs::create_directories(file + "/inside");
       },
       [&] {
         fs::remove_all(file);
         fs::rename(file + ".kept", file);
       },
       false},
      {"a read-only folder", [&] { fs::permissions(user_.Path(), fs::perms::owner_write, fs::perm_options::remove); },
       [&] { fs::permissions(user_.Path(), fs::perms::owner_write, fs::perm_options::add); }, true},
      {"a full disk", [&] { diskFull.emplace(40); }, [&] { diskFull.reset(); }, false},
  };
  for (const Cause& cause : causes) {
    SCOPED_TRACE(cause.what);
    if (cause.needsNonRoot && geteuid() == 0) {
      std::printf("skipped as root: %s\n", cause.what);
      continue;
    }
    std::remove(file.c_str());
    TPrefs prefs;
    prefs.SetString("name", "Ann", 0, true);
    ASSERT_FALSE(prefs.IsSaveFailing());
    const std::string saved = FileBytes();

    cause.make();
    prefs.SetString("level", "2", 0, true);
    EXPECT_TRUE(prefs.IsSaveFailing());
    EXPECT_EQ(prefs.GetSaveFailureStreaks(), 1);
    prefs.SetString("level", "3", 0, true);
    EXPECT_EQ(prefs.GetSaveFailureStreaks(), 1) << "one streak, however many saves fail";
    cause.clear();
    EXPECT_EQ(FileBytes(), saved) << "the old file stays whole";

    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.IsSaveFailing());
    EXPECT_EQ(TPrefs().GetString("level", "", 0), "3");
    cause.make();
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.GetSaveFailureStreaks(), 2) << "a new streak";
    cause.clear();
  }
}

TEST_F(PrefsTest, FileUnderAnotherKeyIsIgnoredAndKeptAside) {
  ChunkWriter file("OtherKey0000");
  file.InstallKey("c:/games/zint/").InstallKey("c:/games/zint/").User(1).Value("name", "Gus");
  WritePrefs(file.Bytes());
  LogCapture log;
  TPrefs prefs;
  EXPECT_EQ(prefs.GetUserCount(), 0);
  EXPECT_EQ(prefs.GetString("name", "none", 0), "none");
  EXPECT_EQ(log.Messages().size(), 1u);
  prefs.SetString("name", "Hal", 0, true);
  EXPECT_EQ(ReadWholeFile(user_.Join("prefs.dat.bad")).value_or(""), file.Bytes());
  TPrefs reread;
  EXPECT_EQ(reread.GetString("name", "", 0), "Hal");
}

TEST_F(PrefsTest, MissingKeyIsReportedAndTheStoreStillWorks) {
  settings_.erase("encryptionkey");
  LogCapture log;
  {
    TPrefs prefs;
    prefs.SetString("name", "Ivy", 0, true);
  }
  EXPECT_TRUE(log.Contains("ERROR: No encryption key set before TPrefs construction!"));
  TPrefs prefs;
  EXPECT_EQ(prefs.GetString("name", "", 0), "Ivy");
}

TEST_F(PrefsTest, StoreWithoutSavingWritesNothing) {
  TPrefs prefs(false);
  prefs.SetString("name", "Jo", 0, true);
  EXPECT_FALSE(prefs.Save());
  EXPECT_FALSE(ReadWholeFile(PrefsPath()).has_value());
}

TEST_F(PrefsTest, FileThatCannotBeWrittenIsReported) {
  LogCapture log;
  TPrefs prefs;
  SetUserFolder("");  // no per-user folder: "user:" names resolve to nothing
  FileNameMap().Clear();
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(log.Contains("could not write user:prefs.dat"));
  EXPECT_EQ(prefs.GetUserCount(), 0);
}

TEST_F(PrefsTest, SaveThatFailsPartWayKeepsThePreviousFile) {
  {
    TPrefs prefs;
    prefs.SetString("name", "Ann", 0, true);
  }
  const std::string saved = FileBytes();
  {
    TPrefs prefs;
    prefs.SetString("level", "12", 0, false);
    ScopedWholeFileWriteFault diskFull(40);  // in the middle of the second chunk
    EXPECT_FALSE(prefs.Save());
  }
  EXPECT_EQ(FileBytes(), saved);
  TPrefs prefs;
  EXPECT_EQ(prefs.GetString("name", "", 0), "Ann");
  EXPECT_EQ(prefs.GetString("level", "none", 0), "none");
}

// The older XML form.
int32_t CheckValue(const std::string& text) {
  uint32_t check = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    check ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(text[i]))) << (8 * (i % 4));
  }
  return static_cast<int32_t>(check);
}

std::string LegacyFile(const char* key, const std::string& document, int32_t check) {
  TCrypt crypt(key);
  const int size = crypt.Encrypt(document.data(), int(document.size()), nullptr, 0, true);
  std::string base64(size, '\0');
  crypt.Encrypt(document.data(), int(document.size()), base64.data(), size, true);
  base64.resize(base64.find('\0'));
  return "<>\n    <data1\n        data=\"" + base64 + "\">\n    </data1>\n    <data2\n        data=\"" +
         std::to_string(check) + "\">\n    </data2>\n</>\n";
}

const std::string kLegacyDocument =
    "<install qzinstallkey=\"C:/Games/Zint/\">"
    "<shared fullscreen=\"0\"/><player name=\"Kit\" level=\"3\"/><player name=\"Lu\"/>"
    "</install>"
    "<install qzinstallkey=\"Elsewhere\"><shared x=\"1\"/></install>";

TEST_F(PrefsTest, OlderXmlFormIsReadAndRewrittenAsChunks) {
  WritePrefs(LegacyFile(kPrefsKey, kLegacyDocument, CheckValue(kLegacyDocument)));
  {
    TPrefs prefs;
    EXPECT_EQ(prefs.GetUserCount(), 2);
    EXPECT_EQ(prefs.GetString("fullscreen", "", -1), "0");
    EXPECT_EQ(prefs.GetString("name", "", 0), "Kit");
    EXPECT_EQ(prefs.GetInt("level", 0, 0), 3);
    EXPECT_EQ(prefs.GetString("name", "", 1), "Lu");
  }
  EXPECT_EQ(FileBytes().substr(0, 4), "IKEY");
  TPrefs reread;
  EXPECT_EQ(reread.GetString("name", "", 1), "Lu");
}

TEST_F(PrefsTest, OlderXmlFormTakesTheInstallKeyFromInstallText) {
  struct Case {
    const char* installText;  // null: no "install.txt"
    const char* expectedKey;
    const char* sharedName;
    const char* sharedValue;
  } const cases[] = {
      {nullptr, "c:/games/zint/", "fullscreen", "0"},  // the setting, lower-cased
      {"ELSEWHERE", "elsewhere", "x", "1"},
      {"", "c:/games/zint/", "fullscreen", "0"},  // the document's first install
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installText ? c.installText : "(no install.txt)");
    FileNameMap().Clear();
    SetUserFolder(user_.Path().c_str());
    if (c.installText) WriteInstallText(c.installText);
    settings_["installkey"] = c.installText && !*c.installText ? "Not/This/One" : "C:/Games/Zint/";
    WritePrefs(LegacyFile(kPrefsKey, kLegacyDocument, CheckValue(kLegacyDocument)));
    TPrefs prefs;
    EXPECT_EQ(prefs.GetInstallKey(), c.expectedKey);
    EXPECT_EQ(prefs.GetString(c.sharedName, "", -1), c.sharedValue);
  }
}

TEST_F(PrefsTest, OlderXmlFormFailingItsCheckReadsNothing) {
  const std::string legacy = LegacyFile(kPrefsKey, kLegacyDocument, CheckValue(kLegacyDocument) ^ 1);
  WritePrefs(legacy);
  LogCapture log;
  TPrefs prefs;
  EXPECT_EQ(prefs.GetUserCount(), 0);
  EXPECT_EQ(log.Messages().size(), 1u);
  // The conversion wrote a file of install keys only, and kept the old one aside.
  ChunkWriter expected(kPrefsKey);
  expected.InstallKey("c:/games/zint/").InstallKey("c:/games/zint/");
  EXPECT_EQ(HexDigits(FileBytes()), HexDigits(expected.Bytes()));
  EXPECT_EQ(ReadWholeFile(user_.Join("prefs.dat.bad")).value_or(""), legacy);
}

TEST_F(PrefsTest, OlderXmlFormKeepsNoMoreRecordsThanAFileHolds) {
  std::string document = "<install qzinstallkey=\"c:/games/zint/\">";
  for (int i = 0; i < TPrefs::kMaxUserRecord + 5; ++i) document += "<p n=\"" + std::to_string(i) + "\"/>";
  document += "</install>";
  WritePrefs(LegacyFile(kPrefsKey, document, CheckValue(document)));
  LogCapture log;
  TPrefs prefs;
  EXPECT_EQ(prefs.GetUserCount(), TPrefs::kMaxUserRecord);
  EXPECT_EQ(prefs.GetString("n", "", TPrefs::kMaxUserRecord - 1), str(std::to_string(TPrefs::kMaxUserRecord).c_str()));
  EXPECT_EQ(log.Messages().size(), 1u);
}

// A value whose name is too long for a value chunk's 16-bit count cannot be written back as it
// was read: it is skipped (the older file goes aside), and the rewritten file reads back whole.
TEST_F(PrefsTest, OlderXmlFormValueNamedTooLongForAChunkIsSkipped) {
  const std::string longName(0xFFFF, 'n');
  const std::string document =
      "<install qzinstallkey=\"c:/games/zint/\"><shared/><p " + longName + "=\"v\" name=\"Ann\" level=\"4\"/></install>";
  const std::string older = LegacyFile(kPrefsKey, document, CheckValue(document));
  WritePrefs(older);
  {
    LogCapture log;
    TPrefs prefs;
    EXPECT_EQ(prefs.GetString("name", "", 0), "Ann");
    EXPECT_FALSE(prefs.HasValue(longName.c_str(), 0));
    EXPECT_EQ(log.Messages().size(), 1u) << log.Text();
  }
  EXPECT_EQ(ReadWholeFile(user_.Join("prefs.dat.bad")).value_or(""), older);
  LogCapture log;
  TPrefs reread;
  EXPECT_EQ(reread.GetUserCount(), 1);
  EXPECT_EQ(reread.GetString("level", "", 0), "4");
  EXPECT_EQ(reread.GetString("name", "", 0), "Ann");
  EXPECT_TRUE(log.Messages().empty()) << log.Text();
}

TEST_F(PrefsTest, OlderXmlFormWithoutKeyIsThePlainDocument) {
  settings_.erase("encryptionkey");
  WritePrefs("<>\n" + kLegacyDocument + "\n</>\n");
  TPrefs prefs;
  EXPECT_EQ(prefs.GetString("name", "", 0), "Kit");
}

// One flipped bit of the shared record's number makes it a number past the last record a file
// holds (1024 and up): that record's values are skipped, the players after it are read, the
// file takes a new player, and the damaged file goes aside at the next save.
TEST_F(PrefsTest, ARecordNumberPastTheLastCostsThatRecordAlone) {
  for (int bit = 10; bit < 16; ++bit) {
    SCOPED_TRACE("shared record numbered " + std::to_string(1 << bit));
    RemoveDamagedCopies();
    ChunkWriter file(kPrefsKey);
    file.InstallKey("c:/games/zint/").InstallKey("c:/games/zint/").User(1u << bit).Value("curuser", "1");
    file.User(1).Value("name", "Fay").User(2).Value("name", "Gus");
    WritePrefs(file.Bytes());
    {
      LogCapture log;
      TPrefs prefs;
      EXPECT_EQ(prefs.GetUserCount(), 2);
      EXPECT_EQ(prefs.GetString("name", "", 0), "Fay");
      EXPECT_EQ(prefs.GetString("name", "", 1), "Gus");
      EXPECT_FALSE(prefs.HasValue("curuser", -1));
      EXPECT_EQ(log.Messages().size(), 1u) << log.Text();
      EXPECT_TRUE(prefs.SetString("name", "Hal", 2, true));
    }
    EXPECT_EQ(ReadWholeFile(user_.Join("prefs.dat.bad")).value_or(""), file.Bytes());
    LogCapture log;
    TPrefs reread;
    EXPECT_EQ(reread.GetUserCount(), 3);
    EXPECT_EQ(reread.GetString("name", "", 2), "Hal");
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
  }
}

// A players file the game wrote, damaged in any one bit it keeps in the clear or cut at any byte: it loads without a
// fault, the players it still holds keep their names, and there is always room for one more.
TEST_F(PrefsTest, AFileDamagedInOneBitOrCutAnywhereStillTakesANewPlayer) {
  {
    TPrefs prefs;
    prefs.SetInt("curuser", 1, -1, false);
    prefs.SetString("name", "Fay", 0, false);
    prefs.SetString("name", "Gus", 1, true);
  }
  const std::string whole = FileBytes();
  std::vector<std::string> damaged;
  for (size_t cut = 0; cut < whole.size(); ++cut) damaged.push_back(whole.substr(0, cut));
  // Every bit stored in the clear: the chunks' tags and lengths and the record numbers (a bit
  // of an enciphered payload fails its chunk, as DamagedFilesKeepWhatWasReadable shows).
  std::vector<size_t> clear;
  for (size_t at = 0; at + 8 <= whole.size();) {
    const size_t length = static_cast<unsigned char>(whole[at + 4]) | static_cast<unsigned char>(whole[at + 5]) << 8;
    for (size_t i = 0; i < 8 + (whole[at] == 'U' ? length : 0); ++i) clear.push_back(at + i);
    at += 8 + length;
  }
  for (size_t at : clear) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = whole;
      flipped[at] = char(flipped[at] ^ (1 << bit));
      damaged.push_back(flipped);
    }
  }
  for (const std::string& bytes : damaged) {
    WritePrefs(bytes);
    LogCapture log;
    TPrefs prefs(false);
    const int players = prefs.GetUserCount();
    const str first = prefs.GetString("name", "", 0);
    ASSERT_LT(players, TPrefs::kMaxUserRecord) << HexDigits(bytes);
    EXPECT_TRUE(prefs.SetString("name", "New", players, false)) << HexDigits(bytes);
    EXPECT_LE(log.Messages().size(), 1u) << HexDigits(bytes) << log.Text();
    EXPECT_TRUE(first == str("Fay") || first == str("") || players > 2 || bytes.size() == whole.size())
        << HexDigits(bytes);
  }
}

// A players file far larger than the writer ever writes is refused by its size, before a byte
// of it is read: the game starts without players, and the file is moved aside (not copied) as
// the first save writes a new one.
TEST_F(PrefsTest, AFileFarLargerThanAnyIsRefusedUnreadAndMovedAside) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::string head;
    uint64_t size;
  } const cases[] = {
      {"1 GiB of chunks", ChunkWriter(kPrefsKey).InstallKey("c:/games/zint/").Bytes(), uint64_t(1) << 30},
      {"5 GiB, past what 32 bits count", ChunkWriter(kPrefsKey).InstallKey("c:/games/zint/").Bytes(),
       uint64_t(5) << 30},
      {"one byte past the bound", ChunkWriter(kPrefsKey).InstallKey("c:/games/zint/").Bytes(),
       TPrefs::kMaxFileSize + 1},
      {"60 MB of the older form", "<>\n<data1 data=\"", 60u << 20},
      {"the older form one byte past its bound", "<>\n<data1 data=\"", TPrefs::kMaxOlderFormSize + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveDamagedCopies();
    ASSERT_TRUE(test_support::WriteSparseFile(PrefsPath(), c.head, c.size));
    {
      LogCapture log;
      const uint64_t before = test_support::BytesReadByProcess();
      TPrefs prefs;
      EXPECT_LE(test_support::BytesReadByProcess() - before, uint64_t(TPrefs::kMaxFileSize) + (1 << 20));
      EXPECT_EQ(prefs.GetUserCount(), 0);
      EXPECT_TRUE(log.Contains("more than any")) << log.Text();
      prefs.SetString("name", "Fay", 0, true);
      EXPECT_FALSE(prefs.IsSaveFailing());
    }
    EXPECT_EQ(fs::file_size(user_.Join("prefs.dat.bad")), c.size) << "the file as it was, moved";
    EXPECT_LT(fs::file_size(PrefsPath()), 1024u);
    LogCapture log;
    EXPECT_EQ(TPrefs().GetString("name", "", 0), "Fay");
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
  }
}

// The writer never writes a file the reader would refuse: a value that would take the file
// past the bound is refused and changes nothing.
TEST_F(PrefsTest, NoValueTakesTheFilePastWhatTheReaderTakes) {
  const std::string large((size_t(7) << 19), 'v');  // 3.5 MiB
  LogCapture log;
  TPrefs prefs;
  int stored = 0;
  for (int i = 0; i < 5; ++i) stored += prefs.SetString(str::Format("v%d", i), large.c_str(), 0, false) ? 1 : 0;
  EXPECT_EQ(stored, 4);
  EXPECT_TRUE(log.Contains("would make")) << log.Text();
  EXPECT_TRUE(prefs.SetString("v0", "small", 0, false)) << "replacing a value frees its room";
  EXPECT_TRUE(prefs.SetString("v4", large.c_str(), 0, true));
  EXPECT_LE(std::filesystem::file_size(PrefsPath()), TPrefs::kMaxFileSize);
  TPrefs reread;
  EXPECT_EQ(reread.GetString("v4", "", 0).length(), static_cast<int>(large.size()));
}

// A named pipe, or a folder, where the players file belongs is no file: the store starts empty at
// once with a log line, instead of waiting for ever on the pipe.
TEST_F(PrefsTest, APipeOrAFolderWhereThePlayersFileBelongsIsSkipped) {
  for (bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a folder");
    std::filesystem::remove_all(PrefsPath());
    if (pipe) ASSERT_EQ(mkfifo(PrefsPath().c_str(), 0600), 0);
    else ASSERT_TRUE(std::filesystem::create_directory(PrefsPath()));
    LogCapture log;
    int players = -1;
    EXPECT_TRUE(test_support::FinishesBesideAPipe([&] { players = TPrefs(false).GetUserCount(); }, PrefsPath()));
    EXPECT_EQ(players, 0);
    EXPECT_TRUE(log.Contains("is no file")) << log.Text();
  }
}

}  // namespace
