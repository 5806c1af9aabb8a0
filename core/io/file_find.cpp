#include "core/io/file_find.h"

bool TFileFind::Begin(const char* folder) {
  End();
  if (!folder) return false;
  std::string path = folder;
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return platform::os().ListDir(path.empty() ? "." : path, entries_);
}

bool TFileFind::Next(str& name) {
  while (next_ < entries_.size()) {
    const platform::DirEntry& entry = entries_[next_++];
    if (entry.isFolder) continue;
    name = entry.name.c_str();
    return true;
  }
  return false;
}

bool TFileFind::Next(str& name, bool& isFolder) {
  if (next_ >= entries_.size()) return false;
  const platform::DirEntry& entry = entries_[next_++];
  name = entry.name.c_str();
  isFolder = entry.isFolder;
  return true;
}

void TFileFind::End() {
  entries_.clear();
  next_ = 0;
}
