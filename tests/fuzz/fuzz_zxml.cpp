// Feeds arbitrary "ZXML" containers (the magic is put in front when missing) to the
// unpacker and the reader: a header that lies about its lengths must never cause an
// over-read or an allocation beyond the announced, capped size.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/xml_node.h"
#include "core/io/zxml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string container(reinterpret_cast<const char*>(data), size);
  if (!IsZxml(container.data(), container.size())) container.insert(0, "ZXML");

  std::string text;
  ZxmlInflate(container.data(), container.size(), text);
  if (text.size() > kZxmlMaxTextSize) __builtin_trap();

  TXmlNode document;
  document.ParseCompressed(container.data(), container.size());
  return 0;
}
