#include "core/io/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/io/file.h"
#include "core/io/memory_file.h"
#include "tests/core/io/file_layer_fixture.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::ScopedWorkingFolder;

class ResolveFileNameTest : public FileLayerTest {};

TEST_F(ResolveFileNameTest, ResolvesInItsOrder) {
  ScopedWorkingFolder cwd(temp_.Path());
  temp_.WriteFile("Data/Real.TXT", "x");
  temp_.WriteFile("@0:0,4", "looks like an archive target");
  test_support::WriteWholeFile(user_ + "/Save.dat", "u");
  test_support::WriteWholeFile(common_ + "/shared.xml", "c");
  test_support::WriteWholeFile(desktop_ + "/note.txt", "d");
  FileNameMap().Set("images/a.png", "assets/images/A.png");

  struct Case {
    const char* name;
    bool forReading;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // Map keys are lower case; the name is lowered before the look-up.
      {"images/a.png", true, "assets/images/A.png"},
      {"Images/A.PNG", true, "assets/images/A.png"},
      {"assets/images/a.png", true, "assets/images/A.png"},
      {"assets\\images/a.png", true, "assets/images/A.png"},
      {"ASSETS/Images/a.png", true, "assets/images/A.png"},
      {"assetsx/images/a.png", true, ""},
      {"a.png", true, ""},  // bare names resolve only through the map
      // "::" keeps the real spelling and needs an existing file, for writing too.
      {"::Data/Real.TXT", true, "Data/Real.TXT"},
      {"::Data/Real.TXT", false, "Data/Real.TXT"},
      {"::data/missing.txt", false, ""},
      {"::@0:0,4", true, "./@0:0,4"},  // a disk file, never an archive target
      // Folder prefixes keep the folder's spelling; reading needs the file.
      {"user:Save.dat", true, user_ + "/Save.dat"},
      {"common:shared.xml", true, common_ + "/shared.xml"},
      {"desktop:note.txt", true, desktop_ + "/note.txt"},
      {"user:new.dat", false, user_ + "/new.dat"},
      {"user:absent.dat", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(ResolveFileName(c.name, c.forReading).c_str()), c.expected)
        << c.name << (c.forReading ? " (read)" : " (write)");
  }
}

TEST_F(ResolveFileNameTest, FolderNamesEnterTheMapOnlyWhenResolved) {
  test_support::WriteWholeFile(user_ + "/Save.dat", "u");
  EXPECT_TRUE(FileExists("USER:Save.dat"));
  str target;
  ASSERT_TRUE(FileNameMap().Get("user:save.dat", target));
  EXPECT_STREQ(target.c_str(), (user_ + "/Save.dat").c_str());

  EXPECT_FALSE(FileExists("user:absent.dat"));
  EXPECT_FALSE(FileNameMap().Contains("user:absent.dat"));

  // Once in the map, a name exists without a look at the disk.
  std::filesystem::remove(user_ + "/Save.dat");
  EXPECT_TRUE(FileExists("user:save.dat"));
}

TEST_F(ResolveFileNameTest, AnUnavailableFolderResolvesNothing) {
  SetUserFolder("");
  EXPECT_STREQ(ResolveFileName("user:x.dat", false).c_str(), "");
  EXPECT_FALSE(FileNameMap().Contains("user:x.dat"));
  TFile file;
  EXPECT_FALSE(file.Open("user:x.dat", kFileWriteBinary));
}

TEST_F(ResolveFileNameTest, ExcludedNamesCannotBeReadButCanBeWritten) {
  ExclusionSet().Add("user:secret.dat");
  test_support::WriteWholeFile(user_ + "/secret.dat", "s");
  EXPECT_FALSE(FileExists("user:secret.dat"));
  EXPECT_FALSE(IsFileAllowed("User:Secret.dat"));
  TFile file;
  ASSERT_TRUE(file.Open("user:secret.dat", kFileWriteBinary));
  file.Close();
  // Writing entered it in the map, and the map wins over the exclusion.
  EXPECT_TRUE(FileExists("user:secret.dat"));

  ExclusionSet().Add("images/x.png");
  FileNameMap().Set("images/x.png", "assets/images/x.png");
  EXPECT_TRUE(FileExists("images/x.png"));
}

