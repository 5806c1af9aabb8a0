// The real operating-system services on Linux (see platform/api/os.h).
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/os.h"

namespace platform {

class LinuxOs : public Os {
 public:
  int32_t MonotonicMs() override;
  void SleepMs(int ms) override;
  std::string CtimeText() override;

  std::string SpecialFolderPath(SpecialFolder which) override;
  std::string WorkingFolder() override;
  bool ChangeWorkingFolder(const std::string& path) override;
  std::string AbsolutePath(const std::string& path) override;

  bool PathExists(const std::string& path) override;
  bool IsFolder(const std::string& path) override;
  bool IsPlainFile(const std::string& path) override;
  bool CanRead(const std::string& path) override;
  bool CanReadWrite(const std::string& path) override;
  std::FILE* OpenFile(const std::string& path, const char* mode, bool& notAFile) override;
  bool MakeDir(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool FlushFileToDisk(const std::string& path) override;
  bool ReplaceFile(const std::string& from, const std::string& to) override;
  bool LinkFile(const std::string& existing, const std::string& newName) override;
  bool ListDir(const std::string& folder, std::vector<DirEntry>& out) override;
  std::vector<std::string> TakeSkippedFiles() override;

  bool NewGuid(uint8_t out[16]) override;
  bool FirstAdapterAddress(uint8_t out[8]) override;

 private:
  // The user's folder settings: the desktop's entry, read through OpenFile.
  std::optional<std::string> ConfiguredDesktop(const std::string& home);
  void NoteSkippedFile(const std::string& path);

  std::mutex skippedMutex_;
  std::vector<std::string> skippedFiles_;
};

// Installs a process-wide LinuxOs; executables call this first thing in main().
void InstallLinuxOs();

// Resolves "." and ".." and doubled separators in an absolute path, keeping a
// trailing "/" when the input had one. Exposed for the headless implementation.
std::string NormalizeAbsolutePath(const std::string& absolute);

}  // namespace platform
