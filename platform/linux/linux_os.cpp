#include "platform/linux/linux_os.h"

#include <dirent.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

namespace platform {

// Time -----------------------------------------------------------------------------

int32_t LinuxOs::MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  uint64_t ms = uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
  return int32_t(uint32_t(ms));  // folded: only differences are meaningful
}

void LinuxOs::SleepMs(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

std::string LinuxOs::CtimeText() {
  time_t now = time(nullptr);
  char buf[64] = {};
  if (!ctime_r(&now, buf)) return std::string();
  std::string text(buf);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Folders ----------------------------------------------------------------------------

namespace {

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return home;
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return std::string();
}

std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string UserDataFolder() {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return StripTrailingSlashes(xdg);
  std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.local/share";
}

// The user's folder settings are a few lines; the rest of a larger file is not looked at.
constexpr size_t kUserDirsMaxBytes = 64 * 1024;

}  // namespace

// XDG_DESKTOP_DIR from user-dirs.dirs: a shell-quoted value that is either absolute
// or starts with "$HOME". Nothing when there is no entry; empty when the entry turns
// the desktop off (set to the home folder) or cannot be used.
std::optional<std::string> LinuxOs::ConfiguredDesktop(const std::string& home) {
  const char* xdgConfig = getenv("XDG_CONFIG_HOME");
  std::string config = (xdgConfig && xdgConfig[0] == '/') ? std::string(xdgConfig) : home + "/.config";
  const std::string path = config + "/user-dirs.dirs";
  bool notAFile = false;
  std::FILE* file = OpenFile(path, "r", notAFile);
  if (notAFile) NoteSkippedFile(path);
  if (!file) return std::nullopt;
  std::string text(kUserDirsMaxBytes, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);

  const std::string key = "XDG_DESKTOP_DIR=";
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    begin = end + 1;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    if (value.empty() || value[0] != '/') return std::string();
    value = StripTrailingSlashes(value);
    // A desktop set to the home folder itself means "no desktop" in the XDG scheme.
    return value == StripTrailingSlashes(home) ? std::string() : value;
  }
  return std::nullopt;
}

void LinuxOs::NoteSkippedFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(skippedMutex_);
  skippedFiles_.push_back(path);
}

std::vector<std::string> LinuxOs::TakeSkippedFiles() {
  std::lock_guard<std::mutex> lock(skippedMutex_);
  return std::exchange(skippedFiles_, {});
}

std::string LinuxOs::SpecialFolderPath(SpecialFolder which) {
  switch (which) {
    case SpecialFolder::UserData:
      return UserDataFolder();
    case SpecialFolder::CommonData: {
      std::string user = UserDataFolder();
      return user.empty() ? std::string() : user + "/common";
    }
    case SpecialFolder::Desktop: {
      std::string home = HomeFolder();
      if (home.empty()) return std::string();
      if (std::optional<std::string> configured = ConfiguredDesktop(home)) return *configured;
      std::string fallback = StripTrailingSlashes(home) + "/Desktop";
      return IsFolder(fallback) ? fallback : std::string();
    }
  }
  return std::string();
}

std::string LinuxOs::WorkingFolder() {
  std::string buf(PATH_MAX, '\0');
  if (!getcwd(buf.data(), buf.size())) return std::string();
  buf.resize(strlen(buf.c_str()));
  return buf;
}

