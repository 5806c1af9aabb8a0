#include "core/online/hiscore_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/crypt.h"
#include "tests/support/log_capture.h"
#include "tests/support/packed_xml.h"

namespace {

constexpr const char* kKey = "Vb3KpQ7nXe0A";

HiscoreLocalData SampleData() {
  HiscoreLocalData data;
  data.accounts["Ann"] = HiscoreAccount{"Ann", "ann_online", "secret"};
  HiscoreTable& table = data.tables["brellum-zint_webstory"];
  table.name = "brellum-zint_webstory";
  HiscoreRow full;
  full.rank = 1;
  full.score = 1200;
  full.name = "Ann";
  full.gameData = "level 3 \"hard\" <b>";
  full.serverData = "<extra/>";
  full.version = "1.2";
  full.flag = true;
  full.sent = true;
  full.guid = "0123456789abcdef0123456789abcdef";
  HiscoreRow bare;
  bare.rank = 2;
  bare.score = 900;
  bare.flag = true;
  table.rows = {full, bare};
  data.medals["Ann"] = {HiscoreMedal{"gold", "game", "", "g", true},
                        HiscoreMedal{"speed", "type", "brellum-zint_webstory", "", false}};
  return data;
}

std::string Seal(const std::string& text, TCrypt& crypt) {
  const int size = crypt.Encrypt(text.c_str(), int(text.size()) + 1, nullptr, 0, false);
  std::string body(size_t(size), '\0');
  crypt.Encrypt(text.c_str(), int(text.size()) + 1, body.data(), size, false);
  const uint32_t sum = HiscoreCacheChecksum(reinterpret_cast<const uint8_t*>(body.data()), body.size());
  const uint8_t word[4] = {uint8_t(sum), uint8_t(sum >> 8), uint8_t(sum >> 16), uint8_t(sum >> 24)};
  std::string trailer(8, '\0');
  crypt.Encrypt(word, 4, trailer.data(), 8, false);
  return body + trailer;
}

TEST(HiscoreCache, ChecksumFoldsBytesIntoFourLanes) {
  const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05};
  EXPECT_EQ(HiscoreCacheChecksum(bytes, 5), 0x04030204u);  // bytes 04 02 03 04, lowest first
  EXPECT_EQ(HiscoreCacheChecksum(bytes, 0), 0u);
}

TEST(HiscoreCache, EverythingButThePasswordSurvivesARoundTrip) {
  TCrypt crypt(kKey);
  const std::string file = SealHiscoreCache(SampleData(), crypt);
  EXPECT_EQ(file.size() % 8, 0u);
  HiscoreLocalData back;
  ASSERT_EQ(OpenHiscoreCache(file, crypt, back), HiscoreCacheRead::Loaded);

  ASSERT_EQ(back.accounts.count("Ann"), 1u);
  EXPECT_EQ(back.accounts["Ann"].accountName, "ann_online");
  EXPECT_EQ(back.accounts["Ann"].password, "");
  EXPECT_EQ(BuildHiscoreCacheText(SampleData()).find("secret"), std::string::npos);

  const HiscoreTable& table = back.tables.at("brellum-zint_webstory");
  ASSERT_EQ(table.rows.size(), 2u);
  const HiscoreRow& full = table.rows[0];
  EXPECT_EQ(full.rank, 1);
  EXPECT_EQ(full.score, 1200);
  EXPECT_EQ(full.name, "Ann");
  EXPECT_EQ(full.gameData, "level 3 \"hard\" <b>");
  EXPECT_EQ(full.serverData, "<extra/>");
  EXPECT_EQ(full.version, "1.2");
  EXPECT_TRUE(full.sent);
  EXPECT_TRUE(full.flag);
  EXPECT_EQ(full.guid, "0123456789abcdef0123456789abcdef");
  const HiscoreRow& bare = table.rows[1];
  EXPECT_EQ(bare.score, 900);
  EXPECT_FALSE(bare.sent);
  EXPECT_EQ(bare.name + bare.guid + bare.gameData + bare.serverData + bare.version, "");

  const auto& medals = back.medals.at("Ann");
  ASSERT_EQ(medals.size(), 2u);
  EXPECT_EQ(medals[0].name, "gold");
  EXPECT_EQ(medals[0].scope, "game");
  EXPECT_EQ(medals[0].gameData, "g");
  EXPECT_TRUE(medals[0].sent);
  EXPECT_EQ(medals[1].scope, "type");
  EXPECT_EQ(medals[1].mode, "brellum-zint_webstory");
  EXPECT_FALSE(medals[1].sent);
}

TEST(HiscoreCache, EmptyOptionalFieldsAreNotWritten) {
  HiscoreLocalData data;
  HiscoreRow bare;
  bare.rank = 1;
  bare.score = 5;
  data.tables["m"] = HiscoreTable{"m", {bare}};
  const std::string text = BuildHiscoreCacheText(data);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n", 0), 0u);
  for (const char* attribute : {"guid=", " name=", "gameData=", "serverData=", "version="})
    EXPECT_EQ(text.find(attribute, text.find("<row")), std::string::npos) << attribute;
  for (const char* attribute : {"rank=\"1\"", "score=\"5\"", "submit=\"0\""})
    EXPECT_NE(text.find(attribute), std::string::npos) << attribute;
}

