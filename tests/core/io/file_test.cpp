#include "core/io/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/io/archive.h"
#include "core/io/file_names.h"
#include "core/io/memory_file.h"
#include "tests/core/io/file_layer_fixture.h"
#include "tests/support/file_helpers.h"

namespace {

class FileTest : public FileLayerTest {};

TEST_F(FileTest, AHandleThatIsNotOpenIsHarmless) {
  TFile file;
  char buf[4];
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Read(buf, 4), 0u);
  EXPECT_EQ(file.Write("ab", 2), 0u);
  EXPECT_EQ(file.Tell(), -1);
  EXPECT_EQ(file.Length(), 0);
  EXPECT_TRUE(file.Eof());
  file.Seek(3, kSeekStart);
  file.UngetLastByte();
  file.Close();

  EXPECT_EQ(FileOpen("user:absent", kFileReadBinary), nullptr);
  FileClose(nullptr);
  EXPECT_TRUE(FileIsClosed(nullptr));
  EXPECT_EQ(FileGetC(nullptr), -1);
  EXPECT_EQ(FileTell(nullptr), -1);
  EXPECT_TRUE(FileEof(nullptr));
}

// The same bytes behind each kind of target, read in binary and in text mode.
TEST_F(FileTest, TextModeDropsCarriageReturnsFromEverySource) {
  const std::string bytes = "a\r\nb\r\r\n\rc";
  static std::string block;
  block = bytes;
  RegisterMemoryFile("mem.txt", block.data(), uint32_t(block.size()));
  test_support::WriteWholeFile(user_ + "/disk.txt", bytes);
  test_support::WriteWholeFile(temp_.Join("arc.qzp"), MakeArchive({{"arc.txt", bytes}}));
  MountArchive(("::" + temp_.Join("arc.qzp")).c_str());

  for (const char* name : {"mem.txt", "user:disk.txt", "arc.txt"}) {
    std::string binary, text;
    ASSERT_TRUE(ReadLogical(name, kFileReadBinary, binary)) << name;
    ASSERT_TRUE(ReadLogical(name, kFileReadText, text)) << name;
    EXPECT_EQ(binary, bytes) << name;
    EXPECT_EQ(text, "a\nb\nc") << name;
  }
}

TEST_F(FileTest, AnUnknownModeReadsADiskFileAsText) {
  test_support::WriteWholeFile(user_ + "/u.txt", "p\r\nq");
  FileExists("user:u.txt");  // enters the name in the map
  std::string text;
  ASSERT_TRUE(ReadLogical("user:u.txt", 9, text));
  EXPECT_EQ(text, "p\nq");
  EXPECT_FALSE(ReadLogical("user:absent/u.txt", 9, text));
  EXPECT_FALSE(std::filesystem::exists(user_ + "/absent"));  // only writing modes make folders
}

TEST_F(FileTest, WritingInTextModeWritesLineFeedsOnly) {
  TFile file;
  ASSERT_TRUE(file.Open("user:t.txt", kFileWriteText));
  file.Write("x\ny\n", 4);
  file.Close();
  ASSERT_TRUE(file.Open("user:t.txt", kFileAppendText));
  file.Write("z\n", 2);
  file.Close();
  EXPECT_EQ(test_support::ReadWholeFile(user_ + "/t.txt").value_or(""), "x\ny\nz\n");
}

// What each mode does to a file that already holds "old\r\n".
TEST_F(FileTest, EachModeOpensADiskFileAsItsTableSays) {
  struct Case {
    int mode;
    size_t written;        // bytes that "new\n" puts down
    std::string content;   // the file afterwards
    std::string readBack;  // what reading through the same handle from the start gives
  };
  const Case cases[] = {
      {kFileReadBinary, 0, "old\r\n", "old\r\n"},
      {kFileReadText, 0, "old\r\n", "old\n"},
      {kFileWriteBinary, 4, "new\n", ""},  // truncated; the handle cannot read
      {kFileWriteText, 4, "new\n", ""},
      {kFileAppendBinary, 4, "old\r\nnew\n", ""},
      {kFileAppendText, 4, "old\r\nnew\n", ""},
  };
  for (const Case& c : cases) {
    const std::string path = user_ + "/m.txt";
    test_support::WriteWholeFile(path, "old\r\n");
    TFile file;
    ASSERT_TRUE(file.Open("user:m.txt", c.mode)) << c.mode;
    EXPECT_EQ(file.Write("new\n", 4), c.written) << c.mode;
    file.Seek(0, kSeekStart);
    char buf[16] = {};
    EXPECT_EQ(std::string(buf, file.Read(buf, sizeof buf)), c.readBack) << c.mode;
    file.Close();
    EXPECT_EQ(test_support::ReadWholeFile(path).value_or("<missing>"), c.content) << c.mode;
  }
}

TEST_F(FileTest, DiskFilesSeekTellAndUnget) {
  test_support::WriteWholeFile(user_ + "/d.bin", std::string("\x01\xff\x02", 3));
  TFile* f = FileOpen("user:d.bin", kFileReadBinary);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(FileIsClosed(f));
  EXPECT_EQ(f->Length(), 3);
  EXPECT_EQ(FileGetC(f), 1);
  EXPECT_EQ(FileGetC(f), 255);  // a byte 0xFF is not the end
  FileUngetC(f);
  EXPECT_EQ(FileGetC(f), 255);
  EXPECT_EQ(FileTell(f), 2);
  FileSeek(f, -1, kSeekEnd);
  EXPECT_EQ(FileGetC(f), 2);
  EXPECT_EQ(FileGetC(f), -1);
  EXPECT_TRUE(FileEof(f));
  FileSeek(f, 1, kSeekStart);
  char two[2];
  EXPECT_EQ(FileRead(f, two, 2), 2u);
  EXPECT_EQ(two[1], '\x02');
  FileClose(f);
}

TEST_F(FileTest, MemoryFilesAreReadOnlyAndClampTheirPosition) {
  static const char kBlock[] = "0123456789";
  RegisterMemoryFile("digits", kBlock, 10);
  TFile file;
  for (int mode : {kFileWriteBinary, kFileWriteText, kFileAppendBinary, kFileAppendText}) {
    EXPECT_FALSE(file.Open("digits", mode)) << mode;
  }
  ASSERT_TRUE(file.Open("digits", kFileReadBinary));
  EXPECT_EQ(file.Write("x", 1), 0u);

  struct SeekCase {
    int32_t offset;
    int origin;
    int32_t position;
  };
  const std::vector<SeekCase> seeks = {
      {4, kSeekStart, 4}, {2, kSeekCurrent, 6}, {-3, kSeekEnd, 7},
      {10 + 10, kSeekStart, 10},  // past the end: at the end
      {-1, kSeekStart, 10},       // before the start: at the end too
      {-10, kSeekEnd, 0},
  };
  for (const SeekCase& s : seeks) {
    file.Seek(s.offset, s.origin);
    EXPECT_EQ(file.Tell(), s.position) << s.offset << "/" << s.origin;
  }
  file.Seek(10, kSeekCurrent);
  EXPECT_TRUE(file.Eof());
  char c;
  EXPECT_EQ(file.Read(&c, 1), 0u);
  file.UngetLastByte();
  EXPECT_EQ(file.Read(&c, 1), 1u);
  EXPECT_EQ(c, '9');
}

TEST_F(FileTest, MalformedMemoryTargetsDoNotOpen) {
  for (const char* target : {"&0,5", "&12345", "&", ""}) {
    TMemoryFile data;
    EXPECT_FALSE(data.Open(target, kFileReadBinary)) << target;
  }
}

}  // namespace