bool LinuxOs::ChangeWorkingFolder(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string NormalizeAbsolutePath(const std::string& absolute) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < absolute.size()) {
    size_t next = absolute.find('/', i);
    if (next == std::string::npos) next = absolute.size();
    std::string part = absolute.substr(i, next - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = next + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  if (result.empty()) return "/";
  if (absolute.back() == '/') result += '/';
  return result;
}

std::string LinuxOs::AbsolutePath(const std::string& path) {
  if (path.empty()) return std::string();
  if (path[0] == '/') return NormalizeAbsolutePath(path);
  std::string cwd = WorkingFolder();
  if (cwd.empty()) return std::string();
  return NormalizeAbsolutePath(cwd + "/" + path);
}

// File system ------------------------------------------------------------------------

bool LinuxOs::PathExists(const std::string& path) {
  struct stat st{};
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool LinuxOs::IsFolder(const std::string& path) {
  struct stat st{};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool LinuxOs::IsPlainFile(const std::string& path) {
  struct stat st{};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool LinuxOs::CanRead(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

bool LinuxOs::CanReadWrite(const std::string& path) {
  return !path.empty() && access(path.c_str(), R_OK | W_OK) == 0;
}

namespace {

// The open(2) flags of an fopen mode; -1 for a mode fopen would refuse.
int OpenFlags(const char* mode) {
  int flags = 0;
  switch (mode[0]) {
    case 'r': flags = 0; break;
    case 'w': flags = O_CREAT | O_TRUNC; break;
    case 'a': flags = O_CREAT | O_APPEND; break;
    default: return -1;
  }
  if (std::strchr(mode + 1, '+')) return flags | O_RDWR;
  return flags | (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
}

}  // namespace

std::FILE* LinuxOs::OpenFile(const std::string& path, const char* mode, bool& notAFile) {
  notAFile = false;
  const int flags = path.empty() || !mode ? -1 : OpenFlags(mode);
  if (flags < 0) return nullptr;
  // A look first, so that no device is opened (some act on an open) nor a file truncated
  // that is none; the open itself never waits, and the descriptor is looked at again.
  struct stat st{};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    notAFile = true;
    return nullptr;
  }
  const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A pipe opened for writing while nobody reads it.
    notAFile = errno == ENXIO;
    return nullptr;
  }
  const bool looked = fstat(fd, &st) == 0;
  if (!looked || !S_ISREG(st.st_mode)) {
    notAFile = looked;
    close(fd);
    return nullptr;
  }
  // A regular file never waits; the flag is cleared all the same, so reads and writes behave as
  // fopen's do.
  const int status = fcntl(fd, F_GETFL);
  if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

bool LinuxOs::MakeDir(const std::string& path) {
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0755) == 0) return true;
  return errno == EEXIST && IsFolder(path);
}

bool LinuxOs::RemoveFile(const std::string& path) { return !path.empty() && unlink(path.c_str()) == 0; }

namespace {

bool SyncPath(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// A new name lasts a crash only once its folder's entry is on the disk too.
void SyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  SyncPath(folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace

bool LinuxOs::FlushFileToDisk(const std::string& path) { return !path.empty() && SyncPath(path, O_RDONLY); }

bool LinuxOs::ReplaceFile(const std::string& from, const std::string& to) {
  if (from.empty() || to.empty() || rename(from.c_str(), to.c_str()) != 0) return false;
  SyncFolderOf(to);
  return true;
}

bool LinuxOs::LinkFile(const std::string& existing, const std::string& newName) {
  if (existing.empty() || newName.empty() || link(existing.c_str(), newName.c_str()) != 0) return false;
  SyncFolderOf(newName);
  return true;
}

bool LinuxOs::ListDir(const std::string& folder, std::vector<DirEntry>& out) {
  out.clear();
  if (folder.empty()) return false;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  int dirFd = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat st{};
      isFolder = fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    out.push_back(DirEntry{entry->d_name, isFolder});
  }
  closedir(dir);
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return true;
}

// Identity ---------------------------------------------------------------------------

bool LinuxOs::NewGuid(uint8_t out[16]) {
  size_t got = 0;
  while (got < 16) {
    ssize_t n = getrandom(out + got, 16 - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    got += size_t(n);
  }
  return true;
}

bool LinuxOs::FirstAdapterAddress(uint8_t out[8]) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  int bestIndex = INT_MAX;
  uint8_t best[8] = {};
  for (ifaddrs* it = list; it; it = it->ifa_next) {
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET) continue;
    if (it->ifa_flags & IFF_LOOPBACK) continue;
    sockaddr_ll link{};
    memcpy(&link, it->ifa_addr, sizeof link);
    size_t len = std::min<size_t>(link.sll_halen, 8);
    if (std::all_of(link.sll_addr, link.sll_addr + len, [](uint8_t b) { return b == 0; })) continue;
    if (link.sll_ifindex >= bestIndex) continue;
    bestIndex = link.sll_ifindex;
    memset(best, 0, sizeof best);
    memcpy(best, link.sll_addr, len);
  }
  freeifaddrs(list);
  if (bestIndex == INT_MAX) return false;
  memcpy(out, best, 8);
  return true;
}

void InstallLinuxOs() {
  static LinuxOs instance;
  Service<Os>::Install(&instance);
}

}  // namespace platform
