#pragma once
// Lists the entries of one folder, in name order. "." and ".." are never returned.

#include <string>
#include <vector>

#include "core/base/str.h"
#include "platform/api/os.h"

class TFileFind {
 public:
  // Starts listing a folder (a trailing "/" or "\" is allowed); a null folder ends the
  // listing. False when the folder cannot be listed.
  bool Begin(const char* folder);
  bool Begin(const str& folder) { return Begin(folder.c_str()); }
  // The next file, skipping folders.
  bool Next(str& name);
  // The next entry, file or folder, and which it is.
  bool Next(str& name, bool& isFolder);
  void End();

 private:
  std::vector<platform::DirEntry> entries_;
  size_t next_ = 0;
};
