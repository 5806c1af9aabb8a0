#include "core/io/base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPad = '=';

// Indexed by the unsigned byte, so no input byte can reach outside the table.
constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> table{};
  for (int i = 0; i < 64; ++i) {
    table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  }
  return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

int Base64EncodedLength(int n) { return n <= 0 ? 0 : (n + 2) / 3 * 4; }

int Base64Encode(char* output, const uint8_t* input, int n) {
  int written = 0;
  for (int i = 0; i < n; i += 3) {
    const int left = n - i;
    const uint32_t group = (uint32_t{input[i]} << 16) | (left > 1 ? uint32_t{input[i + 1]} << 8 : 0u) |
                           (left > 2 ? uint32_t{input[i + 2]} : 0u);
    output[written++] = kAlphabet[(group >> 18) & 0x3F];
    output[written++] = kAlphabet[(group >> 12) & 0x3F];
    output[written++] = left > 1 ? kAlphabet[(group >> 6) & 0x3F] : kPad;
    output[written++] = left > 2 ? kAlphabet[group & 0x3F] : kPad;
  }
  return written;
}

int Base64DecodedLength(int n) { return n <= 0 ? 0 : (n + 3) / 4 * 3; }

int Base64Decode(uint8_t* output, const char* input, int n) {
  int produced = 0;
  for (int i = 0; i < n; i += 4) {
    char group[4];
    for (int k = 0; k < 4; ++k) {
      group[k] = i + k < n ? input[i + k] : kPad;
    }
    uint32_t bits = 0;
    for (char c : group) {
      bits = (bits << 6) | kDecode[static_cast<uint8_t>(c)];
    }
    output[produced] = static_cast<uint8_t>(bits >> 16);
    output[produced + 1] = static_cast<uint8_t>(bits >> 8);
    output[produced + 2] = static_cast<uint8_t>(bits);
    int bytes = 3;
    if (group[3] == kPad) {
      --bytes;
      if (group[2] == kPad) {
        --bytes;
      }
    }
    produced += bytes;
  }
  return produced;
}
