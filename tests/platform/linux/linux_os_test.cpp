#include "platform/linux/linux_os.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::DirEntry;
using platform::LinuxOs;
using platform::SpecialFolder;
using test_support::ScopedWorkingFolder;
using test_support::TempFolder;

// Sets (or with nullopt unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = getenv(name)) previous_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (previous_) setenv(name_, previous_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

// Time ------------------------------------------------------------------------------

TEST(LinuxOsTest, MonotonicClockMovesForwardBySleeps) {
  LinuxOs os;
  int32_t before = os.MonotonicMs();
  os.SleepMs(20);
  int32_t elapsed = int32_t(uint32_t(os.MonotonicMs()) - uint32_t(before));
  EXPECT_GE(elapsed, 19);  // a lower bound only: sleeping may take longer
  os.SleepMs(0);
  os.SleepMs(-5);
}

TEST(LinuxOsTest, CtimeTextHasNoNewline) {
  std::string text = LinuxOs().CtimeText();
  EXPECT_EQ(text.size(), 24u) << text;
  EXPECT_TRUE(std::regex_match(text, std::regex(R"([A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4})"))) << text;
}

// Special folders --------------------------------------------------------------------

TEST(LinuxOsTest, UserAndCommonDataFolders) {
  struct Case {
    std::optional<std::string> xdgDataHome;
    std::string home;
    std::string userData;
  };
  const Case cases[] = {
      {"/data/home", "/home/Alice", "/data/home"},
      {"/data/home///", "/home/Alice", "/data/home"},
      {"relative/path", "/home/Alice", "/home/Alice/.local/share"},  // XDG wants absolute paths
      {"", "/home/Alice", "/home/Alice/.local/share"},
      {std::nullopt, "/home/Alice", "/home/Alice/.local/share"},
  };
  for (const Case& c : cases) {
    ScopedEnv data("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    LinuxOs os;
    EXPECT_EQ(os.SpecialFolderPath(SpecialFolder::UserData), c.userData) << c.xdgDataHome.value_or("(unset)");
    EXPECT_EQ(os.SpecialFolderPath(SpecialFolder::CommonData), c.userData + "/common");
  }
}

TEST(LinuxOsTest, DesktopFolder) {
  struct Case {
    const char* what;
    std::optional<std::string> userDirs;  // contents of user-dirs.dirs, none = no file
    bool makeDesktopFolder;
    std::string expected;  // "~" stands for the home folder
  };
  const Case cases[] = {
      {"home-relative entry", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", false, "~/Bureau"},
      {"absolute entry", "XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR=\"/srv/desk/\"\n", false, "/srv/desk"},
      {"desktop set to home means none", "XDG_DESKTOP_DIR=\"$HOME/\"\n", true, ""},
      {"no entry, Desktop exists", "XDG_MUSIC_DIR=\"$HOME/m\"\n", true, "~/Desktop"},
      {"no file, Desktop exists", std::nullopt, true, "~/Desktop"},
      {"no file, no Desktop", std::nullopt, false, ""},
  };
  for (const Case& c : cases) {
    TempFolder home;
    ScopedEnv homeEnv("HOME", home.Path());
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    if (c.userDirs) home.WriteFile(".config/user-dirs.dirs", *c.userDirs);
    if (c.makeDesktopFolder) std::filesystem::create_directory(home.Join("Desktop"));
    std::string expected = c.expected;
    if (!expected.empty() && expected[0] == '~') expected = home.Path() + expected.substr(1);
    EXPECT_EQ(LinuxOs().SpecialFolderPath(SpecialFolder::Desktop), expected) << c.what;
  }
}

TEST(LinuxOsTest, DesktopFolderHonoursXdgConfigHome) {
  TempFolder home, config;
  ScopedEnv homeEnv("HOME", home.Path());
  ScopedEnv configEnv("XDG_CONFIG_HOME", config.Path());
  config.WriteFile("user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(LinuxOs().SpecialFolderPath(SpecialFolder::Desktop), home.Path() + "/Schreibtisch");
}

// A named pipe, a device or a folder where the folder settings belong is passed over at once
// (opening a pipe would wait for a writer for ever), and handed out once for the caller to log.
TEST(LinuxOsTest, DesktopFolderSkipsWhatIsNoFileWhereTheSettingsBelong) {
  const std::pair<const char*, std::function<void(const std::string&)>> cases[] = {
      {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    TempFolder home;
    ScopedEnv homeEnv("HOME", home.Path());
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    std::filesystem::create_directories(home.Join(".config"));
    std::filesystem::create_directory(home.Join("Desktop"));
    const std::string settings = home.Join(".config/user-dirs.dirs");
    make(settings);
    LinuxOs os;
    std::string desktop;
    EXPECT_TRUE(test_support::FinishesBesideAPipe(
        [&] { desktop = os.SpecialFolderPath(SpecialFolder::Desktop); }, settings));
    EXPECT_EQ(desktop, home.Join("Desktop"));
    EXPECT_EQ(os.TakeSkippedFiles(), std::vector<std::string>{settings});
    EXPECT_TRUE(os.TakeSkippedFiles().empty());
  }
}

// Opening a file never waits and takes nothing but a regular file, for reading or writing.
TEST(LinuxOsTest, OpenFileTakesOnlyARegularFile) {
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.Join("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Join("dir"));
  folder.WriteFile("plain", "abc");
  struct Case {
    std::string path;
    const char* mode;
    bool opens;
    bool notAFile;
  } const cases[] = {
      {folder.Join("plain"), "rb", true, false},   {folder.Join("plain"), "r+", true, false},
      {folder.Join("new"), "wb", true, false},     {folder.Join("missing"), "r", false, false},
      {folder.Join("pipe"), "rb", false, true},    {folder.Join("pipe"), "wb", false, true},
      {folder.Join("pipe"), "r+", false, true},    {folder.Join("dir"), "r", false, true},
      {"/dev/null", "w", false, true},             {folder.Join("plain"), "x", false, false},
  };
  LinuxOs os;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.mode);
    bool notAFile = !c.notAFile;
    std::FILE* file = nullptr;
    EXPECT_TRUE(test_support::FinishesBesideAPipe([&] { file = os.OpenFile(c.path, c.mode, notAFile); },
                                                  folder.Join("pipe")));
    EXPECT_EQ(file != nullptr, c.opens);
    EXPECT_EQ(notAFile, c.notAFile);
    if (file) std::fclose(file);
  }
}

// Paths --------------------------------------------------------------------------------

TEST(LinuxOsTest, NormalizeAbsolutePath) {
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"},           {"/a/b", "/a/b"},       {"/a//b/", "/a/b/"},   {"/a/./b", "/a/b"},
      {"/a/b/../c", "/a/c"}, {"/../a", "/a"},       {"/a/..", "/"},        {"/a/b/..", "/a"},
      {"/a/b/../", "/a/"},   {"/a/Mixed Case/x.PNG", "/a/Mixed Case/x.PNG"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(platform::NormalizeAbsolutePath(in), out) << in;
}

TEST(LinuxOsTest, AbsolutePathJoinsTheWorkingFolder) {
  TempFolder work;
  ScopedWorkingFolder inWork(work.Path());
  LinuxOs os;
  std::string cwd = os.WorkingFolder();
  EXPECT_EQ(std::filesystem::canonical(cwd), std::filesystem::canonical(work.Path()));
  const std::pair<std::string, std::string> cases[] = {
      {"assets/x.png", cwd + "/assets/x.png"},  // need not exist
      {"./a/../b", cwd + "/b"},
      {"assets/", cwd + "/assets/"},
      {"/abs/../path", "/path"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(os.AbsolutePath(in), out) << in;
}

TEST(LinuxOsTest, ChangeWorkingFolder) {
  TempFolder work;
  std::string before = std::filesystem::current_path().string();
  LinuxOs os;
  ASSERT_TRUE(os.ChangeWorkingFolder(work.Path()));
  EXPECT_EQ(std::filesystem::canonical(os.WorkingFolder()), std::filesystem::canonical(work.Path()));
  EXPECT_FALSE(os.ChangeWorkingFolder(work.Join("missing")));
  EXPECT_FALSE(os.ChangeWorkingFolder(""));
  ASSERT_TRUE(os.ChangeWorkingFolder(before));
}

// File-system queries and changes -----------------------------------------------------

TEST(LinuxOsTest, PathQueries) {
  TempFolder tmp;
  tmp.WriteFile("file.txt", "x");
  std::filesystem::create_directory(tmp.Join("folder"));
  struct Case {
    std::string path;
    bool exists, isFolder, canRead;
  };
  const Case cases[] = {
      {tmp.Join("file.txt"), true, false, true},
      {tmp.Join("folder"), true, true, true},
      {tmp.Join("missing"), false, false, false},
      {tmp.Join("file.txt/below"), false, false, false},
      {"", false, false, false},
  };
  LinuxOs os;
  for (const Case& c : cases) {
    EXPECT_EQ(os.PathExists(c.path), c.exists) << c.path;
    EXPECT_EQ(os.IsFolder(c.path), c.isFolder) << c.path;
    EXPECT_EQ(os.CanRead(c.path), c.canRead) << c.path;
    EXPECT_EQ(os.CanReadWrite(c.path), c.canRead) << c.path;
  }
}

TEST(LinuxOsTest, ReadOnlyFileIsNotReadWrite) {
  if (geteuid() == 0) GTEST_SKIP() << "access rights do not apply to root";
  TempFolder tmp;
  std::string path = tmp.WriteFile("ro.txt", "x");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  LinuxOs os;
  EXPECT_TRUE(os.CanRead(path));
  EXPECT_FALSE(os.CanReadWrite(path));
}

TEST(LinuxOsTest, MakeDirMakesOneLevel) {
  TempFolder tmp;
  tmp.WriteFile("file", "x");
  LinuxOs os;
  EXPECT_TRUE(os.MakeDir(tmp.Join("a")));
  EXPECT_TRUE(os.IsFolder(tmp.Join("a")));
  EXPECT_TRUE(os.MakeDir(tmp.Join("a")));  // already there is fine
  EXPECT_FALSE(os.MakeDir(tmp.Join("x/y")));  // parent missing
  EXPECT_FALSE(os.PathExists(tmp.Join("x")));
  EXPECT_FALSE(os.MakeDir(tmp.Join("file")));  // a file stands there
  EXPECT_FALSE(os.MakeDir(""));
}

TEST(LinuxOsTest, RemoveFileRemovesFilesOnly) {
  TempFolder tmp;
  std::string file = tmp.WriteFile("f.txt", "x");
  std::filesystem::create_directory(tmp.Join("d"));
  LinuxOs os;
  EXPECT_TRUE(os.RemoveFile(file));
  EXPECT_FALSE(os.PathExists(file));
  EXPECT_FALSE(os.RemoveFile(file));
  EXPECT_FALSE(os.RemoveFile(tmp.Join("d")));
  EXPECT_TRUE(os.IsFolder(tmp.Join("d")));
}

TEST(LinuxOsTest, ReplaceFileRenamesOverTheOldFile) {
  TempFolder tmp;
  std::string target = tmp.WriteFile("prefs.dat", "old");
  std::string fresh = tmp.WriteFile("prefs.dat.new", "new");
  LinuxOs os;
  EXPECT_TRUE(os.FlushFileToDisk(fresh));
  EXPECT_TRUE(os.ReplaceFile(fresh, target));
  EXPECT_FALSE(os.PathExists(fresh));
  std::ifstream in(target);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "new");
  // Nothing to flush or to move: refused, and the target stays.
  EXPECT_FALSE(os.FlushFileToDisk(tmp.Join("missing")));
  EXPECT_FALSE(os.ReplaceFile(tmp.Join("missing"), target));
  EXPECT_TRUE(os.PathExists(target));
  EXPECT_FALSE(os.FlushFileToDisk(""));
  EXPECT_FALSE(os.ReplaceFile("", target));
}

TEST(LinuxOsTest, ListDirIsSortedAndMarksFolders) {
  TempFolder tmp;
  for (const char* name : {"b.txt", "A.TXT", "c.png", ".hidden"}) tmp.WriteFile(name, "x");
  std::filesystem::create_directory(tmp.Join("sub"));
  std::filesystem::create_directory_symlink(tmp.Join("sub"), tmp.Join("link"));
  tmp.WriteFile("sub/inner.txt", "x");  // not listed: one level only

  LinuxOs os;
  std::vector<DirEntry> entries;
  ASSERT_TRUE(os.ListDir(tmp.Path(), entries));
  std::vector<std::pair<std::string, bool>> got;
  for (const DirEntry& e : entries) got.emplace_back(e.name, e.isFolder);
  const std::vector<std::pair<std::string, bool>> expected = {
      {".hidden", false}, {"A.TXT", false}, {"b.txt", false}, {"c.png", false}, {"link", true}, {"sub", true}};
  EXPECT_EQ(got, expected);

  entries.push_back(DirEntry{"stale", false});
  EXPECT_FALSE(os.ListDir(tmp.Join("missing"), entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(os.ListDir(tmp.Join("b.txt"), entries));
}

// Identity -------------------------------------------------------------------------------

TEST(LinuxOsTest, GuidsAreRandom) {
  LinuxOs os;
  uint8_t a[16], b[16];
  ASSERT_TRUE(os.NewGuid(a));
  ASSERT_TRUE(os.NewGuid(b));
  EXPECT_FALSE(std::equal(a, a + 16, b));
}

TEST(LinuxOsTest, AdapterAddressIsNeverZero) {
  // The machine decides whether there is an adapter; when there is, it is a real address.
  uint8_t address[8] = {};
  if (LinuxOs().FirstAdapterAddress(address)) {
    EXPECT_FALSE(std::all_of(address, address + 8, [](uint8_t b) { return b == 0; }));
  }
}

TEST(LinuxOsTest, InstallReturnsThePrevious) {
  LinuxOs a, b;
  platform::Os* original = platform::Service<platform::Os>::Install(&a);
  EXPECT_EQ(&platform::os(), &a);
  EXPECT_EQ(platform::Service<platform::Os>::Install(&b), &a);
  EXPECT_EQ(&platform::os(), &b);
  EXPECT_EQ(platform::Service<platform::Os>::Install(original), &b);
}

}  // namespace
