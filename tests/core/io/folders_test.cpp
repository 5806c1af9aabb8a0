#include "core/io/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/io/file_find.h"
#include "tests/core/io/file_layer_fixture.h"
#include "tests/support/headless_env.h"

namespace {

using platform::OsOp;
using platform::SpecialFolder;
using test_support::TestOs;

class FoldersTest : public FileLayerTest {};

TEST_F(FoldersTest, DataFolderIsBuiltCreatedAndCopiedOut) {
  TestOs().SetSpecialFolder(SpecialFolder::UserData, temp_.Join("xdg/data"));  // not there yet
  char buffer[512];
  ASSERT_EQ(GetDataFolder(false, "Brellum Zint", buffer, sizeof buffer), 0);
  std::string expected = temp_.Join("xdg/data/Mossgrave/Brellum Zint/");
  EXPECT_EQ(std::string(buffer), expected);
  EXPECT_TRUE(std::filesystem::is_directory(expected));

  SetSetting("publisher", "Acme Games");
  TestOs().SetSpecialFolder(SpecialFolder::CommonData, temp_.Join("shared/"));
  ASSERT_EQ(GetDataFolder(true, "Game", buffer, sizeof buffer), 0);
  EXPECT_EQ(std::string(buffer), temp_.Join("shared/Acme Games/Game/"));
  EXPECT_TRUE(std::filesystem::is_directory(buffer));
}

TEST_F(FoldersTest, DataFolderBufferProtocol) {
  TestOs().SetSpecialFolder(SpecialFolder::UserData, temp_.Join("d"));
  const std::string expected = temp_.Join("d/Mossgrave/g/");
  const int needed = int(expected.size()) + 1;
  std::vector<char> buffer(size_t(needed), 'z');
  EXPECT_EQ(GetDataFolder(false, "g", buffer.data(), needed - 1), needed);
  EXPECT_EQ(buffer[0], 'z');  // nothing written
  EXPECT_EQ(GetDataFolder(false, "g", buffer.data(), needed), 0);
  EXPECT_EQ(std::string(buffer.data()), expected);
  EXPECT_EQ(GetDataFolder(false, "g", nullptr, 100), -1);

  TestOs().SetFailing(OsOp::SpecialFolderPath, true);
  EXPECT_EQ(GetDataFolder(false, "g", buffer.data(), needed), -1);
  TestOs().SetFailing(OsOp::SpecialFolderPath, false);
  TestOs().SetFailing(OsOp::MakeDir, true);
  EXPECT_EQ(GetDataFolder(false, "other", buffer.data(), needed), -1);
}

TEST_F(FoldersTest, DesktopFolderBufferProtocol) {
  TestOs().SetSpecialFolder(SpecialFolder::Desktop, desktop_);
  char small[4];
  char big[512];
  EXPECT_EQ(GetDesktopFolder(small, sizeof small), int(desktop_.size()) + 1);
  EXPECT_EQ(GetDesktopFolder(big, sizeof big), 0);
  EXPECT_EQ(std::string(big), desktop_);
  EXPECT_EQ(GetDesktopFolder(nullptr, 100), -1);
  TestOs().SetSpecialFolder(SpecialFolder::Desktop, "");
  EXPECT_EQ(GetDesktopFolder(big, sizeof big), -1);
}

TEST_F(FoldersTest, FullPathIsLexicalAndNeedNotExist) {
  test_support::ScopedWorkingFolder cwd(temp_.Path());
  EXPECT_EQ(std::string(GetFullPath("a/../b/./c.qzp").c_str()), temp_.Join("b/c.qzp"));
  EXPECT_EQ(std::string(GetFullPath("/x/y").c_str()), "/x/y");
}

TEST_F(FoldersTest, FileFindListsFilesOrEverythingButNeverDots) {
  temp_.WriteFile("list/b.txt", "");
  temp_.WriteFile("list/A.txt", "");
  temp_.WriteFile("list/sub/c.txt", "");
  auto files = [](const char* folder) {
    TFileFind find;
    find.Begin(folder);
    std::vector<std::string> out;
    str name;
    while (find.Next(name)) out.push_back(name.c_str());
    return out;
  };
  EXPECT_EQ(files(temp_.Join("list").c_str()), (std::vector<std::string>{"A.txt", "b.txt"}));
  EXPECT_EQ(files(temp_.Join("list/").c_str()), (std::vector<std::string>{"A.txt", "b.txt"}));
  EXPECT_EQ(files(temp_.Join("missing").c_str()), std::vector<std::string>{});
  EXPECT_EQ(files(nullptr), std::vector<std::string>{});

  TFileFind find;
  ASSERT_TRUE(find.Begin(str(temp_.Join("list").c_str())));
  std::vector<std::pair<std::string, bool>> all;
  str name;
  bool isFolder = false;
  while (find.Next(name, isFolder)) all.emplace_back(name.c_str(), isFolder);
  EXPECT_EQ(all, (std::vector<std::pair<std::string, bool>>{{"A.txt", false}, {"b.txt", false}, {"sub", true}}));
}

}  // namespace
