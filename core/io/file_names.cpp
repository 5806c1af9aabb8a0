#include "core/io/file_names.h"


#include "core/io/memory_file.h"
#include "platform/api/os.h"

namespace {

str Lowered(const str& text) {
  str copy(text.c_str());
  copy.ToLower();
  return copy;
}

bool StartsWith(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (*text != *prefix) return false;
  }
  return true;
}

struct Folders {
  std::mutex lock;
  std::string user, common, desktop;
};

Folders& TheFolders() {
  static Folders folders;
  return folders;
}

void SetFolder(std::string Folders::*which, const str& folder) {
  std::string path = folder.c_str();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> hold(f.lock);
  f.*which = path;
}

str GetFolder(std::string Folders::*which) {
  Folders& f = TheFolders();
  std::lock_guard<std::mutex> hold(f.lock);
  return str((f.*which).c_str());
}

// A target that begins with "@" or "&" names an archive entry or a memory block. A disk
// path found through "::" is made to begin with "./" instead, so a file whose name merely
// looks like one of those can never be read as raw memory.
str AsDiskTarget(const str& path) {
  char first = path.CharAt(0);
  return (first == '@' || first == '&') ? "./" + path : path;
}

}  // namespace

// TFileNameMap --------------------------------------------------------------------------

bool TFileNameMap::Get(const str& key, str& target) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = targets_.find(key.c_str());
  if (it == targets_.end()) return false;
  target = it->second.c_str();
  return true;
}

bool TFileNameMap::Contains(const str& key) const {
  std::lock_guard<std::mutex> hold(lock_);
  return targets_.count(key.c_str()) != 0;
}

void TFileNameMap::Set(const str& key, const str& target) {
  std::lock_guard<std::mutex> hold(lock_);
  targets_[key.c_str()] = target.c_str();
}

void TFileNameMap::Remove(const str& key) {
  std::lock_guard<std::mutex> hold(lock_);
  targets_.erase(key.c_str());
}

void TFileNameMap::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  targets_.clear();
}

size_t TFileNameMap::Size() const {
  std::lock_guard<std::mutex> hold(lock_);
  return targets_.size();
}

bool TFileNameMap::NextKey(const str& from, bool strictlyAfter, str& key) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = strictlyAfter ? targets_.upper_bound(from.c_str()) : targets_.lower_bound(from.c_str());
  if (it == targets_.end()) return false;
  key = it->first.c_str();
  return true;
}

// TExclusionSet -------------------------------------------------------------------------

bool TExclusionSet::Contains(const str& key) const {
  std::lock_guard<std::mutex> hold(lock_);
  return keys_.count(key.c_str()) != 0;
}

void TExclusionSet::Add(const str& key) {
  std::lock_guard<std::mutex> hold(lock_);
  keys_.insert(key.c_str());
}

void TExclusionSet::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  keys_.clear();
}

size_t TExclusionSet::Size() const {
  std::lock_guard<std::mutex> hold(lock_);
  return keys_.size();
}

TFileNameMap& FileNameMap() {
  static TFileNameMap map;
  return map;
}

TExclusionSet& ExclusionSet() {
  static TExclusionSet set;
  return set;
}

// Folders -------------------------------------------------------------------------------

void SetUserFolder(const str& folder) { SetFolder(&Folders::user, folder); }
void SetCommonFolder(const str& folder) { SetFolder(&Folders::common, folder); }
void SetDesktopFolder(const str& folder) { SetFolder(&Folders::desktop, folder); }
str UserFolder() { return GetFolder(&Folders::user); }
str CommonFolder() { return GetFolder(&Folders::common); }
str DesktopFolder() { return GetFolder(&Folders::desktop); }

// Resolution ----------------------------------------------------------------------------

bool IsFileAllowed(const str& name) { return !ExclusionSet().Contains(Lowered(name)); }

str ResolveFileName(const str& name, bool forReading) {
  const str key = Lowered(name);
  const char* k = key.c_str();

  str target;
  if (FileNameMap().Get(key, target)) return target;

  if (StartsWith(k, "::")) {
    str path = name.Substr(2);
    return platform::os().CanRead(path.c_str()) ? AsDiskTarget(path) : str();
  }

  if (forReading && ExclusionSet().Contains(key)) return str();

  static const struct {
    const char* prefix;
    str (*folder)();
  } kRoots[] = {{"user:", UserFolder}, {"common:", CommonFolder}, {"desktop:", DesktopFolder}};
  for (const auto& root : kRoots) {
    if (!StartsWith(k, root.prefix)) continue;
    str folder = root.folder();
    if (folder.length() == 0) return str();  // not available: never the file-system root
    str path = folder + "/" + name.Substr(int(std::char_traits<char>::length(root.prefix)));
    if (forReading && !platform::os().CanReadWrite(path.c_str())) return str();
    FileNameMap().Set(key, path);
    return path;
  }

  if (StartsWith(k, "assets/") || StartsWith(k, "assets\\")) return ResolveFileName(name.Substr(7), forReading);

  return str();
}

bool FileExists(const str& name) { return ResolveFileName(name, true).length() > 0; }

void RegisterMemoryFile(const str& name, const void* address, uint32_t length) {
  str key = Lowered(name);
  if (address) {
    FileNameMap().Set(key, TMemoryFile::TargetFor(address, length));
  } else {
    FileNameMap().Remove(key);
  }
}

bool FileFindNext(const str& prefix, str& name, bool includeSubfolders) {
  const str lowPrefix = Lowered(prefix);
  const int prefixLength = lowPrefix.length();
  bool afterPrevious = name.length() > 0;
  str from = afterPrevious ? name : lowPrefix;
  str key;
  while (FileNameMap().NextKey(from, afterPrevious, key)) {
    // Keys beginning with the prefix are contiguous in key order, and every key here is
    // at least the prefix, so the first one without it ends the walk.
    if (!StartsWith(key.c_str(), lowPrefix.c_str())) return false;
    if (includeSubfolders || key.length() <= prefixLength + 1 ||
        std::char_traits<char>::find(key.c_str() + prefixLength + 1, size_t(key.length() - prefixLength - 1),
                                     '/') == nullptr) {
      name = key;
      return true;
    }
    from = key;
    afterPrevious = true;
  }
  return false;
}