TEST_F(ResolveFileNameTest, WritingCreatesTheFoldersOnTheWay) {
  TFile file;
  ASSERT_TRUE(file.Open("user:save/slot 1/save1.dat", kFileWriteBinary));
  EXPECT_EQ(file.Write("abc", 3), 3u);
  file.Close();
  EXPECT_EQ(test_support::ReadWholeFile(user_ + "/save/slot 1/save1.dat").value_or(""), "abc");

  // Reading a missing file under a missing folder fails and creates nothing.
  EXPECT_FALSE(file.Open("user:other/x.dat", kFileReadBinary));
  EXPECT_FALSE(std::filesystem::exists(user_ + "/other"));
  EXPECT_FALSE(FileNameMap().Contains("user:other/x.dat"));

  // A backslash does not separate folders.
  ASSERT_TRUE(file.Open("common:a\\b.dat", kFileWriteBinary));
  file.Close();
  EXPECT_TRUE(std::filesystem::exists(common_ + "/a\\b.dat"));
}

TEST_F(ResolveFileNameTest, MemoryFilesRegisterAndUnregister) {
  static const char kBlock[] = "a\r\nb";
  RegisterMemoryFile("Cursor.PNG", kBlock, 4);
  str target;
  ASSERT_TRUE(FileNameMap().Get("cursor.png", target));
  EXPECT_EQ(target, TMemoryFile::TargetFor(kBlock, 4));
  EXPECT_TRUE(FileExists("cursor.png"));
  RegisterMemoryFile("cursor.png", nullptr, 0);
  EXPECT_FALSE(FileExists("cursor.png"));
}

TEST_F(ResolveFileNameTest, FileFindNextWalksOnePrefixInKeyOrder) {
  for (const char* key : {"user:a.xml", "user:sub/b.xml", "user:c.xml", "users.txt", "images/a.png",
                          "images/deep/b.png", "top.qzmod", "common:z.xml"}) {
    FileNameMap().Set(key, "somewhere");
  }
  auto walk = [](const char* prefix, bool sub) {
    std::vector<std::string> found;
    str name;
    while (FileFindNext(prefix, name, sub)) found.push_back(name.c_str());
    return found;
  };
  EXPECT_EQ(walk("USER:", false), (std::vector<std::string>{"user:a.xml", "user:c.xml"}));
  EXPECT_EQ(walk("user:", true), (std::vector<std::string>{"user:a.xml", "user:c.xml", "user:sub/b.xml"}));
  EXPECT_EQ(walk("images/", false), (std::vector<std::string>{"images/a.png"}));
  EXPECT_EQ(walk("", false), (std::vector<std::string>{"common:z.xml", "top.qzmod", "user:a.xml",
                                                       "user:c.xml", "users.txt"}));
  EXPECT_EQ(walk("nothing", true), std::vector<std::string>{});
}

}  // namespace

namespace {

// Worker threads open files while the main thread resolves names: the map must hold.
TEST_F(ResolveFileNameTest, NamesResolveFromSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kNames = 200;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t] {
      for (int i = 0; i < kNames; ++i) {
        std::string name = "user:t" + std::to_string(t) + "/f" + std::to_string(i % 20) + ".dat";
        TFile file;
        if (file.Open(name.c_str(), kFileWriteBinary)) file.Write("x", 1);
        file.Close();
        EXPECT_TRUE(FileExists(name.c_str())) << name;
        str found;
        while (FileFindNext("user:", found, true)) {
        }
      }
    });
  }
  for (int i = 0; i < kNames; ++i) RegisterMemoryFile(("m" + std::to_string(i % 10)).c_str(), this, 1);
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(FileNameMap().Size(), size_t(kThreads * 20 + 10));
}

}  // namespace
