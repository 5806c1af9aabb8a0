// The failure log: every failure not shown to the player becomes one time-stamped line in
// "logfile.txt" in the log folder. The file is bounded: once the write position passes
// 102,400 bytes, writing goes back to 51,200 behind a wrap-around banner, so a long run
// keeps its first 50 kB and a rolling window after them. Safe to call from any thread.
#pragma once

#include "core/base/source_location.h"
#include "core/base/str.h"

// Sets the log folder (created, one level, when missing) and starts a new log there: the
// old "logfile.txt" is deleted and writing starts at offset 0. Null turns logging off.
// A text beginning with "__MEMORYMAX__" is no folder: the number after its separator
// ("__MEMORYMAX__=%d") becomes the memory maximum and the log is left as it is.
void SetLogFolder(const char* folder);

// The log file's path, empty while logging is off.
str GetLogPath();

// Appends "<ctime text>: <message>\n". Never fails visibly: a line that cannot be
// written is lost.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The memory maximum last given through SetLogFolder (kept, not enforced).
int GetLogMemoryMax();

// Counters of allocated memory for the statistics overlay. The engine has no allocator
// that keeps them, so both stay 0.
int GetAllocatedMemory();
int GetPeakAllocatedMemory();

// Reports a broken expectation with its source position into the log as
// "<source file>(<line>): <message>".
class TFailure {
 public:
  virtual ~TFailure();
  virtual void Report(const char* message, int line, const char* sourceFile);
};

// The one reporting object, alive for the whole program.
extern TFailure* const gFailure;

// Reports a broken expectation through gFailure at the caller's source position.
void ReportFailure(const char* message, TSourceLocation where = TSourceLocation::current());
