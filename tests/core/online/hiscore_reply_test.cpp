#include "core/online/hiscore_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

TEST(HiscoreReply, RejectionsCarryTheirTextAndLogLine) {
  struct Case {
    const char* content;
    bool accepted;
    const char* message;
    const char* errorText;
    const char* log;
  } cases[] = {
      {"<hiscore><tables/></hiscore>", true, "", "", nullptr},
      {"<html><body>Bad gateway</body></html>", false, "", "", "HiScore XML parsing error!"},
      // No root element at all: a reply cut before it, read as a broken transfer.
      {"not xml at all", false, "", "", "cut short"},
      {"", false, "", "", "cut short"},
      {"<?xml version=\"1.0\"?>\n", false, "", "", "cut short"},
      {"<hiscore><message>Name taken</message></hiscore>", false, "Name taken", "Name taken",
       "HiScore User Message: Name taken"},
      {"<hiscore><protocolError>bad ver</protocolError></hiscore>", false, "", "bad ver",
       "HiScore Protocol Error: bad ver"},
      // The message wins over a protocol error beside it.
      {"<hiscore><protocolError>p</protocolError><message>m</message></hiscore>", false, "m", "m",
       "HiScore User Message: m"},
  };
  for (const auto& c : cases) {
    test_support::LogCapture log;
    std::vector<HiscoreCategory> categories;
    const HiscoreReplyCheck check = ReadTablesReply(c.content, categories);
    EXPECT_EQ(check.accepted, c.accepted) << c.content;
    EXPECT_EQ(check.message, c.message) << c.content;
    EXPECT_EQ(check.errorText, c.errorText) << c.content;
    if (c.log) {
      EXPECT_TRUE(log.Contains(c.log)) << c.content;
    }
  }
}

// The XML reader joins a text's words with single blanks, spacing out "=" and dropping double
// quotes; what the service says to the player is taken as it was written instead.
TEST(HiscoreReply, AMessageReadsAsTheServiceWroteIt) {
  const struct {
    const char* written;
    const char* read;
  } cases[] = {
      {"id='cancel'", "id='cancel'"},
      {"Name &quot;Bob&quot; is taken", "Name \"Bob\" is taken"},
      {"Name \"Bob\" is taken", "Name \"Bob\" is taken"},
      {"score &gt;= 0, a&lt;b", "score >= 0, a<b"},
      {"two  blanks", "two  blanks"},
      {"\n   Try later\n", "Try later"},
      {"Zo&#x65; &#233;t&#xE9;", "Zoe \xc3\xa9t\xc3\xa9"},
      {"", ""},
  };
  for (const auto& c : cases) {
    for (const char* element : {"message", "protocolError"}) {
      test_support::LogCapture log;
      const std::string reply = std::string("<?xml version=\"1.0\"?>\n<hiscore><") + element + ">" + c.written +
                                "</" + element + "></hiscore>";
      std::vector<HiscoreCategory> categories;
      const HiscoreReplyCheck check = ReadTablesReply(reply.c_str(), categories);
      EXPECT_FALSE(check.accepted);
      EXPECT_EQ(check.errorText, c.read) << element << ": " << c.written;
      EXPECT_EQ(check.message, std::string(element) == "message" ? c.read : "") << c.written;
      EXPECT_TRUE(log.Contains(c.read)) << c.written;
    }
  }
  // Where the text as written is not the one the reader found (another "message" deeper in
  // the reply comes first), the reader's stands.
  std::vector<HiscoreCategory> categories;
  const HiscoreReplyCheck nested = ReadTablesReply(
      "<hiscore><tables><message>inner</message></tables><message>a=b</message></hiscore>", categories);
  EXPECT_EQ(nested.message, "a = b");
}

