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

}  // namespace

bool WriteWholeFile(const str& name, const void* bytes, size_t n) {
  const str target = ResolveFileName(name, false);
  if (target.length() == 0) {
    DebugLog("WriteWholeFile: %s names no file that can be written", name.c_str());
    return false;
  }
  if (target.CharAt(0) == '@' || target.CharAt(0) == '&') return WriteInPlace(name, bytes, n);

  CreateFoldersForPath(target);
  const std::string finalPath = target.c_str();
  const std::string tempPath = finalPath + ".new";
  const char* failure = nullptr;
  {
    TDiskFileData temp;
    if (!temp.Open(tempPath.c_str(), kFileWriteBinary)) failure = "cannot create";
    else if (!WriteAll(temp, static_cast<const char*>(bytes), n) || !temp.Flush()) failure = "cannot write";
  }
  if (failure == nullptr && !platform::os().FlushFileToDisk(tempPath)) failure = "cannot flush";
  if (failure == nullptr && !platform::os().ReplaceFile(tempPath, finalPath)) failure = "cannot replace";
  if (failure != nullptr) {
    DebugLog("WriteWholeFile: %s %s; the previous file is kept", failure, tempPath.c_str());
    platform::os().RemoveFile(tempPath);
    return false;
  }
  return true;
}

ScopedWholeFileWriteFault::ScopedWholeFileWriteFault(size_t bytesWritten) { writeFault = bytesWritten; }
ScopedWholeFileWriteFault::~ScopedWholeFileWriteFault() { writeFault.reset(); }
