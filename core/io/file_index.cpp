#include "core/io/file_index.h"

#include <cstring>
#include <vector>

#include "core/io/archive.h"
#include "core/io/disk_file_data.h"
#include "core/io/file_find.h"
#include "core/io/file_names.h"
#include "core/io/file_settings.h"

namespace {

// Exclusion lists this size or larger are ignored entirely.
constexpr int32_t kMaxExclusionListBytes = 100000;

str Lowered(const str& text) {
  str copy(text.c_str());
  copy.ToLower();
  return copy;
}

void ReadExclusionFile(const char* path) {
  TDiskFileData file;
  if (!file.Open(path, kFileReadBinary)) return;
  file.Seek(0, kSeekEnd);
  int32_t size = file.Tell();
  file.Seek(0, kSeekStart);
  if (size <= 0 || size >= kMaxExclusionListBytes) return;
  std::vector<char> text(size_t(size) + 1, '\0');
  size_t got = file.Read(text.data(), size_t(size));
  ReadExclusionList(str(text.data(), int(got)));
}

// The key base of a folder scanned without a prefix: its path below the assets folder.
str BaseKeyOf(const str& lowFolder) {
  str base;
  if (lowFolder == "assets") return base;
  base = lowFolder.Find("assets/") == 0 ? lowFolder.Substr(7) : lowFolder;
  if (base.length() > 0) base += '/';
  return base;
}

}  // namespace

void ReadExclusionList(const str& text) {
  const char* p = text.c_str();
  static const char kBlanks[] = " \t\n\r";
  while (*p) {
    p += std::strspn(p, kBlanks);
    size_t n = std::strcspn(p, kBlanks);
    if (n == 0) break;
    str token = Lowered(str(p, int(n)));
    p += n;
    if (token == "-*") {
      ExclusionSet().Clear();
    } else {
      ExclusionSet().Add(token);
    }
  }
}

void ScanFolder(const str& folder, const str& prefix) {
  const str lowFolder = Lowered(folder);
  const str lowPrefix = Lowered(prefix);
  const bool withPrefix = lowPrefix.length() > 0;
  const str base = withPrefix ? str() : BaseKeyOf(lowFolder);

  // Archives mount first, so loose files indexed below replace their entries. Only the
  // assets folder's own archives mount: entries carry bare names, which would let an
  // archive dropped into a sub-folder or the user folder stand in for any asset.
  if (!withPrefix && lowFolder == "assets") MountArchives(folder);

  TFileFind find;
  find.Begin(folder);
  str name;
  bool isFolder = false;
  while (find.Next(name, isFolder)) {
    const str lowName = Lowered(name);
    const str key = (withPrefix ? lowPrefix : base) + lowName;
    if (!IsFileAllowed(key)) continue;  // an excluded folder is not entered either
    const str path = folder + "/" + name;
    if (isFolder) {
      if (lowName == ".svn") continue;
      ScanFolder(path, withPrefix ? lowPrefix + lowName + "/" : str());
    } else {
      FileNameMap().Set(key, path);
    }
  }
}

void BuildFileIndex(bool firstPeek) {
  ReadExclusionFile(firstPeek ? "firstpeek.txt" : "final.txt");
  ScanFolder("assets", str());

  str activex;
  if (GetFileSetting("activex", activex) && activex == "1") return;

  str user = UserFolder();
  if (user.length() > 0) ScanFolder(user, "user:");
  str common = CommonFolder();
  if (common.length() > 0) ScanFolder(common, "common:");
}
