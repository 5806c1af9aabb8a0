#include "platform/headless/headless_shell.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

std::string HeadlessShell::MakePrivateFolder() {
  std::string base = std::filesystem::temp_directory_path().string() + "/fh-shell-XXXXXX";
  if (!::mkdtemp(base.data())) return {};
  return base;
}

HeadlessShell::HeadlessShell() : LinuxShell(MakePrivateFolder()) { folder_ = LockFolder(); }

HeadlessShell::~HeadlessShell() {
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

std::string HeadlessShell::ExecutablePath() {
  return executablePath_.empty() ? LinuxShell::ExecutablePath() : executablePath_;
}

InstanceLockResult HeadlessShell::AcquireInstanceLock(const std::string& name, std::unique_ptr<InstanceLock>& out) {
  if (lockHeldElsewhere_) {
    out.reset();
    return InstanceLockResult::HeldElsewhere;
  }
  return LinuxShell::AcquireInstanceLock(name, out);
}

bool HeadlessShell::SignalInstance(const std::string& name) {
  signalled_.push_back(name);
  return LinuxShell::SignalInstance(name);
}

bool HeadlessShell::Spawn(const std::string& program, const std::string& argument) {
  if (startFails_) return false;
  started_.push_back({program, argument});
  return true;
}

}  // namespace platform
