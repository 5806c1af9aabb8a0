#include "core/io/crypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/io/base64.h"
#include "core/io/blowfish.h"

namespace {

constexpr const char* kKey = "Zq3xK9mPw2Ab";

std::vector<uint8_t> Seal(TCrypt& crypt, const std::string& plain, bool base64) {
  const int needed = crypt.Encrypt(plain.data(), static_cast<int>(plain.size()), nullptr, 0, base64);
  std::vector<uint8_t> out(needed);
  EXPECT_EQ(crypt.Encrypt(plain.data(), static_cast<int>(plain.size()), out.data(), needed, base64), 0);
  return out;
}

std::string Open(TCrypt& crypt, const std::vector<uint8_t>& sealed, int n, bool base64) {
  const int needed = crypt.Decrypt(sealed.data(), n, nullptr, 0, base64);
  std::string out(needed, '\0');
  EXPECT_EQ(crypt.Decrypt(sealed.data(), n, out.data(), needed, base64), 0);
  return out;
}

}  // namespace

TEST(CryptTest, KeyTextIsNormalisedToTwelveCharactersEndingInAAA) {
  const struct {
    const char* given;
    const char* used;
  } cases[] = {
      {"Zq3xK9mPw2Ab", "Zq3xK9mPwAAA"},
      {"Zq3xK", "Zq3xKAAAAAAA"},
      {"", "AAAAAAAAAAAA"},
      {"Zq3xK9mPw2AbCdEfGhIj", "Zq3xK9mPwAAA"},
      {"Zq3xK9mPwAAA", "Zq3xK9mPwAAA"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(TCrypt::NormalizeKeyText(c.given).c_str(), c.used) << c.given;
  }
}

TEST(CryptTest, KeyBytesAreTheBase64OfTheKeyText) {
  // The cipher equals a raw Blowfish keyed with the nine bytes the text decodes to.
  TCrypt crypt(kKey);
  uint8_t keyBytes[9];
  ASSERT_EQ(Base64Decode(keyBytes, "Zq3xK9mPwAAA", 12), 9);
  TBlowfish reference;
  reference.SetKey(keyBytes, 9);
  const std::string plain = "hello, gym";
  const std::vector<uint8_t> ours = Seal(crypt, plain, false);
  const std::vector<uint8_t> theirs =
      reference.EncryptBuffer(reinterpret_cast<const uint8_t*>(plain.data()), static_cast<int>(plain.size()));
  EXPECT_EQ(ours, theirs);
}

TEST(CryptTest, EquivalentKeyTextsGiveTheSameCipher) {
  const std::string plain = "score=1200&name=Kesh";
  TCrypt reference("Zq3xK9mPwAAA");
  const std::vector<uint8_t> expected = Seal(reference, plain, false);
  for (const char* key : {"Zq3xK9mPw2Ab", "Zq3xK9mPw///", "Zq3xK9mPw2AbXYZ"}) {
    TCrypt crypt(key);
    EXPECT_EQ(Seal(crypt, plain, false), expected) << key;
  }
  TCrypt shortKey("Zq3xK");
  TCrypt padded("Zq3xKAAAAAAA");
  EXPECT_EQ(Seal(shortKey, plain, false), Seal(padded, plain, false));
  TCrypt other("Zq3xK9mPvAAA");
  EXPECT_NE(Seal(other, plain, false), expected);
}

TEST(CryptTest, RoundTripsEveryLengthWithAndWithoutBase64) {
  TCrypt crypt(kKey);
  std::string plain;
  for (int n = 0; n <= 17; ++n) {
    for (bool base64 : {false, true}) {
      const std::vector<uint8_t> sealed = Seal(crypt, plain, base64);
      const int m = n + 8 - n % 8;
      if (base64) {
        EXPECT_EQ(crypt.GetLastLength(), Base64EncodedLength(m) + 1);
        EXPECT_EQ(sealed.back(), 0) << "text must end in a NUL";
        EXPECT_EQ(Open(crypt, sealed, static_cast<int>(sealed.size()) - 1, true), plain);
      } else {
        EXPECT_EQ(crypt.GetLastLength(), m);
        EXPECT_EQ(Open(crypt, sealed, static_cast<int>(sealed.size()), false), plain);
      }
      EXPECT_EQ(crypt.GetLastLength(), n);
    }
    plain += static_cast<char>(0xF0 + n);
  }
}

TEST(CryptTest, SizeQueryWritesNothingUntilTheBufferFits) {
  TCrypt crypt(kKey);
  const char plain[] = "abcdefgh";  // 8 bytes: a full block of padding follows
  EXPECT_EQ(crypt.Encrypt(plain, 8, nullptr, 0, false), 16);
  EXPECT_EQ(crypt.GetLastLength(), 0);

  const int textSize = crypt.Encrypt(plain, 8, nullptr, 0, true);
  EXPECT_EQ(textSize, Base64EncodedLength(16) + 1);
  std::vector<char> small(textSize - 1, 'x');
  EXPECT_EQ(crypt.Encrypt(plain, 8, small.data(), textSize - 1, true), textSize);
  EXPECT_EQ(std::string(small.begin(), small.end()), std::string(textSize - 1, 'x'));
  std::vector<char> exact(textSize, 'x');
  EXPECT_EQ(crypt.Encrypt(plain, 8, exact.data(), textSize, true), 0);
  EXPECT_EQ(std::strlen(exact.data()), static_cast<size_t>(textSize - 1));

  std::vector<char> sealed(16);
  ASSERT_EQ(crypt.Encrypt(plain, 8, sealed.data(), 16, false), 0);
  std::vector<char> tooSmall(7, 'y');
  EXPECT_EQ(crypt.Decrypt(sealed.data(), 16, tooSmall.data(), 7, false), 8);
  EXPECT_EQ(std::string(tooSmall.begin(), tooSmall.end()), std::string(7, 'y'));
}

TEST(CryptTest, DecryptStringStopsAtTheFirstNul) {
  TCrypt crypt(kKey);
  const std::string withNul("player\0rest", 11);
  const std::vector<uint8_t> text = Seal(crypt, withNul, true);
  EXPECT_STREQ(crypt.DecryptString(reinterpret_cast<const char*>(text.data())).c_str(), "player");

  const std::vector<uint8_t> plainText = Seal(crypt, "no terminator", true);
  EXPECT_STREQ(crypt.DecryptString(reinterpret_cast<const char*>(plainText.data())).c_str(), "no terminator");
}

TEST(CryptTest, WrongKeyOrDamagedTextYieldsNoCrash) {
  TCrypt writer(kKey);
  TCrypt reader("BBBBBBBBBAAA");
  const std::vector<uint8_t> text = Seal(writer, "secret progress", true);
  const str opened = reader.DecryptString(reinterpret_cast<const char*>(text.data()));
  EXPECT_STRNE(opened.c_str(), "secret progress");

  for (const char* junk : {"", "=", "@@@@", "\xFF\xFE\x80", "YWJj", "not base64 at all!"}) {
    const str result = writer.DecryptString(junk);
    EXPECT_LE(result.length(), static_cast<int>(std::strlen(junk)));
  }
}
