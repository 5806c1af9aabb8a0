#include "backend/shell/shell_folders.h"

#include "backend/shell/command_line.h"
#include "core/base/log.h"
#include "core/io/folders.h"
#include "platform/api/os.h"
#include "platform/api/shell.h"

namespace {

str FolderOf(const str& path) {
  const int slash = path.FindChar('/', str::kBackward);
  return slash < 0 ? str("") : path.Substr(0, slash + 1);
}

void DropTrailingSeparator(str& folder) {
  const int n = folder.length();
  if (n > 1 && folder.CharAt(n - 1) == '/') folder = folder.Substr(0, n - 1);
}

}  // namespace

TShellFolders::TShellFolders() {
  platform::Os& os = platform::os();
  executablePath_ = platform::shell().ExecutablePath().c_str();
  executableFolder_ = FolderOf(executablePath_);
  startupFolder_ = os.WorkingFolder().c_str();
  if (executableFolder_.length() > 0) os.ChangeWorkingFolder(executableFolder_.c_str());
  userFolder_ = commonFolder_ = desktopFolder_ = executableFolder_;
}

void TShellFolders::Resolve(const str& gameName, bool keepBesideProgram, const str& commandLine) {
  if (!keepBesideProgram) {
    char buffer[1024];
    if (GetDataFolder(false, gameName.c_str(), buffer, sizeof buffer) == 0) userFolder_ = buffer;
    commonFolder_ = GetDataFolder(true, gameName.c_str(), buffer, sizeof buffer) == 0 ? str(buffer) : userFolder_;
    desktopFolder_ = GetDesktopFolder(buffer, sizeof buffer) == 0 ? str(buffer) : userFolder_;
  }
  DropTrailingSeparator(userFolder_);
  DropTrailingSeparator(commonFolder_);

  const str workingFolder = WorkingFolderArgument(commandLine);
  if (workingFolder.length() > 0) {
    DebugLog("Switching current directory to: %s", workingFolder.c_str());
    if (!platform::os().ChangeWorkingFolder(workingFolder.c_str()))
      DebugLog("Could not switch to the folder %s", workingFolder.c_str());
  }
}
