#include "core/io/file_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/io/archive.h"
#include "core/io/file.h"
#include "core/io/file_names.h"
#include "core/io/flat_file_map.h"
#include "platform/api/file_mapping.h"
#include "tests/core/io/file_layer_fixture.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::ScopedWorkingFolder;

// Each test runs in a fresh working folder holding an "assets" folder.
class FileIndexTest : public FileLayerTest {
 protected:
  void SetUp() override {
    FileLayerTest::SetUp();
    cwd_ = std::make_unique<ScopedWorkingFolder>(game_.Path());
  }
  void TearDown() override {
    cwd_.reset();
    FileLayerTest::TearDown();
  }
  void Asset(const std::string& relative, const std::string& bytes) { game_.WriteFile("assets/" + relative, bytes); }
  std::string Target(const char* key) {
    str target;
    return FileNameMap().Get(key, target) ? target.c_str() : "<absent>";
  }
  std::string Content(const char* name) {
    std::string out;
    return ReadLogical(name, kFileReadBinary, out) ? out : "<unreadable>";
  }

  test_support::TempFolder game_;
  std::unique_ptr<ScopedWorkingFolder> cwd_;
};

TEST_F(FileIndexTest, IndexesAssetsUnderTheirPathBelowTheAssetsFolder) {
  Asset("images/Menu.PNG", "menu");
  Asset("Scripts/Main.lua", "main");
  Asset("settings.xml", "s");
  Asset("images/.svn/entries", "svn");
  Asset(".svn/x", "svn");
  BuildFileIndex(false);

  EXPECT_EQ(Target("images/menu.png"), "assets/images/Menu.PNG");  // real spelling kept
  EXPECT_EQ(Target("scripts/main.lua"), "assets/Scripts/Main.lua");
  EXPECT_EQ(Target("settings.xml"), "assets/settings.xml");
  EXPECT_EQ(Content("Images/MENU.png"), "menu");
  EXPECT_EQ(Content("assets/scripts/main.lua"), "main");
  EXPECT_EQ(Target("images/.svn/entries"), "<absent>");
  EXPECT_EQ(Target(".svn/x"), "<absent>");
  EXPECT_EQ(FileNameMap().Size(), 3u);
}

TEST_F(FileIndexTest, IndexesTheUserAndCommonFoldersUnlessActiveX) {
  Asset("a.txt", "a");
  test_support::WriteWholeFile(user_ + "/Save.dat", "save");
  std::filesystem::create_directories(user_ + "/Slots");
  test_support::WriteWholeFile(user_ + "/Slots/One.dat", "one");
  test_support::WriteWholeFile(common_ + "/shared.xml", "shared");

  BuildFileIndex(false);
  EXPECT_EQ(Target("user:save.dat"), user_ + "/Save.dat");
  EXPECT_EQ(Target("user:slots/one.dat"), user_ + "/Slots/One.dat");
  EXPECT_EQ(Target("common:shared.xml"), common_ + "/shared.xml");
  EXPECT_EQ(Content("user:slots/one.dat"), "one");

  FileNameMap().Clear();
  SetSetting("activex", "1");
  BuildFileIndex(false);
  EXPECT_EQ(Target("a.txt"), "assets/a.txt");
  EXPECT_EQ(Target("user:save.dat"), "<absent>");
  EXPECT_EQ(Target("common:shared.xml"), "<absent>");
  EXPECT_EQ(Content("user:Save.dat"), "save");  // still reachable through the folder
}

TEST_F(FileIndexTest, ExclusionListsFromTheWorkingFolder) {
  Asset("images/x.png", "x");
  Asset("sounds/y.ogg", "y");
  Asset("hidden/z.txt", "z");
  game_.WriteFile("final.txt", "images/x.png\r\n-*\tSounds/Y.ogg  hidden\n");
  game_.WriteFile("firstpeek.txt", "images/x.png");
  BuildFileIndex(false);
  EXPECT_EQ(Target("images/x.png"), "assets/images/x.png");
  EXPECT_EQ(Target("sounds/y.ogg"), "<absent>");
  EXPECT_EQ(Target("hidden/z.txt"), "<absent>");  // an excluded folder is not entered
  EXPECT_FALSE(FileExists("sounds/y.ogg"));

  FileNameMap().Clear();
  ExclusionSet().Clear();
  BuildFileIndex(true);
  EXPECT_EQ(Target("images/x.png"), "<absent>");
  EXPECT_EQ(Target("sounds/y.ogg"), "assets/sounds/y.ogg");
}

