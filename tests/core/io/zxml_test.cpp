#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <string>

#include "core/io/file_index.h"
#include "core/io/file_names.h"
#include "core/io/xml_node.h"
#include "core/io/zxml.h"
#include "tests/core/io/file_layer_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/core/io/xml_test_helpers.h"
#include "tests/core/io/zxml_fixture.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

using test_support::DescribeXml;
using test_support::MakeZxml;

namespace {

const char kDocument[] =
    "<?xml version=\"1.0\"?>\n<settings fullscreen=\"1\">\n  <sound volume=80/>\n  caption text\n</settings>\n";

TEST(Zxml, PackedAndPlainTextsGiveTheSameTree) {
  TXmlNode plain;
  plain.ParseString(kDocument);
  const std::string packed = MakeZxml(kDocument);
  TXmlNode fromPacked;
  fromPacked.ParseString(packed.data(), packed.size());
  TXmlNode fromCompressed;
  fromCompressed.ParseCompressed(packed.data(), packed.size());
  EXPECT_EQ(DescribeXml(fromPacked), DescribeXml(plain));
  EXPECT_EQ(DescribeXml(fromCompressed), DescribeXml(plain));
  EXPECT_NE(plain.FindChild("settings"), nullptr);
}

TEST(Zxml, InflateGivesTheTextBack) {
  std::string text;
  EXPECT_TRUE(ZxmlInflate(MakeZxml(kDocument).data(), MakeZxml(kDocument).size(), text));
  EXPECT_EQ(text, kDocument);
  EXPECT_TRUE(ZxmlInflate(MakeZxml("").data(), MakeZxml("").size(), text));
  EXPECT_EQ(text, "");
}

enum class Kept { Exact, Prefix, Bounded };

struct DamagedCase {
  const char* what;
  std::string container;
  bool whole;         // ZxmlInflate's answer
  Kept kept;          // how `text` relates to the expected text
  std::string text;   // what may still be read
};

std::string Truncated(const std::string& bytes, size_t keep) { return bytes.substr(0, keep); }

std::string WithCorruptStream(std::string bytes) {
  bytes[kZxmlHeaderSize + 4] ^= 0x5A;
  return bytes;
}

const std::string kText = kDocument;
const std::string kPacked = MakeZxml(kText);

const DamagedCase kDamagedCases[] = {
    {"magic only", "ZXML", false, Kept::Exact, ""},
    {"header cut short", Truncated(kPacked, 9), false, Kept::Exact, ""},
    {"no packed bytes", Truncated(kPacked, kZxmlHeaderSize), false, Kept::Exact, ""},
    {"packed data cut short", Truncated(kPacked, kPacked.size() - 8), false, Kept::Prefix, kText},
    {"packed length larger than the bytes present", MakeZxml(kText, 0x7FFFFFFF), true, Kept::Exact, kText},
    {"packed length shorter than the stream", MakeZxml(kText, 4), false, Kept::Prefix, kText},
    {"absurd text length", MakeZxml(kText, -1, 0xFFFFFFF0), false, Kept::Exact, ""},
    {"text length larger than the text", MakeZxml(kText, -1, kText.size() + 100), false, Kept::Exact, kText},
    {"text length shorter than the text", MakeZxml(kText, -1, 10), false, Kept::Exact, kText.substr(0, 10)},
    {"corrupt stream", WithCorruptStream(kPacked), false, Kept::Bounded, kText},
};

class ZxmlDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(ZxmlDamaged, LogsOneLineAndKeepsWhatCouldBeRead) {
  test_support::LogCapture log;
  const DamagedCase& c = GetParam();
  std::string text = "left over";
  EXPECT_EQ(ZxmlInflate(c.container.data(), c.container.size(), text), c.whole) << c.what;
  switch (c.kept) {
    case Kept::Exact: EXPECT_EQ(text, c.text) << c.what; break;
    case Kept::Prefix: EXPECT_EQ(c.text.compare(0, text.size(), text), 0) << c.what; break;
    case Kept::Bounded: EXPECT_LE(text.size(), c.text.size()) << c.what; break;
  }
  EXPECT_EQ(log.Messages().size(), 1u) << c.what;

