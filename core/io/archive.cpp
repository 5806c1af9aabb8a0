#include "core/io/archive.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/base/log.h"
#include "core/io/archive_directory.h"
#include "core/io/file.h"
#include "core/io/file_find.h"
#include "core/io/file_names.h"
#include "core/io/flat_file_map.h"
#include "core/io/folders.h"
#include "platform/api/file_mapping.h"

namespace {

// ArchiveList: an archive's position is its index. Entries are never removed. Mounting
// happens at start-up, but entries are opened from worker threads too, hence the lock.
std::mutex& ArchiveListLock() {
  static std::mutex lock;
  return lock;
}
std::vector<TFileMapHandler>& ArchiveList() {
  static std::vector<TFileMapHandler> list;
  return list;
}

std::vector<TFileMapHandler>& RetiredArchives() {
  static std::vector<TFileMapHandler> list;
  return list;
}

// Reads the directory through the file layer: the header, then only as many bytes as the
// directory can occupy.
TArchiveDirectory ReadDirectory(TFile& file) {
  int32_t fileLength = file.Length();
  uint64_t fileSize = fileLength > 0 ? uint64_t(fileLength) : 0;
  uint8_t header[kArchiveHeaderSize] = {'X', 'X', 'X', 'X'};
  size_t headerRead = file.Read(header, sizeof header);
  size_t limit = ArchiveDirectoryReadLimit(header, headerRead, fileSize);
  if (limit == 0) return ParseArchiveDirectory(header, headerRead, fileSize);
  std::vector<uint8_t> head(header, header + headerRead);
  if (limit > headerRead) {
    head.resize(limit);
    head.resize(headerRead + file.Read(head.data() + headerRead, limit - headerRead));
  }
  return ParseArchiveDirectory(head.data(), head.size(), fileSize);
}

}  // namespace

// TFileMapData ------------------------------------------------------------------------

TFileMapData::~TFileMapData() = default;

bool TFileMapData::Open(const str& path) {
  Close();
  str plain = path.Find("::") == 0 ? path.Substr(2) : path;
  str full = GetFullPath(plain);
  if (full.length() == 0) return false;
  view_ = platform::fileMapper().MapReadOnly(full.c_str());
  return view_ != nullptr;
}

void TFileMapData::Close() { view_.reset(); }

const uint8_t* TFileMapData::GetBase() const { return view_ ? view_->Data() : nullptr; }

uint64_t TFileMapData::GetSize() const { return view_ ? view_->Size() : 0; }

// TFileMapHandler ---------------------------------------------------------------------

bool TFileMapHandler::Open(const str& path) {
  path_ = path;
  data_ = std::make_shared<TFileMapData>();
  return data_->Open(path);
}

// Mounting ----------------------------------------------------------------------------

void MountArchive(const str& path) {
  int index;
  {
    std::lock_guard<std::mutex> hold(ArchiveListLock());
    auto& list = ArchiveList();
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const TFileMapHandler& h) { return h.GetPath() == path; });
    if (same != list.end()) {
      index = int(same - list.begin());
      // The index is reused. The old mapping is retired rather than unmapped: entries
      // opened on it earlier may still be reading it.
      RetiredArchives().push_back(*same);
      *same = TFileMapHandler();
    } else {
      index = int(list.size());
    }
  }

  TFile file;
  if (!file.Open(path, kFileReadBinary)) return;
  TArchiveDirectory directory = ReadDirectory(file);
  if (!directory.hasMagic) return;
  if (directory.IsDamaged()) DebugLog("%s", DescribeArchiveDamage(directory, path.c_str()).c_str());

  for (const TArchiveEntry& entry : directory.entries) {
    str key(entry.name.c_str());
    key.ToLower();
    FileNameMap().Set(key, TFlatFileMap::TargetFor(index, entry.offset, entry.length));
  }

  TFileMapHandler handler;
  if (!handler.Open(path)) DebugLog("Failed to open flat file %s", path.c_str());
  std::lock_guard<std::mutex> hold(ArchiveListLock());
  auto& list = ArchiveList();
  if (size_t(index) < list.size()) {
    list[size_t(index)] = handler;
  } else {
    list.resize(size_t(index) + 1);
    list[size_t(index)] = handler;
  }
}

void MountArchives(const str& folder) {
  std::vector<str> names;
  TFileFind find;
  find.Begin(folder);
  str name;
  while (find.Next(name)) {
    if (name.Find(".qzp") >= 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const str& n : names) MountArchive("::" + folder + "/" + n);
}

bool GetArchiveView(long index, TArchiveView& view) {
  std::lock_guard<std::mutex> hold(ArchiveListLock());
  const auto& list = ArchiveList();
  if (index < 0 || size_t(index) >= list.size()) return false;
  const TFileMapHandler& handler = list[size_t(index)];
  if (!handler.GetBase()) return false;
  view.base = handler.GetBase();
  view.size = handler.GetSize();
  return true;
}

int GetArchiveCount() {
  std::lock_guard<std::mutex> hold(ArchiveListLock());
  return int(ArchiveList().size());
}
