#include "core/io/blowfish.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string ToHex(const uint8_t* bytes, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (size_t i = 0; i < n; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

// Fractional part of sum_k 16^(d-k) / (8k + j), for the digit-extraction formula of pi.
double PiSeries(int j, int d) {
  double sum = 0.0;
  for (int k = 0; k <= d; ++k) {
    const int64_t denominator = 8 * k + j;
    int64_t power = 1;
    int64_t base = 16 % denominator;
    for (int e = d - k; e > 0; e >>= 1) {
      if (e & 1) power = power * base % denominator;
      base = base * base % denominator;
    }
    sum += static_cast<double>(power) / static_cast<double>(denominator);
    sum -= std::floor(sum);
  }
  for (int k = d + 1; k <= d + 20; ++k) {
    sum += std::pow(16.0, d - k) / (8 * k + j);
  }
  return sum - std::floor(sum);
}

// The hexadecimal digit of pi's fraction at position d (0-based), computed directly.
int PiHexDigit(int d) {
  double x = 4 * PiSeries(1, d) - 2 * PiSeries(4, d) - PiSeries(5, d) - PiSeries(6, d);
  x -= std::floor(x);
  return static_cast<int>(x * 16);
}

}  // namespace

TEST(BlowfishTest, StartingTablesAreTheDigitsOfPi) {
  EXPECT_EQ(kBlowfishInitialP[0], 0x243F6A88u);
  EXPECT_EQ(kBlowfishInitialP[17], 0x8979FB1Bu);
  EXPECT_EQ(kBlowfishInitialS[0][0], 0xD1310BA6u);
  // Sampled words throughout the tables, checked digit by digit against the formula.
  for (int word = 0; word < 18 + 1024; word += 41) {
    const uint32_t value = word < 18 ? kBlowfishInitialP[word]
                                     : kBlowfishInitialS[(word - 18) / 256][(word - 18) % 256];
    uint32_t expected = 0;
    for (int digit = 0; digit < 8; ++digit) {
      expected = (expected << 4) | static_cast<uint32_t>(PiHexDigit(word * 8 + digit));
    }
    EXPECT_EQ(value, expected) << "word " << word;
  }
}

TEST(BlowfishTest, MatchesPublishedEcbVectors) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
  };
  for (const auto& c : cases) {
    TBlowfish cipher;
    const std::vector<uint8_t> key = Hex(c.key);
    cipher.SetKey(key.data(), static_cast<int>(key.size()));
    std::vector<uint8_t> block = Hex(c.plain);
    cipher.EncryptBlock(block.data());
    EXPECT_EQ(ToHex(block.data(), 8), c.cipher) << "key " << c.key;
    cipher.DecryptBlock(block.data());
    EXPECT_EQ(ToHex(block.data(), 8), c.plain) << "key " << c.key;
  }
}

TEST(BlowfishTest, MatchesPublishedVectorsForShortKeys) {
  // Keys made of the first n bytes of one long key, plaintext FEDCBA9876543210.
  const std::vector<uint8_t> longKey = Hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
  const char* expected[] = {
      "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
      "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
      "15750E7A4F4EC577",
  };
  for (int n = 1; n <= 9; ++n) {
    TBlowfish cipher;
    cipher.SetKey(longKey.data(), n);
    std::vector<uint8_t> block = Hex("FEDCBA9876543210");
    cipher.EncryptBlock(block.data());
    EXPECT_EQ(ToHex(block.data(), 8), expected[n - 1]) << n << "-byte key";
  }
}

TEST(BlowfishTest, SetKeyStartsAfreshEachTime) {
  const std::vector<uint8_t> first = Hex("0123456789ABCDEF");
  const std::vector<uint8_t> zero = Hex("0000000000000000");
  TBlowfish reused;
  reused.SetKey(first.data(), 8);
  reused.SetKey(zero.data(), 8);
  std::vector<uint8_t> block = Hex("0000000000000000");
  reused.EncryptBlock(block.data());
  EXPECT_EQ(ToHex(block.data(), 8), "4EF997456198DD78");
}

TEST(BlowfishTest, BufferPaddingAddsOneToEightBytes) {
  TBlowfish cipher;
  const std::vector<uint8_t> key = Hex("0011223344556677");
  cipher.SetKey(key.data(), 8);
  const uint8_t data[17] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (int n = 0; n <= 17; ++n) {
    const std::vector<uint8_t> sealed = cipher.EncryptBuffer(data, n);
    EXPECT_EQ(static_cast<int>(sealed.size()), n + 8 - n % 8) << n;
    const std::vector<uint8_t> opened = cipher.DecryptBuffer(sealed.data(), static_cast<int>(sealed.size()));
    EXPECT_EQ(opened, std::vector<uint8_t>(data, data + n)) << n;
  }
}

TEST(BlowfishTest, EmptyInputBecomesOneBlockOfEights) {
  TBlowfish cipher;
  const std::vector<uint8_t> sealed = cipher.EncryptBuffer(nullptr, 0);
  ASSERT_EQ(sealed.size(), 8u);
  std::vector<uint8_t> block = sealed;
  cipher.DecryptBlock(block.data());
  EXPECT_EQ(block, std::vector<uint8_t>(8, 8));
}

TEST(BlowfishTest, DecryptingDamagedDataGivesNothingOrStaysInBounds) {
  TBlowfish cipher;
  EXPECT_TRUE(cipher.DecryptBuffer(nullptr, 0).empty());
  // Blocks whose last deciphered byte is a count that does not fit are refused.
  for (uint8_t last : {uint8_t{0x80}, uint8_t{0xFF}, uint8_t{20}, uint8_t{9}}) {
    std::vector<uint8_t> plain(8, 0);
    plain[7] = last;
    std::vector<uint8_t> block = plain;
    cipher.EncryptBlock(block.data());
    EXPECT_TRUE(cipher.DecryptBuffer(block.data(), 8).empty()) << int{last};
  }
  // A count of 0 keeps everything; a ragged length is filled with zeros first.
  std::vector<uint8_t> block(8, 0);
  cipher.EncryptBlock(block.data());
  EXPECT_EQ(cipher.DecryptBuffer(block.data(), 8).size(), 8u);
  const std::vector<uint8_t> ragged = {1, 2, 3};
  EXPECT_LE(cipher.DecryptBuffer(ragged.data(), 3).size(), 3u);
}
