#include "core/io/archive_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = char(v >> (8 * i));
  return s;
}

std::string Record(const std::string& name, uint32_t offset, uint32_t length) {
  return std::string(1, char(name.size())) + name + U32(offset) + U32(length);
}

TArchiveDirectory ParseWhole(const std::string& file) {
  std::vector<uint8_t> bytes = Bytes(file);
  return ParseArchiveDirectory(bytes.data(), bytes.size(), bytes.size());
}

// One entry "Data/A.txt" of three bytes: a 27-byte directory, then the data.
const std::string kOneEntryArchive =
    std::string("QZPK") + U32(1) + "\x0a" "Data/A.txt" + U32(27) + U32(3) + "abc";

TEST(ArchiveDirectory, WritesTheDocumentedLayoutByteForByte) {
  std::vector<TArchiveEntry> entries = {{"Data/A.txt", 27, 3}};
  EXPECT_EQ(ArchiveDirectorySize(entries), 27u);
  std::vector<uint8_t> dir = WriteArchiveDirectory(entries);
  EXPECT_EQ(std::string(dir.begin(), dir.end()), kOneEntryArchive.substr(0, 27));
}

TEST(ArchiveDirectory, ReadsTheDocumentedLayout) {
  TArchiveDirectory dir = ParseWhole(kOneEntryArchive);
  ASSERT_TRUE(dir.hasMagic);
  EXPECT_FALSE(dir.IsDamaged());
  ASSERT_EQ(dir.entries.size(), 1u);
  EXPECT_EQ(dir.entries[0].name, "Data/A.txt");  // lower-casing is the index's job
  EXPECT_EQ(dir.entries[0].offset, 27u);
  EXPECT_EQ(dir.entries[0].length, 3u);
  EXPECT_EQ(DescribeArchiveDamage(dir, "x.qzp"), "");
}

TEST(ArchiveDirectory, CountOfZeroOrLessMeansNoEntries) {
  for (int32_t count : {0, -1, INT32_MIN}) {
    TArchiveDirectory dir = ParseWhole("QZPK" + U32(uint32_t(count)) + Record("a", 0, 1));
    EXPECT_TRUE(dir.hasMagic) << count;
    EXPECT_TRUE(dir.entries.empty()) << count;
    EXPECT_FALSE(dir.IsDamaged()) << count;
  }
}

TEST(ArchiveDirectory, WithoutMagicIsNotAnArchive) {
  for (std::string file : {std::string(""), std::string("QZP"), std::string("qzpk") + U32(1),
                           std::string("PK\x03\x04") + U32(0)}) {
    TArchiveDirectory dir = ParseWhole(file);
    EXPECT_FALSE(dir.hasMagic);
    EXPECT_FALSE(dir.IsDamaged());
    EXPECT_TRUE(dir.entries.empty());
  }
}

// Damaged directories: what survives, and what the log line says.
struct DamageCase {
  const char* what;
  std::string file;
  std::vector<std::string> kept;
  const char* lineHas;
};

TEST(ArchiveDirectory, DamagedDirectoriesKeepOnlyWhatLiesInsideTheFile) {
  const std::string data(16, 'd');
  const uint32_t dataAt = 8 + 2 * (1 + 1 + 8);
  const std::vector<DamageCase> cases = {
      {"entry past the end", "QZPK" + U32(2) + Record("a", dataAt, 16) + Record("b", dataAt, 17) + data,
       {"a"}, "1 entries point past the end"},
      {"offset past the end", "QZPK" + U32(2) + Record("a", 0xFFFFFF00u, 1) + Record("b", dataAt, 4) + data,
       {"b"}, "1 entries point past the end"},
      {"offset + length overflows 32 bits", "QZPK" + U32(1) + Record("a", 0xFFFFFFF0u, 0x20) + data, {},
       "1 entries point past the end"},
      {"count larger than the records present", "QZPK" + U32(0x7FFFFFFF) + Record("a", 0, 4), {"a"},
       "directory ends after 1 of 2147483647 entries"},
      {"record cut inside its name", "QZPK" + U32(2) + Record("a", 0, 4) + "\x09" "abc", {"a"},
       "directory ends after 1 of 2 entries"},
      {"record cut inside its length", "QZPK" + U32(1) + Record("a", 0, 4).substr(0, 8), {},
       "directory ends after 0 of 1 entries"},
      {"header cut inside the count", "QZPK\x01\x00", {}, "directory ends after 0 of 1 entries"},
  };
  for (const DamageCase& c : cases) {
    TArchiveDirectory dir = ParseWhole(c.file);
    std::vector<std::string> kept;
    for (const TArchiveEntry& e : dir.entries) kept.push_back(e.name);
    EXPECT_EQ(kept, c.kept) << c.what;
    EXPECT_TRUE(dir.IsDamaged()) << c.what;
    std::string line = DescribeArchiveDamage(dir, "bad.qzp");
    EXPECT_NE(line.find("bad.qzp"), std::string::npos) << c.what << ": " << line;
    EXPECT_NE(line.find(c.lineHas), std::string::npos) << c.what << ": " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
  }
}

TEST(ArchiveDirectory, AnEntryEndingExactlyAtTheEndOfTheFileIsKept) {
  TArchiveDirectory dir = ParseWhole("QZPK" + U32(2) + Record("a", 28, 0) + Record("b", 24, 4) + "wxyz");
  ASSERT_EQ(dir.entries.size(), 2u);
  EXPECT_FALSE(dir.IsDamaged());
}

TEST(ArchiveDirectory, ReadLimitCoversTheDirectoryButNeverTheWholeOfABigFile) {
  std::vector<uint8_t> header = Bytes("QZPK" + U32(2));
  EXPECT_EQ(ArchiveDirectoryReadLimit(header.data(), header.size(), 1u << 30), 8 + 2 * kArchiveMaxRecordSize);
  EXPECT_EQ(ArchiveDirectoryReadLimit(header.data(), header.size(), 100), 100u);
  std::vector<uint8_t> huge = Bytes("QZPK" + U32(0x7FFFFFFF));
  EXPECT_EQ(ArchiveDirectoryReadLimit(huge.data(), huge.size(), 5000), 5000u);
  std::vector<uint8_t> none = Bytes("QZPK" + U32(uint32_t(-5)));
  EXPECT_EQ(ArchiveDirectoryReadLimit(none.data(), none.size(), 5000), 8u);
  std::vector<uint8_t> other = Bytes("ABCD" + U32(2));
  EXPECT_EQ(ArchiveDirectoryReadLimit(other.data(), other.size(), 5000), 0u);
}

}  // namespace
