#include "core/io/blowfish.h"

#include <cstring>
#include <utility>

namespace {

uint32_t ReadBigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void WriteBigEndian(uint32_t value, uint8_t* p) {
  p[0] = static_cast<uint8_t>(value >> 24);
  p[1] = static_cast<uint8_t>(value >> 16);
  p[2] = static_cast<uint8_t>(value >> 8);
  p[3] = static_cast<uint8_t>(value);
}

}  // namespace

TBlowfish::TBlowfish() {
  std::memcpy(p_, kBlowfishInitialP, sizeof p_);
  std::memcpy(s_, kBlowfishInitialS, sizeof s_);
}

uint32_t TBlowfish::Mix(uint32_t half) const {
  const uint32_t a = s_[0][half >> 24];
  const uint32_t b = s_[1][(half >> 16) & 0xFF];
  const uint32_t c = s_[2][(half >> 8) & 0xFF];
  const uint32_t d = s_[3][half & 0xFF];
  return ((a + b) ^ c) + d;
}

void TBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left;
  uint32_t r = right;
  for (int round = 0; round < kBlowfishRounds; ++round) {
    l ^= p_[round];
    r ^= Mix(l);
    std::swap(l, r);
  }
  std::swap(l, r);  // the last round does not swap
  r ^= p_[kBlowfishRounds];
  l ^= p_[kBlowfishRounds + 1];
  left = l;
  right = r;
}

void TBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
  uint32_t l = left;
  uint32_t r = right;
  for (int round = kBlowfishRounds + 1; round > 1; --round) {
    l ^= p_[round];
    r ^= Mix(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

void TBlowfish::EncryptBlock(uint8_t block[8]) const {
  uint32_t left = ReadBigEndian(block);
  uint32_t right = ReadBigEndian(block + 4);
  EncryptBlock(left, right);
  WriteBigEndian(left, block);
  WriteBigEndian(right, block + 4);
}

void TBlowfish::DecryptBlock(uint8_t block[8]) const {
  uint32_t left = ReadBigEndian(block);
  uint32_t right = ReadBigEndian(block + 4);
  DecryptBlock(left, right);
  WriteBigEndian(left, block);
  WriteBigEndian(right, block + 4);
}

void TBlowfish::SetKey(const uint8_t* key, int n) {
  std::memcpy(p_, kBlowfishInitialP, sizeof p_);
  std::memcpy(s_, kBlowfishInitialS, sizeof s_);
  if (key != nullptr && n > 0) {
    int next = 0;
    for (uint32_t& word : p_) {
      uint32_t keyWord = 0;
      for (int i = 0; i < 4; ++i) {
        keyWord = (keyWord << 8) | key[next];
        next = (next + 1) % n;
      }
      word ^= keyWord;
    }
  }
  // Each encipherment of the running block replaces the next two words of state.
  uint32_t left = 0;
  uint32_t right = 0;
  for (int i = 0; i < kBlowfishRounds + 2; i += 2) {
    EncryptBlock(left, right);
    p_[i] = left;
    p_[i + 1] = right;
  }
  for (auto& box : s_) {
    for (int i = 0; i < 256; i += 2) {
      EncryptBlock(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
}

std::vector<uint8_t> TBlowfish::EncryptBuffer(const uint8_t* input, int n) const {
  if (input == nullptr || n < 0) {
    n = 0;
  }
  const int pad = 8 - n % 8;
  std::vector<uint8_t> out(static_cast<size_t>(n) + pad, static_cast<uint8_t>(pad));
  if (n > 0) {
    std::memcpy(out.data(), input, n);
  }
  for (size_t offset = 0; offset < out.size(); offset += 8) {
    EncryptBlock(out.data() + offset);
  }
  return out;
}

std::vector<uint8_t> TBlowfish::DecryptBuffer(const uint8_t* input, int n) const {
  if (input == nullptr || n <= 0) {
    return {};
  }
  std::vector<uint8_t> out((static_cast<size_t>(n) + 7) / 8 * 8, 0);
  std::memcpy(out.data(), input, n);
  for (size_t offset = 0; offset < out.size(); offset += 8) {
    DecryptBlock(out.data() + offset);
  }
  const int pad = static_cast<int8_t>(out[n - 1]);
  const int kept = n - pad;
  if (kept < 0 || kept > n) {
    return {};
  }
  out.resize(kept);
  return out;
}
