// Shell services: the single-instance lock (within a process and across two), library
// loading with its naming rule, and links or programs started without a command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/headless/headless_shell.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::HeadlessShell;
using platform::InstanceLock;
using platform::InstanceLockResult;
using platform::LinuxShell;

TEST(InstanceLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  HeadlessShell shell;
  std::unique_ptr<InstanceLock> first, second;
  ASSERT_EQ(shell.AcquireInstanceLock("/usr/games/brellum_MUTEX", first), InstanceLockResult::Acquired);
  ASSERT_TRUE(first);
  EXPECT_EQ(shell.AcquireInstanceLock("/usr/games/brellum_MUTEX", second), InstanceLockResult::HeldElsewhere);
  EXPECT_FALSE(second);
  EXPECT_EQ(shell.AcquireInstanceLock("/usr/games/other_MUTEX", second), InstanceLockResult::Acquired);
  second.reset();
  first.reset();
  EXPECT_EQ(shell.AcquireInstanceLock("/usr/games/brellum_MUTEX", second), InstanceLockResult::Acquired);
}

TEST(InstanceLockTest, AnotherProcessSeesTheLockHeld) {
  HeadlessShell shell;
  std::unique_ptr<InstanceLock> held;
  ASSERT_EQ(shell.AcquireInstanceLock("game_MUTEX", held), InstanceLockResult::Acquired);
  const std::string folder = shell.PrivateFolder();

  auto childResult = [&]() {
    const pid_t pid = fork();
    if (pid == 0) {
      // A fresh shell object on the same folder, as a second start of the program has.
      LinuxShell second(folder);
      std::unique_ptr<InstanceLock> lock;
      _exit(static_cast<int>(second.AcquireInstanceLock("game_MUTEX", lock)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(childResult(), static_cast<int>(InstanceLockResult::HeldElsewhere));
  held.reset();
  EXPECT_EQ(childResult(), static_cast<int>(InstanceLockResult::Acquired));
}

TEST(InstanceLockTest, ALaterInstanceAsksTheHolderToComeToTheFront) {
  HeadlessShell shell;
  LinuxShell later(shell.PrivateFolder());
  EXPECT_FALSE(later.SignalInstance("bz_MUTEX")) << "nobody holds the lock yet";
  std::unique_ptr<InstanceLock> held;
  ASSERT_EQ(shell.AcquireInstanceLock("bz_MUTEX", held), InstanceLockResult::Acquired);
  EXPECT_FALSE(held->TakeActivationRequest());
  EXPECT_TRUE(later.SignalInstance("bz_MUTEX"));
  EXPECT_TRUE(later.SignalInstance("bz_MUTEX"));
  EXPECT_TRUE(held->TakeActivationRequest());
  EXPECT_FALSE(held->TakeActivationRequest()) << "both requests were taken together";

  // From another process, as a second start of the program would ask.
  const pid_t pid = fork();
  if (pid == 0) _exit(LinuxShell(shell.PrivateFolder()).SignalInstance("bz_MUTEX") ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(held->TakeActivationRequest());

  held.reset();
  EXPECT_FALSE(later.SignalInstance("bz_MUTEX")) << "the holder has gone";
  EXPECT_EQ(shell.SignalledInstances().size(), 0u);
}

TEST(InstanceLockTest, FailsRatherThanUseAFolderOthersCanWrite) {
  const std::string folder = std::filesystem::temp_directory_path().string() + "/fh-shared-" + std::to_string(getpid());
  std::filesystem::create_directory(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  LinuxShell shell(folder);
  std::unique_ptr<InstanceLock> lock;
  EXPECT_EQ(shell.AcquireInstanceLock("game_MUTEX", lock), InstanceLockResult::Failed);
  std::filesystem::remove_all(folder);
}

TEST(InstanceLockTest, ForcedHeldElsewhere) {
  HeadlessShell shell;
  shell.SetLockHeldElsewhere(true);
  std::unique_ptr<InstanceLock> lock;
  EXPECT_EQ(shell.AcquireInstanceLock("x", lock), InstanceLockResult::HeldElsewhere);
}

TEST(InstanceLockTest, LockFileNamesAreSafeAndBounded) {
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"homeusergamesbrellum_MUTEX", "homeusergamesbrellum_MUTEX.lock"},
      {"/home/u/my game/bz_MUTEX", "_home_u_my_game_bz_MUTEX.lock"},
      {"..", "_...lock"},
      {"", "_.lock"},
  };
  for (const Case& c : cases) EXPECT_EQ(LinuxShell::LockFileName(c.name), c.expected) << c.name;
  const std::string a = LinuxShell::LockFileName(std::string(300, 'a') + "1");
  const std::string b = LinuxShell::LockFileName(std::string(300, 'a') + "2");
  EXPECT_LE(a.size(), 110u);
  EXPECT_NE(a, b) << "long names keep apart by their hash";
}

TEST(LibraryTest, MissingLibrariesAnswerNullWithAReason) {
  HeadlessShell shell;
  std::string error;
  EXPECT_EQ(shell.LoadLibrary("qzHarnessMissing.dll", &error), nullptr);
  EXPECT_NE(error.find("qzHarnessMissing"), std::string::npos);
  EXPECT_EQ(shell.GetSymbol(nullptr, "TestHook"), nullptr);
  shell.FreeLibrary(nullptr);
}

// A plug-in is any file of the player's folder named like one: a named pipe there would hold the
// loader's open, and the start, until something wrote to it. A pipe, a device or a folder where a
// library's path points is refused at once, with the reason.
TEST(LibraryTest, APipeADeviceOrAFolderWhereALibraryIsNamedIsRefusedWithoutWaiting) {
  test_support::TempFolder folder;
  const std::string pipe = folder.Join("stats.qzmod");
  const std::string stemPipe = folder.Join("libstub.so");  // where "stub.dll" is looked for
  for (const std::string& path : {pipe, stemPipe}) ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Join("plugin.so"));
  const struct {
    std::string name;
    std::string pipe;  // the pipe a loader that waits would wait on
  } cases[] = {{pipe, pipe}, {folder.Join("stub.dll"), stemPipe}, {folder.Join("plugin.so"), pipe}, {"/dev/null", pipe}};
  HeadlessShell shell;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    platform::LibraryHandle library = nullptr;
    EXPECT_TRUE(test_support::FinishesBesideAPipe([&] { library = shell.LoadLibrary(c.name, &error); }, c.pipe));
    EXPECT_EQ(library, nullptr);
    EXPECT_NE(error.find("no file (a folder, a pipe or a device)"), std::string::npos) << error;
  }
}

TEST(LibraryTest, ADllNameFindsTheSharedLibraryOfItsStem) {
  HeadlessShell shell;
  // "z.dll" is not a file here; "libz.so" (the compression library) is.
  platform::LibraryHandle lib = shell.LoadLibrary("z.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(shell.GetSymbol(lib, "zlibVersion"), nullptr);
  EXPECT_EQ(shell.GetSymbol(lib, "NoSuchExport"), nullptr);
  shell.FreeLibrary(lib);
}

TEST(LinkTest, LinksAndProgramsStartWithOneArgumentEach) {
  HeadlessShell shell;
  const std::string url = "http://example.invalid/a b;rm -rf ~";
  EXPECT_TRUE(shell.OpenLink(url));
  EXPECT_TRUE(shell.RunProgram("/opt/browser/run", url));
  EXPECT_FALSE(shell.OpenLink("")) ;
  EXPECT_FALSE(shell.OpenLink("--help"));
  EXPECT_FALSE(shell.RunProgram("", url));
  EXPECT_FALSE(shell.RunProgram("browser", "-e"));
  ASSERT_EQ(shell.StartedPrograms().size(), 2u);
  EXPECT_EQ(shell.StartedPrograms()[0].program, "xdg-open");
  EXPECT_EQ(shell.StartedPrograms()[0].argument, url);
  EXPECT_EQ(shell.StartedPrograms()[1].program, "/opt/browser/run");
  shell.SetStartFails(true);
  EXPECT_FALSE(shell.OpenLink(url));
}

TEST(LinkTest, TheRealShellStartsAProgramAndReportsAMissingOne) {
  LinuxShell shell;
  EXPECT_TRUE(shell.RunProgram("true", "ignored"));
  EXPECT_FALSE(shell.RunProgram("/nonexistent/fh-no-such-program", "x"));
}

TEST(ShellTest, ExecutablePathIsAbsolute) {
  LinuxShell shell;
  const std::string path = shell.ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path[0], '/');
  HeadlessShell fake;
  fake.SetExecutablePath("/games/Brellum/bz");
  EXPECT_EQ(fake.ExecutablePath(), "/games/Brellum/bz");
}

}  // namespace