TEST(HiscoreCache, AnyChangedByteOrAShortFileLoadsNothing) {
  TCrypt crypt(kKey);
  const std::string file = SealHiscoreCache(SampleData(), crypt);
  HiscoreLocalData data;
  for (size_t at : {size_t(0), size_t(7), file.size() / 2, file.size() - 9, file.size() - 1}) {
    std::string changed = file;
    changed[at] = char(changed[at] ^ 0x20);
    EXPECT_EQ(OpenHiscoreCache(changed, crypt, data), HiscoreCacheRead::ChecksumMismatch) << at;
    EXPECT_TRUE(data.tables.empty() && data.accounts.empty() && data.medals.empty());
  }
  EXPECT_EQ(OpenHiscoreCache(file.substr(0, 8), crypt, data), HiscoreCacheRead::TooShort);
  EXPECT_EQ(OpenHiscoreCache("", crypt, data), HiscoreCacheRead::TooShort);
  // Another key deciphers the trailer into another word.
  TCrypt other("OtherKey1234");
  EXPECT_EQ(OpenHiscoreCache(file, other, data), HiscoreCacheRead::ChecksumMismatch);
}

TEST(HiscoreCache, ReaderSkipsWhatDoesNotFitAndKeepsTheLaterOfTwoTables) {
  TCrypt crypt(kKey);
  const std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<user player=\"Ann\" name=\"a1\" pass=\"stored-long-ago\"/>"
      "<score name=\"m\"><row rank=\"1\" score=\"10\" submit=\"1\"/></score>"
      "<score name=\"empty\"></score>"
      "<unknown><row score=\"3\"/></unknown>"
      "<score name=\"m\"><note/><row rank=\"1\" score=\"20\" submit=\"7\"/><row score=\"x\" submit=\"0\"/></score>"
      "<medals user=\"\"><medal medalname=\"lost\"/></medals>"
      "<medals user=\"Ann\"><medal medalname=\"m1\" submit=\"-1\"/><other/></medals>";
  HiscoreLocalData data;
  ASSERT_EQ(OpenHiscoreCache(Seal(text, crypt), crypt, data), HiscoreCacheRead::Loaded);
  EXPECT_EQ(data.accounts.at("Ann").password, "");  // a password left by an older file is dropped
  ASSERT_EQ(data.tables.size(), 1u);
  const auto& rows = data.tables.at("m").rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].score, 20);
  EXPECT_TRUE(rows[0].sent);
  EXPECT_EQ(rows[1].score, 0);
  EXPECT_FALSE(rows[1].sent);
  ASSERT_EQ(data.medals.size(), 1u);
  ASSERT_EQ(data.medals.at("Ann").size(), 1u);
  EXPECT_FALSE(data.medals.at("Ann")[0].sent);
}

// The game writes its cache as plain text, so a packed body, even under the right key and
// checksum, is no file of the game's: it is not unpacked.
TEST(HiscoreCache, APackedBodyIsNotRead) {
  TCrypt crypt(kKey);
  const std::string packed = test_support::PackedWithoutNul(BuildHiscoreCacheText(SampleData()));
  ASSERT_FALSE(packed.empty());
  test_support::LogCapture log;
  HiscoreLocalData data;
  ASSERT_EQ(OpenHiscoreCache(Seal(packed, crypt), crypt, data), HiscoreCacheRead::Loaded);
  EXPECT_TRUE(data.tables.empty());
  EXPECT_TRUE(data.accounts.empty());
  EXPECT_TRUE(data.medals.empty());
  EXPECT_TRUE(log.Contains("packed")) << log.Text();
  EXPECT_FALSE(log.Contains("ZXML")) << log.Text();
}

// A number past the int range is never wrapped: a row whose score or rank does not fit is left
// out (a made-up score could be sent as the player's), while a sent flag, which only asks
// "1 or more", reads a huge number as the large number it is.
TEST(HiscoreCache, NumbersPastTheIntRangeAreNeverWrapped) {
  TCrypt crypt(kKey);
  const std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<score name=\"m\">"
      "<row rank=\"1\" score=\"2147483648\" submit=\"0\" name=\"wrapped-negative\"/>"
      "<row rank=\"1\" score=\"4294967296\" submit=\"0\" name=\"wrapped-zero\"/>"
      "<row rank=\"99999999999\" score=\"7\" submit=\"0\" name=\"huge-rank\"/>"
      "<row rank=\"1\" score=\"2147483647\" submit=\"4294967296\" name=\"largest\"/>"
      "<row rank=\"2\" score=\"5\" submit=\"-99999999999\" name=\"plain\"/>"
      "</score>"
      "<medals user=\"Ann\"><medal medalname=\"m1\" submit=\"4294967296\"/>"
      "<medal medalname=\"m2\" submit=\"99999999999\"/></medals>";
  HiscoreLocalData data;
  ASSERT_EQ(OpenHiscoreCache(Seal(text, crypt), crypt, data), HiscoreCacheRead::Loaded);
  const auto& rows = data.tables.at("m").rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "largest");
  EXPECT_EQ(rows[0].score, 2147483647);
  EXPECT_TRUE(rows[0].sent);
  EXPECT_EQ(rows[1].name, "plain");
  EXPECT_FALSE(rows[1].sent);
  const auto& medals = data.medals.at("Ann");
  ASSERT_EQ(medals.size(), 2u);
  EXPECT_TRUE(medals[0].sent);
  EXPECT_TRUE(medals[1].sent);
}

}  // namespace
