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

// Replaces the file as WriteWholeFile does, keeping the file it replaces under the first free
// aside name (see MoveAside) in the same step: the new file is written in full before the old
// one gets its aside name, and any failure leaves the old file where it was. The old file is
// never copied: it keeps its bytes under a second name. `keptAs` is the aside name used (empty
// when there was no old file to keep).
bool ReplaceWholeFileKeepingOld(const str& name, const std::string& bytes, const str& asideName, int maxAside,
                                str& keptAs);

// Moves a damaged file aside, without copying it: to `asideName`, or when something is there,
// to `asideName` followed by 2, 3, ... up to `maxAside`; past that the last of these names is
// replaced, so the oldest stay. Answers the name the file went to, empty when it could not be
// moved (it is then where it was).
str MoveAside(const str& name, const str& asideName, int maxAside);

// How reading a user file whole went.
enum class TWholeFileRead {
  Read,      // `bytes` holds the file
  Missing,   // no file could be opened under the name (nothing, or no file, is there)
  TooLarge,  // larger than the caller's bound: refused having read no more than the bound
};
// Reads a file whole when it holds at most `limit` bytes. Its size is looked at before its
// bytes, and never more than the bound is read, so a file far larger than any its reader
// writes costs nothing to refuse.
TWholeFileRead ReadBoundedFile(const str& name, int mode, size_t limit, std::string& bytes);

// For tests: while one lives, writing the temporary file stops after `bytesWritten` bytes,
// as on a full disk. Main thread only; instances do not nest.
class ScopedWholeFileWriteFault {
 public:
  explicit ScopedWholeFileWriteFault(size_t bytesWritten);
  ~ScopedWholeFileWriteFault();
  ScopedWholeFileWriteFault(const ScopedWholeFileWriteFault&) = delete;
  ScopedWholeFileWriteFault& operator=(const ScopedWholeFileWriteFault&) = delete;
};
