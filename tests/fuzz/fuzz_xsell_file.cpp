// Feeds arbitrary bytes, plain or packed, to the cross-sell file reader: whatever the tree,
// the reader keeps at most seven games and never crashes or over-reads. Loaded as a file, the
// same bytes read alike, although a file is looked at (its size, a packed header) before it
// is read and its packed data read no further than its text can take.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/io/file_names.h"
#include "game/xsell/cross_sell_file.h"

namespace {

bool SameEntries(const TCrossSellFile& a, const TCrossSellFile& b) {
  if (a.entries.size() != b.entries.size()) return false;
  for (size_t i = 0; i < a.entries.size(); ++i) {
    const TCrossSellEntry& x = a.entries[i];
    const TCrossSellEntry& y = b.entries[i];
    if (x.description != y.description || x.linkText != y.linkText || x.link != y.link) return false;
  }
  return true;
}

bool SameFile(const TCrossSellFile& a, const TCrossSellFile& b) {
  return a.hasRoot == b.hasRoot && SameEntries(a, b) && a.ignoredEntries == b.ignoredEntries &&
         a.hasSiteLink == b.hasSiteLink && a.siteLink == b.siteLink && a.hasCenterText == b.hasCenterText &&
         a.centerText1 == b.centerText1 && a.centerText2 == b.centerText2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const TCrossSellFile file = ReadCrossSellBytes(input.data(), input.size());
  if (file.entries.size() > TCrossSellFile::kMaxEntries) std::abort();
  if (!file.hasRoot && (!file.entries.empty() || file.hasSiteLink || file.hasCenterText)) std::abort();

  RegisterMemoryFile("fuzz/xsell.xml", input.data(), static_cast<uint32_t>(input.size()));
  const TCrossSellFile loaded = LoadCrossSellFile("fuzz/xsell.xml");
  RegisterMemoryFile("fuzz/xsell.xml", nullptr, 0);
  if (!SameFile(file, loaded)) std::abort();
  return 0;
}
