// Feeds arbitrary bytes to the hiscore cache reader twice: as a whole file (which the
// checksum mostly refuses), and as the text inside a file sealed with the right key, so
// the XML reading behind the checksum is reached as well. Whatever loads must write and
// read back to the same tables.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/io/crypt.h"
#include "core/online/hiscore_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  static TCrypt crypt("Fuzz1234keyA");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  HiscoreLocalData loaded;
  const HiscoreCacheRead raw = OpenHiscoreCache(bytes, crypt, loaded);
  if (raw != HiscoreCacheRead::Loaded && !(loaded.tables.empty() && loaded.accounts.empty() && loaded.medals.empty()))
    abort();

  HiscoreLocalData fromText;
  ReadHiscoreCacheText(bytes.c_str(), fromText);
  for (const auto& [name, table] : fromText.tables)
    if (table.rows.empty() || table.rows.size() > static_cast<size_t>(kHiscoreMaxRows)) abort();
  for (const auto& [player, account] : fromText.accounts)
    if (!account.password.empty()) abort();  // a password is never read from the file

  const std::string sealed = SealHiscoreCache(fromText, crypt);
  HiscoreLocalData again;
  if (OpenHiscoreCache(sealed, crypt, again) != HiscoreCacheRead::Loaded) abort();
  if (again.tables.size() != fromText.tables.size() || again.medals.size() != fromText.medals.size()) abort();
  return 0;
}
