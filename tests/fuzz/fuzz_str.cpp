// Drives str's searching, replacing, erasing and UTF-8 walking with arbitrary bytes:
// the input holds a text, a pattern and a replacement separated by NULs, and its first
// two bytes choose flags and positions.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/str.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int flags = data[0] & 7;
  const int position = int(int8_t(data[1]));
  std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string parts[3];
  for (int i = 0, start = 0; i < 3; ++i) {
    size_t end = rest.find('\0', size_t(start));
    if (end == std::string::npos) end = rest.size();
    if (size_t(start) <= rest.size()) parts[i] = rest.substr(size_t(start), end - size_t(start));
    start = int(end) + 1;
  }

  str text(parts[0].c_str());
  str copy(text);
  copy.Replace(parts[1].c_str(), parts[2].c_str(), flags, position);
  (void)text.Find(parts[1].c_str(), flags, position);
  (void)text.FindChar(parts[1].empty() ? 'a' : parts[1][0], flags, position);
  (void)text.Substr(position, int(int8_t(data[0])));
  str erased(text);
  erased.Erase(position, int(int8_t(data[0])));
  str built;
  int at = 0;
  for (const std::string& part : parts) at = built.Put(at, part.data(), int(part.size()), (flags & 1) != 0);

  // Walking the text by sequence length always ends at its NUL.
  for (const char* p = text.c_str(); *p;) {
    (void)Utf8Decode(p);
    int n = Utf8CharLength(p);
    for (int i = 0; i < n && *p; ++i) ++p;
  }
  return 0;
}
