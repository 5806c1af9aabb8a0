// Feeds arbitrary bytes to the ".qzp" directory reader as a whole archive file, then touches
// every byte of every entry it accepts: an entry that points outside the file shows up as an
// over-read under AddressSanitizer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/io/archive_directory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Copy into an exactly sized heap block so reads past the end are caught.
  std::vector<uint8_t> file(data, data + size);
  const uint8_t* bytes = file.empty() ? nullptr : file.data();

  size_t limit = ArchiveDirectoryReadLimit(bytes, file.size(), file.size());
  if (limit > file.size()) __builtin_trap();
  TArchiveDirectory dir = ParseArchiveDirectory(bytes, limit, file.size());
  (void)DescribeArchiveDamage(dir, "fuzz.qzp");

  unsigned sum = 0;
  for (const TArchiveEntry& e : dir.entries) {
    for (uint32_t i = 0; i < e.length; ++i) sum += bytes[size_t(e.offset) + i];
  }
  return int(sum & 0);
}
