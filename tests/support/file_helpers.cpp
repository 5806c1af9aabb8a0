#include "tests/support/file_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <iterator>

namespace test_support {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

bool WriteSparseFile(const std::string& path, const std::string& head, uint64_t size) {
  if (!WriteWholeFile(path, head)) return false;
  const int descriptor = ::open(path.c_str(), O_WRONLY);
  if (descriptor < 0) return false;
  const bool sized = ::ftruncate(descriptor, static_cast<off_t>(size)) == 0;
  return ::close(descriptor) == 0 && sized;
}

uint64_t BytesReadByProcess() {
  // The kernel's "rchar": every byte a read call of this process has returned.
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

bool FinishesBesideAPipe(const std::function<void()>& work, const std::string& pipePath, int seconds) {
  std::future<void> done = std::async(std::launch::async, work);
  if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) {
    done.get();
    return true;
  }
  // A writer let go while nobody reads must not end the test process.
  signal(SIGPIPE, SIG_IGN);
  while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    const int fd = open(pipePath.c_str(), O_RDWR | O_NONBLOCK);
    char drain[4096];
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (fd >= 0 && read(fd, drain, sizeof drain) > 0) {
    }
    if (fd >= 0) close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  done.get();
  return false;
}

}  // namespace test_support