TEST(HiscoreReply, ScoresReplyGivesRowsInOrderAndTheFirstOwnRow) {
  std::vector<HiscoreRow> rows{HiscoreRow{}};
  int own = 7;
  const HiscoreReplyCheck check = ReadScoresReply(
      "<hiscore><scores>"
      "<score name=\"ann\" data=\"d1\" serverData=\"s1\" ver=\"1.2\" guid=\"g1\" anonymous=\"false\" score=\"300\" rank=\"1\"/>"
      "<comment/>"
      "<score name=\"bob\" anonymous=\"true\" score=\"200\" rank=\"2\" account=\"true\"/>"
      "<score name=\"cid\" score=\"100\" rank=\"3\" account=\"true\"/>"
      "</scores></hiscore>",
      rows, own);
  ASSERT_TRUE(check.accepted);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(rows[0].name, "ann");
  EXPECT_EQ(rows[0].gameData, "d1");
  EXPECT_EQ(rows[0].serverData, "s1");
  EXPECT_EQ(rows[0].version, "1.2");
  EXPECT_EQ(rows[0].guid, "g1");
  EXPECT_FALSE(rows[0].flag);
  EXPECT_EQ(rows[0].score, 300);
  EXPECT_TRUE(rows[1].flag);
  EXPECT_EQ(rows[2].rank, 3);
}

// A score or rank the int range cannot hold is no number the game could have made: its row is
// left out (never wrapped, never made up), and the rows around it keep their places.
TEST(HiscoreReply, ARowWhoseNumbersDoNotFitIsLeftOutAndTheOthersStay) {
  const struct {
    const char* score;
    const char* rank;
    bool kept;
    int readScore;
    int readRank;
  } cases[] = {
      {"2147483647", "1", true, 2147483647, 1},
      {"-2147483648", "2147483647", true, -2147483648, 2147483647},
      {"2147483648", "1", false, 0, 0},
      {"4294967296", "1", false, 0, 0},
      {"99999999999", "1", false, 0, 0},
      {"-2147483649", "1", false, 0, 0},
      {"5", "99999999999999999999", false, 0, 0},
      {"5", "-4294967296", false, 0, 0},
      // What was never a number reads as before: leading blanks and a sign, digits up to the
      // first other character, none at all as 0.
      {" +42", "3rd", true, 42, 3},
      {"x", "", true, 0, 0},
      {"00000000000000000000012", "1", true, 12, 1},
  };
  for (const auto& c : cases) {
    test_support::LogCapture log;
    const std::string reply = std::string("<hiscore><scores>") +
                              "<score name=\"before\" score=\"9\" rank=\"1\"/>" +
                              "<score name=\"odd\" score=\"" + c.score + "\" rank=\"" + c.rank +
                              "\" account=\"true\"/>" + "<score name=\"after\" score=\"1\" rank=\"3\" account=\"true\"/>" +
                              "</scores></hiscore>";
    std::vector<HiscoreRow> rows;
    int own = -1;
    ASSERT_TRUE(ReadScoresReply(reply.c_str(), rows, own).accepted) << c.score;
    std::vector<std::string> names;
    for (const HiscoreRow& row : rows) names.push_back(row.name);
    if (c.kept) {
      ASSERT_EQ(names, (std::vector<std::string>{"before", "odd", "after"})) << c.score << " " << c.rank;
      EXPECT_EQ(rows[1].score, c.readScore) << c.score;
      EXPECT_EQ(rows[1].rank, c.readRank) << c.rank;
      EXPECT_EQ(own, 1);
      EXPECT_TRUE(log.Messages().empty()) << c.score;
    } else {
      ASSERT_EQ(names, (std::vector<std::string>{"before", "after"})) << c.score << " " << c.rank;
      EXPECT_EQ(own, 1) << "the own row is counted among the rows kept";
      EXPECT_TRUE(log.Contains("out of range")) << c.score << " " << c.rank;
    }
  }
}

TEST(HiscoreReply, ReplyWithoutItsListIsRejectedAndLeavesItEmpty) {
  test_support::LogCapture log;
  std::vector<HiscoreRow> rows{HiscoreRow{}};
  int own = 4;
  EXPECT_FALSE(ReadScoresReply("<hiscore><tables/></hiscore>", rows, own).accepted);
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(own, -1);
  EXPECT_TRUE(log.Contains("HiScores parsed incorrectly"));

  std::vector<HiscoreCategory> categories{HiscoreCategory{}};
  EXPECT_FALSE(ReadTablesReply("<hiscore><scores/></hiscore>", categories).accepted);
  EXPECT_TRUE(categories.empty());
  EXPECT_TRUE(ReadTablesReply("<hiscore><tables><table table=\"t\" name=\"All time\"/><x/></tables></hiscore>",
                              categories)
                  .accepted);
  ASSERT_EQ(categories.size(), 1u);
  EXPECT_EQ(categories[0].tableId, "t");
  EXPECT_EQ(categories[0].displayName, "All time");
}