  // The reader takes the same road without trouble.
  TXmlNode document;
  document.ParseString(c.container.data(), c.container.size());
}

INSTANTIATE_TEST_SUITE_P(Table, ZxmlDamaged, testing::ValuesIn(kDamagedCases));

TEST(Zxml, AbsurdSizeIsRefusedWithoutReadingTheStream) {
  test_support::LogCapture log;
  std::string text = "left over";
  EXPECT_FALSE(ZxmlInflate(MakeZxml(kText, -1, kZxmlMaxTextSize + 1).data(), kPacked.size(), text));
  EXPECT_EQ(text, "");
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_NE(log.Messages()[0].find("refusing"), std::string::npos);
}

TEST(Zxml, NulTerminatedTextCannotCarryAPackedDocument) {
  // The header's lengths hold NUL bytes, so the C-text form sees a cut container.
  test_support::LogCapture log;
  TXmlNode document;
  document.ParseString(kPacked.c_str());
  EXPECT_EQ(document.ChildCount(), 0u);
}

// Text from outside is read under rules: plain only, or with a bound on the text, plain or
// unpacked. A container the rules do not take is refused from its header alone.
TEST(Zxml, ReadRulesRefuseOrBoundPackedText) {
  const uint32_t size = static_cast<uint32_t>(kText.size());
  const TXmlReadRules plainOnly{.packedAllowed = false};
  const struct {
    const char* what;
    std::string container;
    TXmlReadRules rules;
    TXmlReadResult result;
    bool sameTree;       // else nothing was read
    const char* logged;  // the one log line's telling words, or null for none
  } cases[] = {
      {"plain only", kPacked, plainOnly, TXmlReadResult::Refused, false, nullptr},
      {"within the bound", kPacked, {.textLimit = size}, TXmlReadResult::Whole, true, nullptr},
      {"past the bound", kPacked, {.textLimit = size - 1}, TXmlReadResult::Refused, false, "refusing"},
      {"a header announcing less than the stream holds", MakeZxml(kText, -1, 10), {.textLimit = size},
       TXmlReadResult::Cut, false, "longer"},
      {"a damaged stream", WithCorruptStream(kPacked), {.textLimit = size}, TXmlReadResult::Cut, false,
       "damaged"},
      {"plain within the bound", kText, {.textLimit = size}, TXmlReadResult::Whole, true, nullptr},
      {"plain past the bound", kText, {.textLimit = size - 1}, TXmlReadResult::Refused, false, nullptr},
  };
  TXmlNode plain;
  plain.ParseString(kDocument);
  for (const auto& c : cases) {
    test_support::LogCapture log;
    TXmlNode document;
    EXPECT_EQ(document.ParseText(c.container.data(), c.container.size(), c.rules), c.result) << c.what;
    if (c.sameTree) {
      EXPECT_EQ(DescribeXml(document), DescribeXml(plain)) << c.what;
    } else if (c.result == TXmlReadResult::Refused) {
      EXPECT_EQ(document.ChildCount(), 0u) << c.what;
    }
    if (c.logged) {
      ASSERT_EQ(log.Messages().size(), 1u) << c.what;
      EXPECT_NE(log.Messages()[0].find(c.logged), std::string::npos) << c.what << ": " << log.Messages()[0];
    } else {
      EXPECT_TRUE(log.Messages().empty()) << c.what;
    }
  }
}

class XmlFiles : public FileLayerTest {};

TEST_F(XmlFiles, PackedAndPlainFilesLoadToTheSameTree) {
  test_support::WriteWholeFile(user_ + "/plain.xml", kDocument);
  test_support::WriteWholeFile(user_ + "/packed.xml", MakeZxml(kDocument));
  TXmlNode plain;
  TXmlNode packed;
  ASSERT_TRUE(plain.LoadFile("user:plain.xml"));
  ASSERT_TRUE(packed.LoadFile("user:packed.xml"));
  EXPECT_EQ(DescribeXml(packed), DescribeXml(plain));
  EXPECT_NE(plain.FindChild("settings"), nullptr);
}

TEST_F(XmlFiles, MissingFileLeavesTheNodeUnchanged) {
  TXmlNode document;
  document.AddChild("kept");
  EXPECT_FALSE(document.LoadFile("user:none.xml"));
  EXPECT_EQ(DescribeXml(document), "{kept}");
}

TEST_F(XmlFiles, ShortAndDamagedFilesLoadSafely) {
  const struct {
    const char* name;
    std::string bytes;
    std::string tree;
  } cases[] = {
      {"user:empty.xml", "", ""},
      {"user:zx.xml", "ZX", "'ZX'"},  // fewer than four bytes: plain text
      {"user:cut.xml", Truncated(kPacked, 20), ""},
      {"user:text.xml", "<a x=\"1\"><b>t", "{a[x=\"1\"]{b't'}}"},
  };
  for (const auto& c : cases) {
    test_support::WriteWholeFile(user_ + "/" + (c.name + 5), c.bytes);
    TXmlNode document;
    EXPECT_TRUE(document.LoadFile(c.name)) << c.name;
    EXPECT_EQ(DescribeXml(document), c.tree) << c.name;
  }
}

TEST_F(XmlFiles, LoadingUnderRulesLeavesARefusedPackedFileUnreadWithALine) {
  test_support::WriteWholeFile(user_ + "/packed.xml", kPacked);
  const struct {
    const char* what;
    TXmlReadRules rules;
    const char* logged;
  } cases[] = {
      {"plain only", {.packedAllowed = false}, "user:packed.xml is packed"},
      {"past the bound", {.textLimit = 16}, "refusing"},
  };
  for (const auto& c : cases) {
    test_support::LogCapture log;
    TXmlNode document;
    EXPECT_TRUE(document.LoadFile("user:packed.xml", c.rules)) << c.what << ": the file was there";
    EXPECT_EQ(document.ChildCount(), 0u) << c.what;
    ASSERT_EQ(log.Messages().size(), 1u) << c.what;
    EXPECT_NE(log.Messages()[0].find(c.logged), std::string::npos) << c.what << ": " << log.Messages()[0];
  }
  TXmlNode document;
  EXPECT_TRUE(document.LoadFile("user:packed.xml", {.textLimit = 4096}));
  EXPECT_NE(document.FindChild("settings"), nullptr) << "a packed file within the bound reads as ever";
}

// A file is looked at before it is read: a packed file's header, a plain file's size. One that
// asks for or holds more than its rules allow is refused for the cost of its first bytes, and a
// packed file's data is read no further than its text can take, however large the file.
TEST_F(XmlFiles, AFileIsReadNoFurtherThanItsRulesAllow) {
  constexpr uint64_t kLarge = uint64_t(24) << 20;  // a hole on the disk, zeros when read
  constexpr uint64_t kFewBytes = 64 * 1024;         // the C library reads a file in small blocks
  const TXmlReadRules bounded{.textLimit = 256 * 1024};
  const struct {
    const char* what;
    std::string head;  // the file's first bytes; the rest up to its size reads as zeros
    uint64_t size;
    TXmlReadRules rules;
    bool treeRead;       // "settings" came out, else nothing did
    const char* logged;  // the one log line's telling words, or null for none
    uint64_t mostRead;
    uint64_t leastRead = 0;
  } cases[] = {
      {"packed, its header asking for 1 GB", MakeZxml(kText, -1, 1u << 30), kLarge, {}, false, "refusing", kFewBytes},
      {"packed, asking for more than a bound", MakeZxml(kText, -1, 300 * 1024), kLarge, bounded, false, "refusing",
       kFewBytes},
      {"packed, its header claiming the whole file as packed data", MakeZxml(kText, kLarge), kLarge, bounded, true,
       "whole after", kFewBytes},
      {"plain, larger than a bound", kText, kLarge, bounded, false, "larger than the 262144 bytes", kFewBytes},
      {"plain, larger than the engine's own bound", kText, uint64_t(kZxmlMaxTextSize) + 1, {}, false, "larger than",
       kFewBytes},
      // Read whole: the count sees what is read.
      {"plain, within a bound", kText, 200 * 1024, bounded, true, nullptr, 400 * 1024, 200 * 1024},
  };
  for (const auto& c : cases) {
    const std::string path = user_ + "/large.xml";
    ASSERT_TRUE(test_support::WriteSparseFile(path, c.head, c.size)) << c.what;
    test_support::LogCapture log;
    TXmlNode document;
    const uint64_t before = test_support::BytesReadByProcess();
    EXPECT_TRUE(document.LoadFile("user:large.xml", c.rules)) << c.what;
    const uint64_t read = test_support::BytesReadByProcess() - before;
    EXPECT_LE(read, c.mostRead) << c.what;
    EXPECT_GE(read, c.leastRead) << c.what;
    EXPECT_EQ(document.FindChild("settings") != nullptr, c.treeRead) << c.what;
    if (!c.treeRead) EXPECT_EQ(document.ChildCount(), 0u) << c.what;
    if (c.logged) {
      ASSERT_EQ(log.Messages().size(), 1u) << c.what << ": " << log.Text();
      EXPECT_NE(log.Messages()[0].find(c.logged), std::string::npos) << c.what << ": " << log.Messages()[0];
    } else {
      EXPECT_TRUE(log.Messages().empty()) << c.what << ": " << log.Text();
    }
  }
}

// A folder or a named pipe where a document file should be is no file: it is refused with a
// line that says what it is, rather than read as a file larger than any document (a folder) or
// waited on for ever (a pipe nobody writes to, which blocks whoever opens it). The game folder's
// names ("::") and the user folder's take the same way.
TEST_F(XmlFiles, AFolderOrAPipeWhereADocumentShouldBeIsRefusedAtOnce) {
  ASSERT_TRUE(std::filesystem::create_directory(user_ + "/folder.xml"));
  ASSERT_EQ(mkfifo((user_ + "/pipe.xml").c_str(), 0600), 0);
  for (const std::string& name : {std::string("user:folder.xml"), std::string("user:pipe.xml"),
                                   "::" + user_ + "/folder.xml", "::" + user_ + "/pipe.xml"}) {
    SCOPED_TRACE(name);
    test_support::LogCapture log;
    // Run aside, so that a blocked open fails the test instead of stalling it.
    auto loaded = std::async(std::launch::async, [&name] {
      TXmlNode document;
      return document.LoadFile(name.c_str()) || document.ChildCount() > 0;
    });
    if (loaded.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
      ADD_FAILURE() << "still waiting on the pipe after 5 s";
      close(open((user_ + "/pipe.xml").c_str(), O_WRONLY | O_NONBLOCK));  // lets the open return
    }
    EXPECT_FALSE(loaded.get()) << "nothing was read, as from a file that cannot be opened";
    ASSERT_EQ(log.Messages().size(), 1u) << log.Text();
    EXPECT_NE(log.Messages()[0].find("is no file"), std::string::npos) << log.Messages()[0];
  }
}

TEST_F(XmlFiles, WrittenDocumentLoadsBack) {
  TXmlNode document;
  TXmlNode* settings = document.AddChild("Settings");
  settings->SetAttribute("LowMemoryVideo", "1");
  const str text = document.ToString();
  test_support::WriteWholeFile(common_ + "/display.xml", text.c_str());
  TXmlNode reread;
  ASSERT_TRUE(reread.LoadFile("common:display.xml"));
  EXPECT_EQ(DescribeXml(reread), "{Settings[LowMemoryVideo=\"1\"]}");
}

TEST_F(XmlFiles, ArchiveEntriesAndMemoryFilesLoadLikeDiskFiles) {
  // The reader steps back over bytes while it reads: every kind of file must allow it.
  test_support::TempFolder game;
  game.WriteFile("assets/pack.qzp", MakeArchive({{"First.txt", "padding"},
                                                 {"plain.xml", kDocument},
                                                 {"packed.xml", MakeZxml(kDocument)}}));
  test_support::ScopedWorkingFolder cwd(game.Path());
  BuildFileIndex(false);
  const std::string packed = MakeZxml(kDocument);
  RegisterMemoryFile("memory.xml", packed.data(), static_cast<uint32_t>(packed.size()));

  TXmlNode plain;
  plain.ParseString(kDocument);
  for (const char* name : {"plain.xml", "packed.xml", "memory.xml"}) {
    TXmlNode document;
    ASSERT_TRUE(document.LoadFile(name)) << name;
    EXPECT_EQ(DescribeXml(document), DescribeXml(plain)) << name;
  }
  RegisterMemoryFile("memory.xml", nullptr, 0);
}

}  // namespace
