// Process-level services of the desktop shell: the program's own path, the single-instance
// lock, plug-in libraries, opening links or programs, and the channel to a hosting program.
//
// Reached like every platform interface (see platform/api/os.h): `platform::shell()`
// answers the implementation installed in `platform::Service<Shell>`.
// Implementations: platform/linux (real) and platform/headless (records what would have
// been started; the lock can be forced taken).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/api/host_channel.h"
#include "platform/api/service.h"

namespace platform {

// Held while alive; releasing it lets the next instance run.
class InstanceLock {
 public:
  virtual ~InstanceLock() = default;
  // True once for every batch of requests from later instances (Shell::SignalInstance)
  // that this one bring its window to the front. Never blocks.
  virtual bool TakeActivationRequest() = 0;
};

enum class InstanceLockResult {
  Acquired,      // `out` holds the lock
  HeldElsewhere, // another running instance holds it
  Failed,        // the lock could not be made (no private folder, I/O error)
};

using LibraryHandle = void*;

class Shell {
 public:
  virtual ~Shell() = default;

  // Absolute path of the running executable; empty when unknown.
  virtual std::string ExecutablePath() = 0;

  // Takes the lock called `name` (any text: it is turned into a safe file name). Locks
  // live in a folder only the user can write to.
  virtual InstanceLockResult AcquireInstanceLock(const std::string& name, std::unique_ptr<InstanceLock>& out) = 0;
  // Asks the instance holding the lock `name` to come to the front; false when no holder
  // listens.
  virtual bool SignalInstance(const std::string& name) = 0;

  // Loads a native library. A name ending in ".dll" is looked for under the platform's
  // own names ("lib<stem>.so", then "<stem>.so") after the name itself. Null when absent,
  // and without waiting when a named pipe, a device or a folder stands where a path points;
  // `error` (optional) receives the reason.
  virtual LibraryHandle LoadLibrary(const std::string& name, std::string* error = nullptr) = 0;
  virtual void* GetSymbol(LibraryHandle library, const char* symbol) = 0;
  virtual void FreeLibrary(LibraryHandle library) = 0;

  // Opens a link with the user's preferred program. Never through a command interpreter:
  // the link is one argument, and one that could pass for an option is refused.
  virtual bool OpenLink(const std::string& url) = 0;
  // Starts `program` with `argument` as its only argument, without waiting for it.
  virtual bool RunProgram(const std::string& program, const std::string& argument) = 0;

  // Takes over the channel a hosting program handed this one at start, by the number it
  // gave on the command line. Null, with the reason in `error`, when that number names no
  // such channel or a channel the host does not hold alone.
  virtual std::unique_ptr<HostChannel> AdoptHostChannel(uint64_t name, std::string* error = nullptr) = 0;
};

// The installed implementation; aborts when none is installed (a start-up bug).
inline Shell& shell() { return Service<Shell>::Require(); }

}  // namespace platform