TEST(HiscoreReply, SubmitReplyTellsMedalRepliesAndListedScores) {
  struct Case {
    const char* content;
    bool medalReply;
    bool listed;
  } cases[] = {
      {"<hiscore><score rank=\"4\"/></hiscore>", false, true},
      {"<hiscore/>", false, false},
      {"<hiscore><medals/><score/></hiscore>", true, false},
  };
  for (const auto& c : cases) {
    bool medalReply = !c.medalReply;
    bool listed = !c.listed;
    EXPECT_TRUE(ReadSubmitReply(c.content, medalReply, listed).accepted) << c.content;
    EXPECT_EQ(medalReply, c.medalReply) << c.content;
    EXPECT_EQ(listed, c.listed) << c.content;
  }
}

// The service writes XML as a standard writer does: a reference names a character, which the
// client keeps as UTF-8 for the windows to show.
TEST(HiscoreReply, CharacterReferencesInRepliesBecomeUtf8) {
  const struct {
    const char* written;
    const char* read;
  } cases[] = {
      {"Zo&#235;", "Zo\xc3\xab"},
      {"Zo&#xEB;", "Zo\xc3\xab"},
      {"Zo\xc3\xab", "Zo\xc3\xab"},
      {"&#8364;&#128512;", "\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"a&#38;b&amp;c&#60;", "a&b&c<"},
      {"&#235", "&#235"},
      // Hexadecimal references name characters below U+0080 as well, markup characters as text.
      {"&#x41;nn", "Ann"},
      {"Zo&#x65;", "Zoe"},
      {"&#X4a;o", "Jo"},
      {"&#x000000000041;", "A"},
      {"&#x3C;b&#x3e; &#x26; &#x22;", "<b> & \""},
      // A reference to no character shows the replacement character; one that is no reference
      // at all shows as written. Neither cuts the name short.
      {"a&#xD800;b", "a\xef\xbf\xbd" "b"},
      {"a&#x110000;b", "a\xef\xbf\xbd" "b"},
      {"a&#x0;b", "a\xef\xbf\xbd" "b"},
      {"a&#0;b", "a\xef\xbf\xbd" "b"},
      {"a&#55296;b", "a\xef\xbf\xbd" "b"},
      {"a&#1114112;b", "a\xef\xbf\xbd" "b"},
      {"a&#99999999999999999999;b", "a\xef\xbf\xbd" "b"},
      {"a&#x;b", "a&#x;b"},
      {"a&#;b", "a&#;b"},
      {"a&#xZZ;b", "a&#xZZ;b"},
      {"a&#12x;b", "a&#12x;b"},
  };
  for (const auto& c : cases) {
    std::vector<HiscoreRow> rows;
    int own = -1;
    const std::string reply =
        std::string("<hiscore><scores><score name=\"") + c.written + "\" score=\"1\" rank=\"1\"/></scores></hiscore>";
    ASSERT_TRUE(ReadScoresReply(reply.c_str(), rows, own).accepted) << c.written;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, c.read) << c.written;
  }
}

}  // namespace

// Replies as the service writes them, each whole. The notice in quotes opens text directly
// inside the root; the last two carry a message in a CDATA section and a processing
// instruction written straight against its "?>".
const struct {
  const char* what;
  std::string reply;
} kWholeReplies[] = {
    {"categories", "<?xml version=\"1.0\"?>\n<hiscore><tables><table table=\"alltime\" name=\"All time\"/>"
                   "<table table=\"week\" name=\"This &quot;week&quot;\"/></tables></hiscore>\n"},
    {"scores", "<?xml version=\"1.0\"?>\n<hiscore><scores><score name=\"Ann\" data=\"d\" serverData=\"s\" ver=\"1.0\" "
               "guid=\"g-ann\" anonymous=\"false\" score=\"40000\" rank=\"1\" account=\"true\"/>"
               "<score name=\"Zo&#235;\" score=\"300\" rank=\"2\"/></scores></hiscore>\n"},
    {"a listed submission", "<?xml version=\"1.0\"?>\n<hiscore><score rank=\"4\"/></hiscore>\n"},
    {"medals", "<?xml version=\"1.0\"?>\n<hiscore><medals/></hiscore>"},
    {"a message with quotes", "<?xml version=\"1.0\"?>\n<hiscore><message>Name \"Bob\" is taken</message></hiscore>"},
    {"a notice in quotes inside the root",
     "<?xml version=\"1.0\"?>\n<hiscore>\"Week 12\" <scores><score name=\"Ann\" score=\"5\" rank=\"1\"/></scores>"
     "</hiscore>\n"},
    {"a message in CDATA",
     "<?xml version=\"1.0\"?>\n<hiscore><message><![CDATA[Name \"Bob\" <is> taken]]></message></hiscore>"},
    {"a processing instruction", "<?xml version=\"1.0\"?><?service build=7?>\n<hiscore><medals/></hiscore>\n"},
};

