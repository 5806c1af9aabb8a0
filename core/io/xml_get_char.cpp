#include "core/io/xml_get_char.h"

int TGetChar::ReadUtf8Char(std::string& out) {
  const int lead = GetChar();
  if (lead < 0) return -1;
  out += static_cast<char>(lead);
  int following = 0;
  if (lead >= 0xF0) {
    following = 3;
  } else if (lead >= 0xE0) {
    following = 2;
  } else if (lead >= 0xC0) {
    following = 1;
  }
  for (int i = 0; i < following; ++i) {
    const int next = GetChar();
    if (next < 0) break;
    out += static_cast<char>(next);
  }
  return lead;
}

int TGetCharString::GetChar() {
  if (position_ >= length_) return -1;
  return static_cast<unsigned char>(bytes_[position_++]);
}

int TGetCharString::UngetChar(int c) {
  if (position_ == 0) return -1;
  --position_;
  return c;
}
