#pragma once
// Mounted ".qzp" archives. Each archive's directory goes into the file-name map as targets
// "@<archive index>:<offset>,<length>"; the archive itself stays mapped read-only for the
// life of the process, and its entries (TFlatFileMap) read the mapped bytes directly.

#include <cstdint>
#include <memory>

#include "core/base/str.h"

namespace platform {
class MappedFile;
}

// The read-only mapping of one archive file.
class TFileMapData {
 public:
  ~TFileMapData();
  // Maps the file at path (a leading "::" is dropped; the rest is taken relative to the
  // working folder). Closes any earlier mapping first.
  bool Open(const str& path);
  void Close();
  const uint8_t* GetBase() const;
  uint64_t GetSize() const;

 private:
  std::unique_ptr<platform::MappedFile> view_;
};

// One entry of ArchiveList: the archive's path as mounted and its shared mapping.
class TFileMapHandler {
 public:
  virtual ~TFileMapHandler() = default;
  bool Open(const str& path);
  const uint8_t* GetBase() const { return data_ ? data_->GetBase() : nullptr; }
  uint64_t GetSize() const { return data_ ? data_->GetSize() : 0; }
  const str& GetPath() const { return path_; }

 private:
  str path_;
  std::shared_ptr<TFileMapData> data_;
};

// Mounts the archives lying in a folder: every file whose name contains ".qzp" (exactly
// so: "A.QZP" is not an archive), in byte order of the names, so a later archive's entry
// replaces an earlier one of the same name.
void MountArchives(const str& folder);

// Mounts one archive ("::" path). Mounting a path already mounted reuses its index.
// A damaged directory is logged once and mounts only the entries that lie inside the file.
void MountArchive(const str& path);

// What TFlatFileMap needs of a mounted archive.
struct TArchiveView {
  const uint8_t* base = nullptr;
  uint64_t size = 0;
};
// False when the index names no archive or the archive is not mapped.
bool GetArchiveView(long index, TArchiveView& view);

// How many archives have been mounted (their indexes are 0 to count - 1).
int GetArchiveCount();
