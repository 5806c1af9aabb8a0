#include "core/io/folders.h"

#include <cstring>
#include <string>

#include "core/base/log.h"
#include "core/io/file_settings.h"
#include "platform/api/os.h"

namespace {

// The buffer protocol shared by the folder queries.
int CopyOut(const std::string& text, char* buffer, int size) {
  if (!buffer) return -1;
  int needed = int(text.size()) + 1;
  if (size < needed) return needed;
  std::memcpy(buffer, text.c_str(), size_t(needed));
  return 0;
}

// Makes every missing folder along an absolute path.
bool MakeFolders(const std::string& path) {
  platform::Os& os = platform::os();
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (!os.MakeDir(path.substr(0, slash))) return false;
  }
  return os.MakeDir(path);
}

}  // namespace

str GetFullPath(const str& path) { return str(platform::os().AbsolutePath(path.c_str()).c_str()); }

int GetDesktopFolder(char* buffer, int size) {
  if (!buffer) return -1;
  std::string desktop = platform::os().SpecialFolderPath(platform::SpecialFolder::Desktop);
  for (const std::string& skipped : platform::os().TakeSkippedFiles())
    DebugLog("Folders: %s is no file (a folder, a pipe or a device); it is not read", skipped.c_str());
  if (desktop.empty()) return -1;
  return CopyOut(desktop, buffer, size);
}

int GetDataFolder(bool common, const char* gameFolder, char* buffer, int size) {
  platform::Os& os = platform::os();
  std::string base = os.SpecialFolderPath(common ? platform::SpecialFolder::CommonData
                                                 : platform::SpecialFolder::UserData);
  if (base.empty()) return -1;
  if (base.back() != '/') base += '/';

  str publisher;
  std::string publisherFolder =
      GetFileSetting("publisher", publisher) ? std::string(publisher.c_str()) + "/" : std::string("Mossgrave/");

  std::string publisherPath = base + publisherFolder;
  std::string gamePath = publisherPath + (gameFolder ? gameFolder : "");
  // The data folders of a fresh account may not exist yet: make the whole chain.
  if (!MakeFolders(publisherPath.substr(0, publisherPath.size() - 1))) return -1;
  if (gamePath.size() > publisherPath.size()) {
    while (gamePath.size() > 1 && gamePath.back() == '/') gamePath.pop_back();
    if (!os.MakeDir(gamePath)) return -1;
  }
  if (gamePath.back() != '/') gamePath += '/';
  return CopyOut(gamePath, buffer, size);
}
