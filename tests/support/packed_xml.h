// Packed ("ZXML") documents with no NUL byte in them, as a hostile peer or file would send
// them: text handed around up to its first NUL still carries them whole. Header-only.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace test_support {

// A header whose two lengths have no zero byte: the packed length (2 GB) is cut to the bytes
// present, and the text length only bounds what may be unpacked.
inline std::string PackedHeaderWithoutNul(uint32_t textLength) {
  std::string header = "ZXML";
  for (uint32_t word : {0x7F7F7F7Fu, textLength})
    for (int shift = 0; shift < 32; shift += 8) header += static_cast<char>((word >> shift) & 0xFF);
  return header;
}

// The text packed behind a header announcing 16 MB, padded with blanks at its end until
// zlib's stream holds no zero byte; empty if no padding up to 255 blanks manages it.
inline std::string PackedWithoutNul(const std::string& text) {
  for (size_t pad = 0; pad < 256; ++pad) {
    const std::string padded = text + std::string(pad, ' ');
    uLongf length = compressBound(static_cast<uLong>(padded.size()));
    std::string packed(length, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(padded.data()),
             static_cast<uLong>(padded.size()));
    packed.resize(length);
    if (packed.find('\0') == std::string::npos) return PackedHeaderWithoutNul(0x01010101u) + packed;
  }
  return std::string();
}

// About `bytes` bytes of a packed body that unpacks to 159 times its size in one letter, behind
// a header announcing 33 MB. Its zlib stream never ends: the letter "a", then copies of the
// last 258 letters, each copy 13 bits in the fixed codes (length symbol 285, distance code 0).
// A copy's bits, written low bit first, never hold eight zeros in a row, so no byte is zero.
inline std::string PackedRunaway(size_t bytes) {
  std::string stream = "\x78\x01";  // zlib header: deflate, 32 KB window, no dictionary
  unsigned pending = 0;
  int count = 0;
  auto bit = [&](unsigned b) {
    pending |= b << count;
    if (++count == 8) {
      stream += static_cast<char>(pending);
      pending = 0;
      count = 0;
    }
  };
  auto code = [&](unsigned value, int length) {
    for (int i = length - 1; i >= 0; --i) bit((value >> i) & 1);
  };
  bit(0);  // not the last block
  bit(1);  // fixed codes: block type 1, written low bit first
  bit(0);
  code(0x30 + 'a', 8);  // the literal "a"
  while (stream.size() < bytes) {
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
  }
  return PackedHeaderWithoutNul(0x01FFFFFFu) + stream;
}

}  // namespace test_support
