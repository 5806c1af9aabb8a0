// Feeds arbitrary bytes (plain or "ZXML") to the string table as a spreadsheet file, then
// looks up every label it holds with arguments that are themselves escapes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TStringTable table;
  table.LoadFromMemory(input.data(), input.size());

  const str arguments[] = {str("one"), str("%%"), str("%missing%"), str("%"), str()};
  for (const auto& [label, text] : table.Texts()) {
    table.Lookup(label, 5, arguments);
    table.Lookup(label, 0, nullptr);
  }
  StrMap flash;
  table.GetFlashStrings(flash);
  return 0;
}
