// Operating-system services the engine's foundation needs: time, folders, file-system
// queries, GUIDs and the network adapter address.
//
// How platform interfaces are reached (every interface in platform/api follows this):
// - The interface is an abstract class here in platform/api, in namespace `platform`,
//   with no system header in sight.
// - The implementation is a replaceable service (service.h): `platform::Service<Os>`
//   holds the installed one, and a short accessor hands it out: `platform::os()`.
//   Installing does not take ownership; the caller keeps the object alive for as long as
//   it is installed. A test swaps one in for a scope with Service<Os>::ScopedInstall.
// - Implementations live beside the interface's users, never above them:
//   platform/linux (the real one), platform/headless (tests: manual clock, injected
//   values, fault injection), platform/sdl where a window system is involved.
// - Each executable installs the real implementation at the top of main(); the shared
//   test main() (tests/support) installs the headless one before any test runs.
// Calling the accessor before anything is installed is a start-up bug: it says so on
// stderr and aborts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/api/service.h"

namespace platform {

enum class SpecialFolder {
  UserData,    // per-user application data: $XDG_DATA_HOME, else ~/.local/share
  CommonData,  // data shared by all users of this install: a "common" folder in UserData
  Desktop,     // the user's desktop from the XDG user dirs, else ~/Desktop when it exists
};

struct DirEntry {
  std::string name;  // the entry's name only, never "." or ".."
  bool isFolder = false;
};

class Os {
 public:
  virtual ~Os() = default;

  // Time --------------------------------------------------------------------------
  // A monotonic millisecond count folded to signed 32 bits: it wraps after about
  // 24.8 days, so callers compare times by signed difference, never by magnitude.
  virtual int32_t MonotonicMs() = 0;
  virtual void SleepMs(int ms) = 0;
  // The local time as the C library's ctime text without its newline, e.g.
  // "Sat Dec 12 13:54:37 2026" (24 characters).
  virtual std::string CtimeText() = 0;

  // Folders and paths -------------------------------------------------------------
  // Absolute path without a trailing "/", or empty when the folder is not available.
  virtual std::string SpecialFolderPath(SpecialFolder which) = 0;
  virtual std::string WorkingFolder() = 0;
  virtual bool ChangeWorkingFolder(const std::string& path) = 0;
  // Lexical absolute form of a path (joined to the working folder, "." and ".."
  // resolved); the path need not exist. Empty on failure.
  virtual std::string AbsolutePath(const std::string& path) = 0;

  // File-system queries and changes -----------------------------------------------
  virtual bool PathExists(const std::string& path) = 0;
  virtual bool IsFolder(const std::string& path) = 0;
  // A regular file (through links): not a folder, a pipe, a socket or a device, which
  // cannot be read as a file is (opening a pipe waits for a writer).
  virtual bool IsPlainFile(const std::string& path) = 0;
  virtual bool CanRead(const std::string& path) = 0;
  virtual bool CanReadWrite(const std::string& path) = 0;
  // Opens a file as fopen does with `mode` ("rb", "r", "wb", "r+", "a", ...), never waiting:
  // only a regular file (through links) is opened, or created by a writing mode. A folder, a
  // pipe, a socket or a device at the path gives null with `notAFile` set (opening a pipe
  // would wait for its other end, for ever if nobody comes), and so does one put in a file's
  // place between a look at the path and the open. Any other failure gives null with it clear.
  // Every file the engine reads or writes is opened here.
  virtual std::FILE* OpenFile(const std::string& path, const char* mode, bool& notAFile) = 0;
  // Creates one folder level (the parent must exist). True when the folder exists
  // afterwards, whether made now or before.
  virtual bool MakeDir(const std::string& path) = 0;
  // Removes a file (not a folder). True when it was removed.
  virtual bool RemoveFile(const std::string& path) = 0;
  // Makes sure a closed file's contents are on the disk, not only in the system's cache.
  virtual bool FlushFileToDisk(const std::string& path) = 0;
  // Renames `from` over `to` in one step: afterwards `to` is either the old file or the new
  // one, never a mixture, even after a crash. Both must be on the same file system.
  virtual bool ReplaceFile(const std::string& from, const std::string& to) = 0;
  // Gives an existing file a second name in the same folder, without copying it: false when
  // the new name is taken or the file system keeps no such names.
  virtual bool LinkFile(const std::string& existing, const std::string& newName) = 0;
  // The entries of a folder sorted by name (byte order). False when the folder cannot
  // be read; `out` is then empty.
  virtual bool ListDir(const std::string& folder, std::vector<DirEntry>& out) = 0;
  // The files of the system's own (its folder settings) that a query above passed over because
  // something other than a file stood in their place; each is handed out once, for the caller
  // to log, since this layer keeps no log.
  virtual std::vector<std::string> TakeSkippedFiles() = 0;

  // Identity ----------------------------------------------------------------------
  // 16 random bytes for a GUID. False when no randomness could be had.
  virtual bool NewGuid(uint8_t out[16]) = 0;
  // The hardware address of the first network adapter (lowest interface index,
  // loopback and all-zero addresses skipped), zero-padded to 8 bytes. False when the
  // machine has none.
  virtual bool FirstAdapterAddress(uint8_t out[8]) = 0;
};

// The installed implementation (see the header comment).
inline Os& os() { return Service<Os>::Require(); }

}  // namespace platform