TEST_F(FileIndexTest, ExclusionListsOf100000BytesOrMoreAreIgnored) {
  Asset("a.txt", "a");
  for (size_t size : {99999u, 100000u}) {
    std::string list = "a.txt";
    list.resize(size, ' ');
    game_.WriteFile("final.txt", list);
    FileNameMap().Clear();
    ExclusionSet().Clear();
    BuildFileIndex(false);
    EXPECT_EQ(FileNameMap().Contains("a.txt"), size >= 100000u) << size;
  }
}

// Archives ------------------------------------------------------------------------------

TEST_F(FileIndexTest, TheDocumentedArchiveGivesItsDocumentedTarget) {
  const std::string archive = std::string("QZPK\x01\0\0\0\x0a", 9) + "Data/A.txt" +
                              std::string("\x1b\0\0\0\x03\0\0\0", 8) + "abc";
  ASSERT_EQ(MakeArchive({{"Data/A.txt", "abc"}}), archive);
  Asset("only.qzp", archive);
  int index = GetArchiveCount();
  BuildFileIndex(false);
  EXPECT_EQ(Target("data/a.txt"), "@" + std::to_string(index) + ":27,3");
  EXPECT_EQ(Content("Data/A.txt"), "abc");
}

TEST_F(FileIndexTest, LooseFilesBeatArchivesAndLaterArchivesBeatEarlierOnes) {
  Asset("b.qzp", MakeArchive({{"images/x.png", "from b"}, {"shared.txt", "b"}}));
  Asset("a.qzp", MakeArchive({{"images/x.png", "from a"}, {"shared.txt", "a"}, {"only-a.txt", "a"}}));
  Asset("A.QZP", MakeArchive({{"shared.txt", "capital"}, {"capital.txt", "c"}}));
  Asset("c.qzp.bak", MakeArchive({{"bak.txt", "bak"}}));  // ".qzp" anywhere in the name counts
  Asset("images/x.png", "loose");
  Asset("sub/d.qzp", MakeArchive({{"deep.txt", "d"}}));

  BuildFileIndex(false);
  EXPECT_EQ(Content("images/x.png"), "loose");
  EXPECT_EQ(Content("shared.txt"), "b");
  EXPECT_EQ(Content("only-a.txt"), "a");
  EXPECT_EQ(Content("bak.txt"), "bak");
  EXPECT_FALSE(FileExists("capital.txt"));  // the name test is case-sensitive
  EXPECT_FALSE(FileExists("deep.txt"));     // only the assets folder's own archives mount
  EXPECT_TRUE(FileExists("sub/d.qzp"));     // it is still a file like any other
}

TEST_F(FileIndexTest, RemountingAPathReusesItsIndex) {
  Asset("r.qzp", MakeArchive({{"one.txt", "1"}}));
  MountArchive("::assets/r.qzp");
  int count = GetArchiveCount();
  std::string first = Target("one.txt");
  Asset("r.qzp", MakeArchive({{"one.txt", "uno"}, {"two.txt", "2"}}));
  MountArchive("::assets/r.qzp");
  EXPECT_EQ(GetArchiveCount(), count);
  EXPECT_EQ(Target("one.txt").substr(0, first.find(':')), first.substr(0, first.find(':')));
  EXPECT_EQ(Content("one.txt"), "uno");
  EXPECT_EQ(Content("two.txt"), "2");
}

TEST_F(FileIndexTest, FilesThatAreNotArchivesAreIgnoredSilently) {
  Asset("junk.qzp", "PK\x03\x04 not ours");
  Asset("empty.qzp", "");
  int count = GetArchiveCount();
  BuildFileIndex(false);
  EXPECT_EQ(GetArchiveCount(), count);
  EXPECT_EQ(LogText(), "");
  EXPECT_TRUE(FileExists("junk.qzp"));
}