// Whatever the reply's kind, a reader given any of it short of its root's end tag reports it
// cut, logs so, and leaves what it fills as it was.
TEST(HiscoreReply, EveryReplyCutAtAnyByteIsTakenAsCutAndChangesNothing) {
  HiscoreRow heldRow;
  heldRow.name = "held";
  const HiscoreCategory heldCategory{"held", "Held"};
  for (const auto& fixture : kWholeReplies) {
    const size_t rootEnd = fixture.reply.rfind("</hiscore>") + std::string("</hiscore>").size();
    for (size_t length = 0; length < rootEnd; ++length) {
      const std::string cut = fixture.reply.substr(0, length);
      SCOPED_TRACE(testing::Message() << fixture.what << ", cut after " << length << " bytes: " << cut);
      // The log is read where a quote was cut (capturing every cut's would take seconds).
      std::optional<test_support::LogCapture> log;
      if (!cut.empty() && cut.back() == '"') log.emplace();
      std::vector<HiscoreRow> rows{heldRow};
      int own = 0;
      const HiscoreReplyCheck scores = ReadScoresReply(cut.c_str(), rows, own);
      EXPECT_TRUE(scores.cut);
      EXPECT_FALSE(scores.accepted);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].name, "held");
      EXPECT_EQ(own, 0);
      std::vector<HiscoreCategory> categories{heldCategory};
      const HiscoreReplyCheck tables = ReadTablesReply(cut.c_str(), categories);
      EXPECT_TRUE(tables.cut);
      ASSERT_EQ(categories.size(), 1u);
      EXPECT_EQ(categories[0].tableId, "held");
      bool medalReply = true, listed = true;
      const HiscoreReplyCheck submit = ReadSubmitReply(cut.c_str(), medalReply, listed);
      EXPECT_TRUE(submit.cut);
      EXPECT_FALSE(submit.accepted);
      if (log) {
        const std::vector<std::string> lines = log->Messages();
        EXPECT_EQ(lines.size(), 3u) << log->Text();
        for (const std::string& line : lines) EXPECT_NE(line.find("cut short"), std::string::npos) << line;
      }
      if (testing::Test::HasFailure()) return;  // one cut tells it
    }
    // Whole, the reply is read.
    std::vector<HiscoreCategory> categories;
    EXPECT_FALSE(ReadTablesReply(fixture.reply.c_str(), categories).cut) << fixture.what;
    bool medalReply = false, listed = false;
    EXPECT_FALSE(ReadSubmitReply(fixture.reply.c_str(), medalReply, listed).cut) << fixture.what;
  }
}

// What the whole replies above say, CDATA sections and processing instructions included.
TEST(HiscoreReply, CdataSectionsAndProcessingInstructionsAreRead) {
  const auto reply = [](const char* what) {
    for (const auto& fixture : kWholeReplies)
      if (std::string(fixture.what) == what) return fixture.reply;
    return std::string();
  };
  test_support::LogCapture log;
  bool medalReply = false, listed = false;
  const HiscoreReplyCheck message = ReadSubmitReply(reply("a message in CDATA").c_str(), medalReply, listed);
  EXPECT_FALSE(message.cut);
  EXPECT_FALSE(message.accepted);
  EXPECT_EQ(message.message, "Name \"Bob\" <is> taken");
  const HiscoreReplyCheck medals = ReadSubmitReply(reply("a processing instruction").c_str(), medalReply, listed);
  EXPECT_TRUE(medals.accepted);
  EXPECT_TRUE(medalReply);
  std::vector<HiscoreRow> rows;
  int own = -1;
  EXPECT_TRUE(ReadScoresReply(reply("a notice in quotes inside the root").c_str(), rows, own).accepted);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Ann");
  EXPECT_FALSE(log.Contains("cut short")) << log.Text();
}
