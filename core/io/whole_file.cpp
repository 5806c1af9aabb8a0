#include "core/io/whole_file.h"

#include <algorithm>
#include <optional>

#include "core/base/log.h"
#include "core/io/disk_file_data.h"
#include "core/io/file.h"
#include "core/io/file_names.h"
#include "platform/api/os.h"

namespace {

std::optional<size_t> writeFault;  // bytes a write may still put down, while a test says so

// Writes in pieces so that an injected fault can stop the write part-way, as a disk would.
bool WriteAll(TDiskFileData& file, const char* bytes, size_t n) {
  constexpr size_t kPiece = 64 * 1024;
  for (size_t done = 0; done < n;) {
    size_t piece = std::min(kPiece, n - done);
    if (writeFault) piece = std::min(piece, *writeFault);
    size_t written = piece > 0 ? file.Write(bytes + done, piece) : 0;
    if (writeFault) *writeFault -= written;
    if (written == 0) return false;
    done += written;
  }
  return true;
}

// A name that is not a disk file is written the way any file is.
bool WriteInPlace(const str& name, const void* bytes, size_t n) {
  TFile file;
  return file.Open(name, kFileWriteBinary) && file.Write(bytes, n) == n;
}

// Writes the bytes to the temporary file beside the target and makes sure they are on the
// disk; false (with a log line, the temporary file removed) when that fails.
bool WriteTemporary(const std::string& tempPath, const void* bytes, size_t n) {
  const char* failure = nullptr;
  {
    TDiskFileData temp;
    if (!temp.Open(tempPath.c_str(), kFileWriteBinary)) failure = "cannot create";
    else if (!WriteAll(temp, static_cast<const char*>(bytes), n) || !temp.Flush()) failure = "cannot write";
  }
  if (failure == nullptr && !platform::os().FlushFileToDisk(tempPath)) failure = "cannot flush";
  if (failure == nullptr) return true;
  DebugLog("WriteWholeFile: %s %s; the previous file is kept", failure, tempPath.c_str());
  platform::os().RemoveFile(tempPath);
  return false;
}

// The disk path a user file is written to; empty (with a log line) when the name names none.
str WritableTarget(const str& name) {
  const str target = ResolveFileName(name, false);
  if (target.length() == 0) DebugLog("WriteWholeFile: %s names no file that can be written", name.c_str());
  return target;
}

bool IsDiskPath(const str& target) { return target.CharAt(0) != '@' && target.CharAt(0) != '&'; }

// The aside names in the order they are taken.
str AsideName(const str& asideName, int slot) {
  return slot == 1 ? asideName : str::Format("%s%d", asideName.c_str(), slot);
}

// The disk path of the first aside name with nothing at it; past the last one, that last one
// when it holds a file of ours to replace (removed here). Empty when no name can be had.
std::string FreeAsidePath(const str& asideName, int maxAside) {
  platform::Os& os = platform::os();
  std::string path;
  for (int slot = 1; slot <= maxAside; ++slot) {
    const str target = ResolveFileName(AsideName(asideName, slot), false);
    if (target.length() == 0 || !IsDiskPath(target)) return std::string();
    path = target.c_str();
    if (!os.PathExists(path)) return path;
  }
  if (!os.IsPlainFile(path)) return std::string();
  DebugLog("Files: %d damaged files are kept already; %s is replaced by the newest", maxAside, path.c_str());
  return os.RemoveFile(path) ? path : std::string();
}

}  // namespace

bool WriteWholeFile(const str& name, const void* bytes, size_t n) {
  const str target = WritableTarget(name);
  if (target.length() == 0) return false;
  if (!IsDiskPath(target)) return WriteInPlace(name, bytes, n);

  CreateFoldersForPath(target);
  const std::string finalPath = target.c_str();
  const std::string tempPath = finalPath + ".new";
  if (!WriteTemporary(tempPath, bytes, n)) return false;
  if (!platform::os().ReplaceFile(tempPath, finalPath)) {
    DebugLog("WriteWholeFile: cannot replace %s; the previous file is kept", finalPath.c_str());
    platform::os().RemoveFile(tempPath);
    return false;
  }
  return true;
}

bool ReplaceWholeFileKeepingOld(const str& name, const std::string& bytes, const str& asideName, int maxAside,
                                str& keptAs) {
  keptAs = str();
  platform::Os& os = platform::os();
  const str target = WritableTarget(name);
  if (target.length() == 0) return false;
  const std::string finalPath = target.c_str();
  if (!IsDiskPath(target) || !os.PathExists(finalPath)) return WriteWholeFile(name, bytes);

  const std::string asidePath = FreeAsidePath(asideName, maxAside);
  if (asidePath.empty()) {
    DebugLog("WriteWholeFile: no free name beside %s to keep it under; it is not replaced", finalPath.c_str());
    return false;
  }
  const std::string tempPath = finalPath + ".new";
  if (!WriteTemporary(tempPath, bytes.data(), bytes.size())) return false;
  // A second name for the old file, then the new one in its place: at no moment is there no
  // file under the name. Without links, the old file is renamed aside just before.
  const bool linked = os.LinkFile(finalPath, asidePath);
  if (!linked && !os.ReplaceFile(finalPath, asidePath)) {
    DebugLog("WriteWholeFile: cannot keep %s as %s; it is not replaced", finalPath.c_str(), asidePath.c_str());
    os.RemoveFile(tempPath);
    return false;
  }
  if (!os.ReplaceFile(tempPath, finalPath)) {
    DebugLog("WriteWholeFile: cannot replace %s; the previous file is kept", finalPath.c_str());
    if (linked) os.RemoveFile(asidePath);
    else os.ReplaceFile(asidePath, finalPath);
    os.RemoveFile(tempPath);
    return false;
  }
  keptAs = asidePath.c_str();
  return true;
}

str MoveAside(const str& name, const str& asideName, int maxAside) {
  const str target = ResolveFileName(name, false);
  if (target.length() == 0 || !IsDiskPath(target)) return str();
  const std::string asidePath = FreeAsidePath(asideName, maxAside);
  if (asidePath.empty() || !platform::os().ReplaceFile(target.c_str(), asidePath)) {
    DebugLog("Files: cannot move %s aside; it stays where it is", target.c_str());
    return str();
  }
  return str(asidePath.c_str());
}

TWholeFileRead ReadBoundedFile(const str& name, int mode, size_t limit, std::string& bytes) {
  bytes.clear();
  TFile file;
  if (!file.Open(name, mode)) return TWholeFileRead::Missing;
  // The 32-bit length of a file past 2 GiB may show negative or wrapped small: reading at
  // most one byte past the bound catches that too.
  const int32_t length = file.Length();
  if (length < 0 || static_cast<size_t>(length) > limit) return TWholeFileRead::TooLarge;
  bytes.reserve(static_cast<size_t>(length));
  constexpr size_t kPiece = 64 * 1024;
  for (size_t got = 1; got > 0 && bytes.size() <= limit;) {
    const size_t before = bytes.size();
    const size_t piece = std::min(kPiece, limit + 1 - before);
    bytes.resize(before + piece);
    got = file.Read(bytes.data() + before, piece);
    bytes.resize(before + got);
  }
  if (bytes.size() > limit) {
    bytes.clear();
    return TWholeFileRead::TooLarge;
  }
  return TWholeFileRead::Read;
}

ScopedWholeFileWriteFault::ScopedWholeFileWriteFault(size_t bytesWritten) { writeFault = bytesWritten; }
ScopedWholeFileWriteFault::~ScopedWholeFileWriteFault() { writeFault.reset(); }
