#pragma once
// Builds "ZXML" containers for tests: the text packed with zlib behind the 12-byte header.

#include <zlib.h>

#include <cstdint>
#include <string>

namespace test_support {

inline void PutLittleEndian32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A container whose header tells the truth unless lengths are given.
inline std::string MakeZxml(const std::string& text, int64_t claimedPacked = -1, int64_t claimedText = -1) {
  uLongf packedLength = compressBound(static_cast<uLong>(text.size()));
  std::string packed(packedLength, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedLength, reinterpret_cast<const Bytef*>(text.data()),
           static_cast<uLong>(text.size()));
  packed.resize(packedLength);
  std::string out = "ZXML";
  PutLittleEndian32(out, static_cast<uint32_t>(claimedPacked >= 0 ? claimedPacked : packed.size()));
  PutLittleEndian32(out, static_cast<uint32_t>(claimedText >= 0 ? claimedText : text.size()));
  return out + packed;
}

}  // namespace test_support
