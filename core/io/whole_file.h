#pragma once
// Writing a user file whole or not at all. The bytes go to a temporary file beside the target
// (its name with ".new" added), which is flushed to the disk and then renamed over the target
// in one step. A crash, a full disk or any failure on the way leaves the previous file as it
// was; the temporary file is removed. Every file the program keeps for its player (the
// preferences, the hiscore cache) is written this way.
//
// Names that resolve to an archive entry or a memory block are not disk files: they are
// written in place, as TFile would.

#include <cstddef>
#include <string>

#include "core/base/str.h"

// Writes `n` bytes as the whole new content of the logical name; false (with a log line) when
// the file could not be written, in which case the previous content is untouched.
bool WriteWholeFile(const str& name, const void* bytes, size_t n);
inline bool WriteWholeFile(const str& name, const std::string& bytes) {
  return WriteWholeFile(name, bytes.data(), bytes.size());
}

// For tests: while one lives, writing the temporary file stops after `bytesWritten` bytes,
// as on a full disk. Main thread only; instances do not nest.
class ScopedWholeFileWriteFault {
 public:
  explicit ScopedWholeFileWriteFault(size_t bytesWritten);
  ~ScopedWholeFileWriteFault();
  ScopedWholeFileWriteFault(const ScopedWholeFileWriteFault&) = delete;
  ScopedWholeFileWriteFault& operator=(const ScopedWholeFileWriteFault&) = delete;
};
