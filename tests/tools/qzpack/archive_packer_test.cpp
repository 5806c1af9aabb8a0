#include "tools/qzpack/archive_packer.h"

#include <gtest/gtest.h>

#include <string>

#include "core/io/archive_directory.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::TempFolder;

std::string Slice(const std::vector<uint8_t>& bytes, const TArchiveEntry& e) {
  return std::string(bytes.begin() + e.offset, bytes.begin() + e.offset + e.length);
}

TEST(ArchivePacker, PacksAFolderTreeSortedWithSlashNamesAndRealSpelling) {
  TempFolder src;
  src.WriteFile("b.txt", "bee");
  src.WriteFile("Images/Menu.PNG", std::string("\x89PNG\0\xff", 6));
  src.WriteFile("a/empty.bin", "");
  TempFolder out;
  std::string error;
  ASSERT_TRUE(PackFolder(src.Path(), out.Join("x.qzp"), error)) << error;

  auto file = test_support::ReadWholeFile(out.Join("x.qzp"));
  ASSERT_TRUE(file);
  std::vector<uint8_t> bytes(file->begin(), file->end());
  TArchiveDirectory dir = ParseArchiveDirectory(bytes.data(), bytes.size(), bytes.size());
  ASSERT_FALSE(dir.IsDamaged());
  ASSERT_EQ(dir.entries.size(), 3u);
  EXPECT_EQ(dir.entries[0].name, "Images/Menu.PNG");  // byte order: capitals first
  EXPECT_EQ(dir.entries[1].name, "a/empty.bin");
  EXPECT_EQ(dir.entries[2].name, "b.txt");
  EXPECT_EQ(Slice(bytes, dir.entries[0]), std::string("\x89PNG\0\xff", 6));
  EXPECT_EQ(Slice(bytes, dir.entries[1]), "");
  EXPECT_EQ(Slice(bytes, dir.entries[2]), "bee");
  // Data follows the directory with no gaps.
  EXPECT_EQ(dir.entries[0].offset, ArchiveDirectorySize(dir.entries));
  EXPECT_EQ(bytes.size(), dir.entries[2].offset + 3u);
}

TEST(ArchivePacker, RepackingIntoThePackedFolderLeavesTheArchiveOut) {
  TempFolder src;
  src.WriteFile("a.txt", "a");
  src.WriteFile("old.qzp", "QZPK\0\0\0\0");  // another archive is packed like any file
  std::string error;
  for (const std::string& target : {src.Join("game.qzp"), src.Path() + "/./game.qzp"}) {
    ASSERT_TRUE(PackFolder(src.Path(), target, error)) << error;
    auto file = test_support::ReadWholeFile(src.Join("game.qzp"));
    ASSERT_TRUE(file);
    std::vector<uint8_t> bytes(file->begin(), file->end());
    TArchiveDirectory dir = ParseArchiveDirectory(bytes.data(), bytes.size(), bytes.size());
    ASSERT_EQ(dir.entries.size(), 2u) << target;
    EXPECT_EQ(dir.entries[0].name, "a.txt");
    EXPECT_EQ(dir.entries[1].name, "old.qzp");
  }
}

TEST(ArchivePacker, BuildsTheDocumentedSingleEntryArchive) {
  std::vector<uint8_t> archive;
  std::string error;
  ASSERT_TRUE(BuildArchive({{"Data/A.txt", {'a', 'b', 'c'}}}, archive, error));
  const char expected[] = "QZPK\x01\0\0\0\x0a" "Data/A.txt\x1b\0\0\0\x03\0\0\0abc";
  EXPECT_EQ(std::string(archive.begin(), archive.end()), std::string(expected, sizeof expected - 1));
}

TEST(ArchivePacker, RefusesWhatTheFormatCannotHold) {
  std::vector<uint8_t> archive;
  std::string error;
  EXPECT_FALSE(BuildArchive({{std::string(256, 'n'), {}}}, archive, error));
  EXPECT_NE(error.find("255"), std::string::npos);
  EXPECT_TRUE(BuildArchive({{std::string(255, 'n'), {}}}, archive, error));

  TempFolder out;
  EXPECT_FALSE(PackFolder(out.Join("missing"), out.Join("x.qzp"), error));
  EXPECT_NE(error.find("not a folder"), std::string::npos);
}

}  // namespace
