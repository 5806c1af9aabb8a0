#include "platform/linux/linux_shell.h"

#include <climits>

#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/linux/socket_host_channel.h"

extern char** environ;

namespace platform {

namespace {

class FileInstanceLock : public InstanceLock {
 public:
  FileInstanceLock(int fd, int listener, std::string socketPath)
      : fd_(fd), listener_(listener), socketPath_(std::move(socketPath)) {}
  ~FileInstanceLock() override {
    if (listener_ >= 0) {
      ::close(listener_);
      ::unlink(socketPath_.c_str());
    }
    ::close(fd_);  // closing releases the flock
  }

  bool TakeActivationRequest() override {
    if (listener_ < 0) return false;
    bool any = false;
    char buffer[64];
    while (::recv(listener_, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) any = true;
    return any;
  }

 private:
  int fd_;
  int listener_;
  std::string socketPath_;
};

bool MakeSocketAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// A datagram socket the lock's holder reads activation requests from. Only the user can
// reach it: it lives in the private lock folder. -1 when it cannot be made (the lock
// still holds; later instances then just cannot ask for the window).
int ListenForActivation(const std::string& path) {
  sockaddr_un address;
  if (!MakeSocketAddress(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  ::unlink(path.c_str());  // left behind by a holder that crashed; we hold the lock now
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A folder fit to hold locks: a real folder (not a link), owned by this user, that no one
// else may write to; otherwise another user could hold our lock or plant a link in it.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool EndsWithDll(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".dll";
}

uint64_t Fnv1a(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

LinuxShell::LinuxShell(std::string lockFolder) : lockFolder_(std::move(lockFolder)) {}

std::string LinuxShell::ExecutablePath() {
  std::vector<char> buffer(4096);
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(n));
}

std::string LinuxShell::LockFileName(const std::string& name) {
  std::string safe;
  for (unsigned char c : name) {
    safe += (std::isalnum(c) || c == '.' || c == '-' || c == '_') ? static_cast<char>(c) : '_';
  }
  if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '_');
  if (safe.size() > 120) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(name)));
    safe.erase(0, safe.size() - 80);
    safe += '-';
    safe += hash;
  }
  return safe + ".lock";
}

std::string LinuxShell::LockFolder() {
  if (!lockFolder_.empty()) return IsPrivateFolder(lockFolder_) ? lockFolder_ : std::string();
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    if (IsPrivateFolder(runtime)) return runtime;
  }
  std::string cache;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
    cache = xdg;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    cache = std::string(home) + "/.cache";
  } else {
    return {};
  }
  ::mkdir(cache.c_str(), 0700);
  const std::string folder = cache + "/fernhollow-locks";
  ::mkdir(folder.c_str(), 0700);
  return IsPrivateFolder(folder) ? folder : std::string();
}

InstanceLockResult LinuxShell::AcquireInstanceLock(const std::string& name, std::unique_ptr<InstanceLock>& out) {
  out.reset();
  const std::string folder = LockFolder();
  if (folder.empty()) return InstanceLockResult::Failed;
  const std::string path = folder + "/" + LockFileName(name);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return InstanceLockResult::Failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err == EWOULDBLOCK ? InstanceLockResult::HeldElsewhere : InstanceLockResult::Failed;
  }
  // The holder's process id, for whoever wonders which copy holds it.
  char pid[32];
  const int len = std::snprintf(pid, sizeof pid, "%d\n", static_cast<int>(::getpid()));
  if (::ftruncate(fd, 0) == 0 && ::write(fd, pid, static_cast<size_t>(len)) < 0) {
    // Only informative; the lock itself holds.
  }
  const std::string socketPath = folder + "/" + SocketFileName(name);
  out = std::make_unique<FileInstanceLock>(fd, ListenForActivation(socketPath), socketPath);
  return InstanceLockResult::Acquired;
}

std::string LinuxShell::SocketFileName(const std::string& name) {
  char file[40];
  std::snprintf(file, sizeof file, "fh-%016llx.sock", static_cast<unsigned long long>(Fnv1a(name)));
  return file;
}

bool LinuxShell::SignalInstance(const std::string& name) {
  const std::string folder = LockFolder();
  sockaddr_un address;
  if (folder.empty() || !MakeSocketAddress(folder + "/" + SocketFileName(name), address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  static const char kRequest[] = "activate";
  const bool sent = ::sendto(fd, kRequest, sizeof kRequest - 1, MSG_DONTWAIT,
                             reinterpret_cast<const sockaddr*>(&address), sizeof address) >= 0;
  ::close(fd);
  return sent;
}

namespace {

// A path to something that is not a file: the loader opens a named pipe there and waits, for
// ever, for a writer (a pipe named as a plug-in in the player's folder would hold the start).
// A bare name is searched for in the system's library folders, which are not looked at here.
bool IsNoFile(const std::string& name) {
  struct stat st {};
  return name.find('/') != std::string::npos && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

}  // namespace

LibraryHandle LinuxShell::LoadLibrary(const std::string& name, std::string* error) {
  std::vector<std::string> candidates{name};
  if (EndsWithDll(name)) {
    const size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const std::string stem = name.substr(folder.size(), name.size() - folder.size() - 4);
    candidates.push_back(folder + "lib" + stem + ".so");
    candidates.push_back(folder + stem + ".so");
  }
  std::string reasons;
  for (const std::string& candidate : candidates) {
    std::string why;
    if (IsNoFile(candidate)) {
      why = candidate + ": no file (a folder, a pipe or a device)";
    } else if (void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      return handle;
    } else if (const char* loaderWhy = ::dlerror()) {
      why = loaderWhy;
    }
    if (!why.empty()) reasons += (reasons.empty() ? "" : "; ") + why;
  }
  if (error) *error = reasons;
  return nullptr;
}

void* LinuxShell::GetSymbol(LibraryHandle library, const char* symbol) {
  return library && symbol ? ::dlsym(library, symbol) : nullptr;
}

void LinuxShell::FreeLibrary(LibraryHandle library) {
  if (library) ::dlclose(library);
}

bool LinuxShell::OpenLink(const std::string& url) {
  if (url.empty() || url[0] == '-') return false;
  return Spawn("xdg-open", url);
}

bool LinuxShell::RunProgram(const std::string& program, const std::string& argument) {
  if (program.empty() || argument.empty() || argument[0] == '-') return false;
  return Spawn(program, argument);
}

std::unique_ptr<HostChannel> LinuxShell::AdoptHostChannel(uint64_t name, std::string* error) {
  if (name > static_cast<uint64_t>(INT_MAX)) {
    if (error) *error = "no such descriptor";
    return nullptr;
  }
  return SocketHostChannel::Adopt(static_cast<int>(name), error);
}

bool LinuxShell::Spawn(const std::string& program, const std::string& argument) {
  std::string arg0 = program, arg1 = argument;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap the child whenever it ends so it leaves no zombie; nobody waits for its result.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void InstallLinuxShell() {
  static LinuxShell instance;
  Service<Shell>::Install(&instance);
}

}  // namespace platform
