#pragma once

#include <cstdint>
#include <vector>

#include "core/io/blowfish_tables.h"

// The Blowfish block cipher in ECB mode. Each 8-byte block is read as two big-endian
// 32-bit halves (bytes 0 to 3 the left half), so results match the reference cipher
// bit for bit.
class TBlowfish {
 public:
  // Starts from the standard tables with no key mixed in.
  TBlowfish();

  // Resets the tables and runs the key schedule over n key bytes (the bytes cycle when
  // they run out). An empty key leaves the standard tables mixed with no key bytes.
  void SetKey(const uint8_t* key, int n);

  void EncryptBlock(uint32_t& left, uint32_t& right) const;
  void DecryptBlock(uint32_t& left, uint32_t& right) const;
  // In place on one 8-byte block.
  void EncryptBlock(uint8_t block[8]) const;
  void DecryptBlock(uint8_t block[8]) const;

  // The input followed by p = 8 - (n mod 8) bytes of value p (1 to 8), each block
  // enciphered on its own.
  std::vector<uint8_t> EncryptBuffer(const uint8_t* input, int n) const;
  // Deciphers (a ragged tail is filled with zeros first) and strips the padding named by
  // the last input byte; empty when that count does not fit the input.
  std::vector<uint8_t> DecryptBuffer(const uint8_t* input, int n) const;

 private:
  uint32_t Mix(uint32_t half) const;

  uint32_t p_[kBlowfishRounds + 2];
  uint32_t s_[4][256];
};
