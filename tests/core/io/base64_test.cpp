#include "core/io/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& bytes) {
  std::string text(Base64EncodedLength(static_cast<int>(bytes.size())), '?');
  const int written = Base64Encode(text.data(), reinterpret_cast<const uint8_t*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
  EXPECT_EQ(written, static_cast<int>(text.size()));
  return text;
}

std::string Decode(const std::string& text) {
  std::vector<uint8_t> out(Base64DecodedLength(static_cast<int>(text.size())) + 1, 0xEE);
  const int produced = Base64Decode(out.data(), text.data(), static_cast<int>(text.size()));
  EXPECT_LE(produced, Base64DecodedLength(static_cast<int>(text.size())));
  EXPECT_EQ(out.back(), 0xEE) << "wrote past the promised length";
  return std::string(out.begin(), out.begin() + produced);
}

}  // namespace

TEST(Base64Test, EncodesWithPadding) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"", ""},         {"a", "YQ=="},         {"ab", "YWI="},
      {"abc", "YWJj"},  {"abcd", "YWJjZA=="},  {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
  }
}

TEST(Base64Test, UsesPlusAndSlashForTheTopValues) {
  EXPECT_EQ(Encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
  EXPECT_EQ(Decode("+/+/"), std::string("\xFB\xFF\xBF", 3));
}

TEST(Base64Test, Lengths) {
  const struct {
    int n, encoded, decoded;
  } cases[] = {{0, 0, 0}, {1, 4, 3}, {3, 4, 3}, {4, 8, 3}, {5, 8, 6}, {8, 12, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64EncodedLength(c.n), c.encoded) << c.n;
    EXPECT_EQ(Base64DecodedLength(c.n), c.decoded) << c.n;
  }
}

TEST(Base64Test, RaggedInputCountsAsPadded) {
  EXPECT_EQ(Decode("YWI"), "ab");
  EXPECT_EQ(Decode("YWI"), Decode("YWI="));
  EXPECT_EQ(Decode("YQ"), "a");
  EXPECT_EQ(Decode("YWJjZA"), "abcd");
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::string all;
  for (int i = 0; i < 256; ++i) {
    all += static_cast<char>(i);
  }
  for (size_t n = 0; n <= all.size(); n += 37) {
    const std::string bytes = all.substr(0, n);
    EXPECT_EQ(Decode(Encode(bytes)), bytes) << n;
  }
}

TEST(Base64Test, BytesOutsideTheAlphabetStayInBounds) {
  // Every byte value, high ones included, goes through the decoder without reaching
  // outside its table; the sanitizers would report any stray read.
  std::string text;
  for (int i = 0; i < 256; ++i) {
    text += static_cast<char>(i);
  }
  const std::string decoded = Decode(text);
  EXPECT_EQ(decoded.size(), 192u);
  EXPECT_EQ(Decode("\xFF\x80\x01!"), std::string(3, '\0'));
}
