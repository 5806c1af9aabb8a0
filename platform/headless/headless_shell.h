// Shell services for tests: real locks and libraries in a private folder, but programs
// and links are recorded instead of started, and the lock can be forced taken.
#pragma once

#include <string>
#include <vector>

#include "platform/linux/linux_shell.h"

namespace platform {

class HeadlessShell : public LinuxShell {
 public:
  struct Started {
    std::string program;
    std::string argument;
  };

  // Locks go to a private temporary folder, removed again by the destructor.
  HeadlessShell();
  ~HeadlessShell() override;
  HeadlessShell(const HeadlessShell&) = delete;
  HeadlessShell& operator=(const HeadlessShell&) = delete;

  void SetExecutablePath(std::string path) { executablePath_ = std::move(path); }
  // While set, every lock answers as if another instance held it.
  void SetLockHeldElsewhere(bool held) { lockHeldElsewhere_ = held; }
  void SetStartFails(bool fails) { startFails_ = fails; }
  const std::vector<Started>& StartedPrograms() const { return started_; }
  const std::string& PrivateFolder() const { return folder_; }

  std::string ExecutablePath() override;
  InstanceLockResult AcquireInstanceLock(const std::string& name, std::unique_ptr<InstanceLock>& out) override;
  // Recorded as well, then sent for real to a holder in the private folder.
  bool SignalInstance(const std::string& name) override;
  const std::vector<std::string>& SignalledInstances() const { return signalled_; }

 protected:
  bool Spawn(const std::string& program, const std::string& argument) override;

 private:
  static std::string MakePrivateFolder();

  std::string folder_;
  std::string executablePath_;
  bool lockHeldElsewhere_ = false;
  bool startFails_ = false;
  std::vector<Started> started_;
  std::vector<std::string> signalled_;
};

}  // namespace platform
