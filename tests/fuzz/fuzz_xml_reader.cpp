// Feeds arbitrary bytes to the forgiving XML reader, writes the tree it built and reads the
// text back: no step may crash, over-read or recurse without bound. (The text need not
// read back as the same tree: names are written as they are, and "=" in text gains blanks.)

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/io/xml_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exactly sized heap copy, so reads past the end are caught.
  const std::string input(reinterpret_cast<const char*>(data), size);
  TXmlNode document;
  document.ParseString(input.data(), input.size());

  const str written = document.ToString();
  TXmlNode reread;
  reread.ParseString(written.c_str());
  reread.ToString();
  return 0;
}
