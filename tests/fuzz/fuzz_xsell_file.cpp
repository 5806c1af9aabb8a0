// Feeds arbitrary bytes to the cross-sell file reader as a parsed document: whatever the
// tree, the reader keeps at most seven games and never crashes or over-reads.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/io/xml_node.h"
#include "game/xsell/cross_sell_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TXmlNode document;
  document.ParseString(input.data(), input.size());
  const TCrossSellFile file = ReadCrossSellFile(document);
  if (file.entries.size() > TCrossSellFile::kMaxEntries) std::abort();
  if (!file.hasRoot && (!file.entries.empty() || file.hasSiteLink || file.hasCenterText)) std::abort();
  return 0;
}
