#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "core/io/file_index.h"
#include "core/io/string_table.h"
#include "tests/core/io/file_layer_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/core/io/spreadsheet_fixture.h"
#include "tests/core/io/zxml_fixture.h"
#include "tests/support/file_helpers.h"

using test_support::MakeSpreadsheet;
using test_support::MakeZxml;

namespace {

TStringTable MakeTable(const std::vector<std::pair<std::string, std::string>>& rows) {
  TStringTable table;
  const std::string text = MakeSpreadsheet(rows);
  table.LoadFromMemory(text.data(), text.size());
  return table;
}

const std::vector<std::pair<std::string, std::string>> kRows = {
    {"greeting", "Hello %1%!"},
    {"percent", "100%%"},
    {"second", "%2%"},
    {"title", "Brellum &amp; Zint"},
    {"ref", "Play %title%"},
    {"nested", "%ref%"},
    {"arg", "[%1%]"},
    {"lone", "50%"},
    {"trailing", "x%title"},
    {"broken", "a %nosuch% b"},
    {"sixth", "%6%"},
    {"zeroth", "%0%"},
    {"huge", "%99999999999%"},
    {"empty", ""},
};

struct LookupCase {
  const char* label;
  std::vector<std::string> arguments;
  std::string result;
  std::vector<std::string> log;
};

const std::string kMissingGreeting = " ##### : Missing string for label 'greeting'";

const LookupCase kLookupCases[] = {
    {"greeting", {"World"}, "Hello World!", {}},
    {"percent", {}, "100%", {}},
    {"second", {"", ""}, "", {}},
    {"title", {}, "Brellum & Zint", {}},
    {"ref", {}, "Play Brellum & Zint", {}},
    {"nested", {}, "Play %title%", {}},  // a referenced text is not expanded again
    {"arg", {"%title%"}, "[Brellum & Zint]", {}},
    {"arg", {"%%"}, "[%]", {}},
    {"arg", {"50%"}, "[50%]", {}},
    {"arg", {"%title"}, "#####", {" ##### : Missing string for label 'arg'"}},
    {"arg", {"%nosuch%"}, "#####", {" ##### : Missing string for label 'arg'"}},
    {"arg", {}, "#####", {" ##### : Missing string for label 'arg'"}},
    {"lone", {}, "50%", {"Non-matched percent (%) escape found in string lone, '50%'"}},
    {"trailing", {}, "xBrellum & Zinttitle", {"Non-matched percent (%) escape found in string trailing, 'x%title'"}},
    {"broken", {}, "#####", {" ##### : Missing string for label 'broken'"}},
    {"sixth", {"1", "2", "3", "4", "5"}, "#####", {" ##### : Missing string for label 'sixth'"}},
    {"zeroth", {"1"}, "#####", {" ##### : Missing string for label 'zeroth'"}},
    {"huge", {"1"}, "#####", {" ##### : Missing string for label 'huge'"}},
    {"empty", {}, "", {}},
    {"nosuch", {}, "#####", {" ##### : Missing string for label 'nosuch'"}},
    {"Greeting", {"x"}, "#####", {" ##### : Missing string for label 'Greeting'"}},
};

class StringTableLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(StringTableLookup, ExpandsEscapes) {
  const LookupCase& c = GetParam();
  const TStringTable table = MakeTable(kRows);
  std::vector<str> arguments;
  for (const std::string& a : c.arguments) arguments.emplace_back(a.c_str());
  test_support::LogCapture log;
  const str result = table.Lookup(str(c.label), static_cast<int>(arguments.size()), arguments.data());
  EXPECT_STREQ(result.c_str(), c.result.c_str()) << c.label;
  EXPECT_EQ(log.Messages(), c.log) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Table, StringTableLookup, testing::ValuesIn(kLookupCases));

TEST(StringTable, GetStringPassesFiveArguments) {
  const TStringTable table = MakeTable(kRows);
  test_support::LogCapture log;
  EXPECT_STREQ(table.GetString("second").c_str(), "");
  EXPECT_STREQ(table.GetString("greeting", "you").c_str(), "Hello you!");
  EXPECT_STREQ(table.GetString("sixth", "1", "2", "3", "4", "5").c_str(), "#####");
  EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(StringTable, QuietTableDoesNotReportMissingLabels) {
  TStringTable table = MakeTable(kRows);
  table.SetQuiet(true);
  test_support::LogCapture log;
  EXPECT_STREQ(table.GetString("nosuch").c_str(), "#####");
  EXPECT_STREQ(table.GetString("broken").c_str(), "#####");
  EXPECT_TRUE(log.Messages().empty());
  // The unmatched escape is a fault in the text, not a missing label: still reported.
  EXPECT_STREQ(table.GetString("lone").c_str(), "50%");
  EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(StringTable, LaterRowsReplaceEarlierOnes) {
  TStringTable table = MakeTable({{"a", "first"}, {"a", "second"}});
  EXPECT_STREQ(table.GetString("a").c_str(), "second");
  const std::string more = MakeSpreadsheet({{"a", "third"}, {"b", "new"}});
  table.LoadFromMemory(more.data(), more.size());
  EXPECT_STREQ(table.GetString("a").c_str(), "third");
  EXPECT_STREQ(table.GetString("b").c_str(), "new");
}

TEST(StringTable, FlashStringsPreferTheUpperCasePrefix) {
  StrMap out;
  MakeTable({{"FLASH_A", "1"}, {"flash01_02", "2"}, {"other", "3"}}).GetFlashStrings(out);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_STREQ(out[str("FLASH_A")].c_str(), "1");

  out.clear();
  MakeTable({{"flash01_02", "2"}, {"flash7", "3"}, {"flashy", "4"}, {"FLASH", "5"}, {"", "6"}}).GetFlashStrings(out);
  std::string labels;
  for (const auto& [label, text] : out) labels += std::string(label.c_str()) + "=" + text.c_str() + ";";
  // sscanf answers EOF (non-zero) for the empty label.
  EXPECT_EQ(labels, "=6;flash01_02=2;flash7=3;");
}

TEST(StringTable, PackedTextsLoadLikePlainOnes) {
  const std::string packed = MakeZxml(MakeSpreadsheet(kRows));
  TStringTable table;
  table.LoadFromMemory(packed.data(), packed.size());
  EXPECT_STREQ(table.GetString("greeting", "Z").c_str(), "Hello Z!");
}

TEST(StringTable, DamagedTextsKeepWhatTheyCan) {
  test_support::LogCapture log;
  const std::string text = MakeSpreadsheet({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  TStringTable table;
  table.LoadFromMemory(text.data(), text.find("2</Data>"));  // cut inside row b's text
  EXPECT_STREQ(table.GetString("a").c_str(), "1");
  EXPECT_TRUE(table.Has("b"));
  EXPECT_FALSE(table.Has("c"));

  const std::string packed = MakeZxml(text, -1, 0xFFFFFFFF);
  TStringTable fromLyingHeader;
  fromLyingHeader.LoadFromMemory(packed.data(), packed.size());
  EXPECT_EQ(fromLyingHeader.Count(), 0u);
  EXPECT_TRUE(log.Contains("ZXML"));
}

class StringTableFiles : public FileLayerTest {
 protected:
  void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(test_support::WriteWholeFile(path, bytes));
  }
};

TEST_F(StringTableFiles, LoadMergesAndReloadEmpties) {
  Write(user_ + "/a.xml", MakeSpreadsheet({{"x", "from a"}, {"y", "only a"}}));
  Write(user_ + "/b.xml", MakeZxml(MakeSpreadsheet({{"x", "from b"}})));
  TStringTable table;
  ASSERT_TRUE(table.Load("user:a.xml"));
  ASSERT_TRUE(table.Load("user:b.xml"));
  EXPECT_STREQ(table.GetString("x").c_str(), "from b");
  EXPECT_STREQ(table.GetString("y").c_str(), "only a");

  EXPECT_FALSE(table.Load("user:missing.xml"));
  EXPECT_EQ(table.Count(), 3u) << "a failed load leaves the table as it was (x, y and the header row)";
  EXPECT_FALSE(table.Reload("user:missing.xml"));
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_TRUE(table.Reload("user:a.xml"));
  EXPECT_STREQ(table.GetString("x").c_str(), "from a");
}

TEST_F(StringTableFiles, FurtherStringFilesOfAFolderAreMergedInIndexOrder) {
  Write(user_ + "/strings_b.xml", MakeSpreadsheet({{"k", "user b"}}));
  Write(user_ + "/Strings_A.XML", MakeSpreadsheet({{"k", "user a"}, {"a", "1"}}));
  Write(user_ + "/other.xml", MakeSpreadsheet({{"k", "not a string file"}}));
  Write(user_ + "/sub/strings_c.xml", MakeSpreadsheet({{"k", "in a sub-folder"}}));
  Write(common_ + "/stringtable.xml.bak", MakeSpreadsheet({{"c", "common"}}));
  BuildFileIndex(false);

  TStringTable table;
  EXPECT_EQ(LoadFolderStringFiles(table, "user:"), 2);
  EXPECT_STREQ(table.GetString("k").c_str(), "user b");
  EXPECT_STREQ(table.GetString("a").c_str(), "1");
  EXPECT_EQ(LoadFolderStringFiles(table, "common:"), 1);
  EXPECT_STREQ(table.GetString("c").c_str(), "common");
}

// A further string file far larger than any, plain or packed whatever its header asks, is
// refused by its size or its header before its text is read: the table keeps what it has, and
// the log says why. A pipe where a string file is listed is skipped at once.
TEST_F(StringTableFiles, AFurtherStringFileFarLargerThanAnyIsRefusedUnread) {
  const std::string sheet = MakeSpreadsheet({{"k", "far too large"}});
  const std::string packedAsking1GiB = MakeZxml(sheet, -1, int64_t(1) << 30);
  struct Case {
    const char* what;
    std::string head;
    uint64_t size;
    const char* logged;
  } const cases[] = {
      {"plain, 1 GiB", sheet, uint64_t(1) << 30, "more than any string file"},
      {"plain, one byte past the bound", sheet, uint64_t(TStringTable::kMaxFileText) + 1, "more than any string file"},
      {"packed, its header asking 1 GiB", packedAsking1GiB, uint64_t(1) << 30, "refusing a document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test_support::WriteSparseFile(user_ + "/strings_big.xml", c.head, c.size));
    TStringTable table;
    table.LoadFromMemory(MakeSpreadsheet({{"k", "kept"}}).c_str(), MakeSpreadsheet({{"k", "kept"}}).size());
    test_support::LogCapture log;
    const uint64_t before = test_support::BytesReadByProcess();
    table.Load("user:strings_big.xml");
    EXPECT_LE(test_support::BytesReadByProcess() - before, 256u * 1024u);
    EXPECT_STREQ(table.GetString("k").c_str(), "kept");
    EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
  }

  std::filesystem::remove(user_ + "/strings_big.xml");
  ASSERT_EQ(mkfifo((user_ + "/strings_pipe.xml").c_str(), 0600), 0);
  BuildFileIndex(false);
  TStringTable table;
  int loaded = -1;
  EXPECT_TRUE(test_support::FinishesBesideAPipe([&] { loaded = LoadFolderStringFiles(table, "user:"); },
                                                user_ + "/strings_pipe.xml"));
  EXPECT_EQ(loaded, 0);
}

}  // namespace
