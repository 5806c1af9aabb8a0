// Feeds arbitrary bytes to the preferences store as its "user:prefs.dat" (chunk form or
// the older XML form): loading must stay in bounds however the file is damaged, and the
// store must stay usable afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/io/file_names.h"
#include "core/io/file_settings.h"
#include "core/io/prefs.h"
#include "platform/linux/linux_os.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::InstallLinuxOs();
    SetFileSettingLookup([](const char* key, str& value) {
      if (str(key) == "encryptionkey") value = "Fuzz1234keyA";
      else if (str(key) == "installkey") value = "fuzz";
      else return false;
      return true;
    });
    return true;
  }();
  (void)ready;
  if (size > 1 << 20) return 0;

  static const uint8_t kEmpty = 0;
  RegisterMemoryFile("user:prefs.dat", size ? data : &kEmpty, static_cast<uint32_t>(size));
  {
    TPrefs prefs(false);  // a store that may not save never writes over the input
    const int users = prefs.GetUserCount();
    if (users < 0 || users > TPrefs::kMaxUserRecord) abort();
    for (int user = -1; user < users && user < 4; ++user) (void)prefs.GetString("name", "", user);
    prefs.SetString("name", "x", users, false);
    if (prefs.GetUserCount() != users + 1 && users < TPrefs::kMaxUserRecord) abort();
    prefs.DeleteUser(-1);
    prefs.DeleteUser(0);
  }
  RegisterMemoryFile("user:prefs.dat", nullptr, 0);
  return 0;
}
