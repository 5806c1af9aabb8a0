#pragma once
// Logical file names. A name is looked up in the file-name map, which the file index fills
// at start-up, or carries a prefix naming a folder:
//   "user:"     the per-user data folder      "common:"  the all-users data folder
//   "desktop:"  the user's desktop            "::"       a path relative to the working folder
//   "assets/" or "assets\"  the same name without that prefix
// A name resolves to a target: a disk path, an archive entry ("@...") or a memory block
// ("&..."). Keys are lower case; the disk paths keep their real spelling, so a folder with
// capitals in its name works on a case-sensitive file system.
//
// The map, the exclusion set and the folders are shared with worker threads and locked.
// They hold std::string internally and hand out fresh `str` copies, since `str` counts its
// references without atomics.

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "core/base/str.h"

// The map from lower-cased logical names to targets.
class TFileNameMap {
 public:
  // The target of a key; false when the key is not held.
  bool Get(const str& key, str& target) const;
  bool Contains(const str& key) const;
  void Set(const str& key, const str& target);
  void Remove(const str& key);
  void Clear();
  size_t Size() const;
  // The first key not less than `from` (after it when `strictlyAfter`); false at the end.
  bool NextKey(const str& from, bool strictlyAfter, str& key) const;

 private:
  mutable std::mutex lock_;
  std::map<std::string, std::string> targets_;
};

// The set of lower-cased names that may not be read unless the map holds them.
class TExclusionSet {
 public:
  bool Contains(const str& key) const;
  void Add(const str& key);
  void Clear();
  size_t Size() const;

 private:
  mutable std::mutex lock_;
  std::set<std::string> keys_;
};

TFileNameMap& FileNameMap();
TExclusionSet& ExclusionSet();

// The roots of "user:", "common:" and "desktop:", set once at start-up. An empty folder
// means the folder is not available: its names resolve to nothing. A trailing "/" is
// dropped, since resolution adds one.
void SetUserFolder(const str& folder);
void SetCommonFolder(const str& folder);
void SetDesktopFolder(const str& folder);
str UserFolder();
str CommonFolder();
str DesktopFolder();

// True when the name is not excluded.
bool IsFileAllowed(const str& name);

// The target of a logical name, or empty when it cannot be resolved.
str ResolveFileName(const str& name, bool forReading);

// True when the name resolves for reading; a name the map holds needs no look at the disk.
bool FileExists(const str& name);

// Registers a memory block under a name (a null address removes the name).
void RegisterMemoryFile(const str& name, const void* address, uint32_t length);

// Walks the map's keys that begin with `prefix` (lower-cased), in key order. Begin with
// an empty name and call until false. Without includeSubfolders, keys that hold a further
// "/" after the prefix and one separator character are skipped.
bool FileFindNext(const str& prefix, str& name, bool includeSubfolders);
