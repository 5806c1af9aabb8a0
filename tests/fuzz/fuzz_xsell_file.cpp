// Feeds arbitrary bytes, plain or packed, to the cross-sell file reader: whatever the tree,
// the reader keeps at most seven games and never crashes or over-reads.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/xsell/cross_sell_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const TCrossSellFile file = ReadCrossSellBytes(input.data(), input.size());
  if (file.entries.size() > TCrossSellFile::kMaxEntries) std::abort();
  if (!file.hasRoot && (!file.entries.empty() || file.hasSiteLink || file.hasCenterText)) std::abort();
  return 0;
}