TEST_F(FileIndexTest, DamagedArchivesLogOneLineAndMountWhatIsSound) {
  std::string good = MakeArchive({{"ok.txt", "fine"}, {"past.txt", "0123456789"}});
  // Truncate the archive inside the second entry's data.
  Asset("cut.qzp", good.substr(0, good.size() - 4));
  // A directory that claims far more entries than it holds.
  std::string lying = MakeArchive({{"first.txt", "1st"}});
  lying[4] = '\xff';
  lying[5] = '\xff';
  lying[6] = '\xff';
  lying[7] = '\x7f';
  Asset("lying.qzp", lying);

  BuildFileIndex(false);
  EXPECT_EQ(Content("ok.txt"), "fine");
  EXPECT_FALSE(FileExists("past.txt"));
  // The count is cut short by the bytes present: after the first record, the data bytes
  // are too few to form another.
  EXPECT_EQ(Content("first.txt"), "1st");

  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u) << LogText();
  EXPECT_NE(lines[0].find("cut.qzp"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("past the end"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("lying.qzp"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("directory ends after"), std::string::npos) << lines[1];
}

TEST_F(FileIndexTest, AnArchiveThatCannotBeMappedFailsPerOpen) {
  class RefusingMapper : public platform::FileMapper {
   public:
    std::unique_ptr<platform::MappedFile> MapReadOnly(const std::string&) override { return nullptr; }
  } refusing;
  Asset("m.qzp", MakeArchive({{"inside.txt", "x"}}));
  {
    platform::Service<platform::FileMapper>::ScopedInstall installed(&refusing);
    BuildFileIndex(false);
  }

  EXPECT_TRUE(FileExists("inside.txt"));
  TFile file;
  EXPECT_FALSE(file.Open("inside.txt", kFileReadBinary));
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u) << LogText();
  EXPECT_NE(lines[0].find(": Failed to open flat file ::assets/m.qzp"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(": error reading @"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" from flat file"), std::string::npos) << lines[1];
}

TEST_F(FileIndexTest, EntryTargetsNeverReachOutsideTheirArchive) {
  Asset("t.qzp", MakeArchive({{"t.txt", "tiny"}}));
  MountArchive("::assets/t.qzp");
  std::string target = Target("t.txt");
  std::string index = target.substr(1, target.find(':') - 1);
  for (const std::string& forged : std::vector<std::string>{"@" + index + ":0,100000", "@" + index + ":4294967295,2", "@" + index + ":10,-1",
                             "@99999:0,1", "@-1:0,1", "@" + index + "0,1"}) {
    TFlatFileMap entry;
    EXPECT_FALSE(entry.Open(forged.c_str(), kFileReadBinary)) << forged;
  }
}

// Entry reads -----------------------------------------------------------------------------

TEST_F(FileIndexTest, AnEntryReadExactlyToItsEndIsNotYetAtEof) {
  Asset("e.qzp", MakeArchive({{"ten.bin", "0123456789"}, {"next.bin", "NEXT"}}));
  MountArchive("::assets/e.qzp");
  TFile file;
  ASSERT_TRUE(file.Open("ten.bin", kFileReadBinary));
  EXPECT_EQ(file.Length(), 10);
  char buf[16] = {};
  EXPECT_EQ(file.Read(buf, 10), 10u);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.Read(buf, 10), 0u);  // never into the next entry
  EXPECT_TRUE(file.Eof());

  file.UngetLastByte();
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.Read(buf, 5), 1u);
  EXPECT_EQ(buf[0], '9');
  EXPECT_TRUE(file.Eof());

  file.Seek(3, kSeekStart);
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.Tell(), 3);
  file.Seek(50, kSeekCurrent);
  EXPECT_EQ(file.Tell(), 10);
  file.Seek(-11, kSeekEnd);
  EXPECT_EQ(file.Tell(), 10);
  EXPECT_EQ(file.Write("x", 1), 0u);  // entries are read-only
}

}  // namespace
