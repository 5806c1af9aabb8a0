#include "core/base/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/api/os.h"

namespace {

constexpr long kWrapAt = 102400;     // a write position above this wraps
constexpr long kWrapBackTo = 51200;  // ... back to here
constexpr char kWrapBanner[] = "\n\n\n\n ****************** LOG WRAP AROUND ******************\n\n\n\n";
constexpr char kMemoryMaxTag[] = "__MEMORYMAX__";
constexpr size_t kMemoryMaxTagLength = sizeof kMemoryMaxTag - 1;  // 13

// The log's process-wide state. One lock covers the path, the write position and each
// open-seek-write-close, so lines from several threads never interleave.
struct LogState {
  std::mutex mutex;
  str path;
  long position = 0;
  int memoryMax = 0;
  bool toldNotAFile = false;
};

// Never destroyed, so that objects torn down at exit can still log.
LogState& State() {
  static LogState* state = new LogState;
  return *state;
}

}  // namespace

void SetLogFolder(const char* folder) {
  LogState& log = State();
  if (folder && std::strncmp(folder, kMemoryMaxTag, kMemoryMaxTagLength) == 0) {
    // The number starts after the tag and its one-character separator.
    int value = std::strlen(folder) > kMemoryMaxTagLength ? std::atoi(folder + kMemoryMaxTagLength + 1) : 0;
    std::lock_guard<std::mutex> lock(log.mutex);
    log.memoryMax = value;
    return;
  }
  std::lock_guard<std::mutex> lock(log.mutex);
  if (!folder) {
    log.path = str();
    return;
  }
  platform::Os& os = platform::os();
  if (!os.PathExists(folder)) os.MakeDir(folder);
  log.path = str(folder) + "/logfile.txt";
  os.RemoveFile(log.path.c_str());
  log.position = 0;
}

str GetLogPath() {
  LogState& log = State();
  std::lock_guard<std::mutex> lock(log.mutex);
  return log.path.length() ? str(log.path.c_str()) : str();  // an unshared copy for the caller's thread
}

void DebugLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  str message = str::VFormat(format, args);
  va_end(args);

  LogState& log = State();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (log.path.length() == 0) return;

  // Each message is one line however it ends: a caller's own final newlines would leave
  // empty lines in the log.
  int length = message.length();
  while (length > 0 && (message.c_str()[length - 1] == '\n' || message.c_str()[length - 1] == '\r')) --length;
  if (length != message.length()) message = message.Substr(0, length);
  str line = str(platform::os().CtimeText().c_str()) + ": " + message + '\n';

  bool notAFile = false;
  FILE* file = platform::os().OpenFile(log.path.c_str(), "r+", notAFile);
  if (!file && !notAFile) file = platform::os().OpenFile(log.path.c_str(), "w", notAFile);
  if (!file) {
    // The log cannot say it of itself: once, where a developer looks.
    if (notAFile && !log.toldNotAFile)
      std::fprintf(stderr, "log: %s is no file (a folder, a pipe or a device); nothing is logged there\n",
                   log.path.c_str());
    log.toldNotAFile = log.toldNotAFile || notAFile;
    return;
  }
  if (log.position <= kWrapAt) {
    std::fseek(file, log.position, SEEK_SET);
  } else {
    std::fseek(file, kWrapBackTo, SEEK_SET);
    log.position = kWrapBackTo;
    std::fputs(kWrapBanner, file);
  }
  std::fwrite(line.c_str(), 1, size_t(line.length()), file);
  long after = std::ftell(file);
  if (after >= 0) log.position = after;
  std::fclose(file);
}

int GetLogMemoryMax() {
  LogState& log = State();
  std::lock_guard<std::mutex> lock(log.mutex);
  return log.memoryMax;
}

int GetAllocatedMemory() { return 0; }
int GetPeakAllocatedMemory() { return 0; }

TFailure::~TFailure() = default;

void TFailure::Report(const char* message, int line, const char* sourceFile) {
  DebugLog("%s(%d): %s", sourceFile ? sourceFile : "", line, message ? message : "");
}

namespace {
TFailure gFailureInstance;
}

TFailure* const gFailure = &gFailureInstance;

void ReportFailure(const char* message, TSourceLocation where) {
  gFailure->Report(message, static_cast<int>(where.line()), where.file_name());
}
