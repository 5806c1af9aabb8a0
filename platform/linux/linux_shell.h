// The real shell services on Linux (see platform/api/shell.h): a lock file held with
// flock for the single instance, dlopen for libraries, and xdg-open started directly
// (no command interpreter) for links, and an inherited socket pair for a hosting program.
#pragma once

#include "platform/api/shell.h"

namespace platform {

class LinuxShell : public Shell {
 public:
  // `lockFolder` overrides where instance locks live (tests); empty picks
  // $XDG_RUNTIME_DIR, else a private folder in the user's cache folder.
  explicit LinuxShell(std::string lockFolder = {});

  std::string ExecutablePath() override;
  InstanceLockResult AcquireInstanceLock(const std::string& name, std::unique_ptr<InstanceLock>& out) override;
  bool SignalInstance(const std::string& name) override;
  LibraryHandle LoadLibrary(const std::string& name, std::string* error = nullptr) override;
  void* GetSymbol(LibraryHandle library, const char* symbol) override;
  void FreeLibrary(LibraryHandle library) override;
  bool OpenLink(const std::string& url) override;
  bool RunProgram(const std::string& program, const std::string& argument) override;
  // The name is the number of a descriptor the host left open (SocketHostChannel).
  std::unique_ptr<HostChannel> AdoptHostChannel(uint64_t name, std::string* error = nullptr) override;

  // The file name a lock called `name` uses: safe characters only, bounded length.
  static std::string LockFileName(const std::string& name);
  // The folder locks go to (created when missing); empty when no private folder exists.
  std::string LockFolder();
  // Where the holder of a lock listens for activation requests (short: socket paths are
  // limited in length).
  static std::string SocketFileName(const std::string& name);

 protected:
  // Starts argv[0] with the arguments, searching PATH; false when it could not start.
  virtual bool Spawn(const std::string& program, const std::string& argument);

 private:
  std::string lockFolder_;
};

// Installs a process-wide LinuxShell; executables call this at the top of main().
void InstallLinuxShell();

}  // namespace platform
