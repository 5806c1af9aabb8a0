// The hiscore table window driven by clicks on the game's own screen: the local table, the
// trip to the service's list through categories and scores, scrolling, the mode and
// category arrows, and every fault of the service ending in the client's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/ui/message.h"
#include "core/ui/text_block.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "tests/support/log_capture.h"

#include "tests/game/hiscores/hiscore_fixture.h"

namespace game_test {
namespace {

using Fault = test_support::HiscoreTestPeer::Fault;
constexpr const char* kStoryTable = "brellum-zint_webstory";
constexpr const char* kEndless = "brellum-zint_webendless";

class HiscoreWindowTest : public HiscoreScreenTest {
 protected:
  // Whether the named text window lays its text out without a link or a bold run.
  bool NoLinkOrStyle(const char* name) {
    TText* text = CastToText(Find(name));
    if (!text || !text->GetBlock()) return false;
    for (int i = 0; i < text->GetBlock()->GetLineCount(); ++i)
      for (const TTextRun& run : text->GetBlock()->GetLine(i).runs)
        if (run.linkId.length() > 0 || run.bold) return false;
    return true;
  }

  // Clicks "view" and waits for the service's list.
  void ViewGlobal(THiscore* window) {
    ClickOn("view");
    ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }))
        << "state " << window->GetState() << ": " << window->GetErrorText().c_str();
  }
};

TEST_F(HiscoreWindowTest, TheMenuOpensTheLocalTableWithThePlayersOwnScores) {
  TGameProfile& profile = MakeOnlineProfile("Ann");
  profile.LogHighScore(500, true, true);
  profile.CreateNewUser("Bo");
  profile.LogHighScore(700, true, true);
  StartMainLoop();
  ClickOn("hiscores");
  auto* window = dynamic_cast<THiscore*>(Find("hiscores"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetState(), THiscore::kLocalView);
  EXPECT_EQ(TextOf("gamemode"), "table:gamemode0(,)");
  EXPECT_EQ(TextOf("name1"), "Bo");
  EXPECT_EQ(TextOf("score1"), "700");
  EXPECT_EQ(TextOf("1"), "1.");
  EXPECT_EQ(TextOf("name2"), "Ann");
  EXPECT_FALSE(Shown("p1_1"));  // local rows are the players of this computer: no picture
  EXPECT_FALSE(Shown("name3"));
  EXPECT_TRUE(Shown("local"));
  EXPECT_FALSE(Shown("emptylocal"));
  EXPECT_TRUE(Shown("info"));
  // Bo's score was never sent: the screen offers to send it.
  EXPECT_TRUE(Shown("eligible"));
  EXPECT_TRUE(Shown("submit"));
  EXPECT_FALSE(Shown("scrollup"));
  EXPECT_FALSE(Shown("scrolldown"));
  EXPECT_FALSE(Shown("viewlocal"));
  ClickOn("done");
  EXPECT_NE(Find("menu"), nullptr);
  EXPECT_EQ(peer_.RequestCount(), 0u);  // the local table asks no one
}

TEST_F(HiscoreWindowTest, TheLocalTableCyclesOnlyStoryAndEndless) {
  TGameProfile& profile = MakeOnlineProfile();
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* button;
    int before;
    int after;
  };
  for (const Case& c : {Case{"gamemoderight", 0, 1}, Case{"gamemoderight", 1, 0}, Case{"gamemodeleft", 0, 1},
                        Case{"gamemodeleft", 1, 0}}) {
    ASSERT_EQ(profile.GetCurrentGameMode(), c.before) << c.button;
    ClickOn(c.button);
    EXPECT_EQ(profile.GetCurrentGameMode(), c.after) << c.button << " from " << c.before;
  }
  EXPECT_EQ(window->GetState(), THiscore::kLocalView);
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

TEST_F(HiscoreWindowTest, ViewAsksForCategoriesThenScoresAndShowsTheList) {
  MakeOnlineProfile("Ann");
  peer_.SetCategories({{"daily", "Today"}, {"all", "All time"}});
  FillPeer(kStoryTable, 3);
  peer_.AddScore(kStoryTable, "Ann", 985);
  peer_.AddScore(kStoryTable, "someone", 5, "", true);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ViewGlobal(window);
  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Field("action"), "tables");
  EXPECT_EQ(requests[1].Field("action"), "get");
  EXPECT_EQ(requests[1].Field("type"), kStoryTable);
  EXPECT_EQ(requests[1].Field("table"), "daily");
  EXPECT_EQ(TextOf("category"), "Today");
  EXPECT_TRUE(Shown("category"));
  EXPECT_TRUE(Shown("global"));
  EXPECT_EQ(TextOf("name1"), "p0");
  EXPECT_EQ(TextOf("name3"), "Ann");
  EXPECT_EQ(TextOf("score3"), "985");
  EXPECT_EQ(TextOf("4"), "4.");
  EXPECT_TRUE(Shown("p1_1"));
  EXPECT_FALSE(Shown("p1_5"));  // an anonymous row has no picture
  EXPECT_FALSE(Shown("server"));
  EXPECT_FALSE(Shown("view"));
  EXPECT_TRUE(Shown("viewlocal"));
  EXPECT_TRUE(Shown("categoryright"));

  ClickOn("viewlocal");
  EXPECT_EQ(window->GetState(), THiscore::kLocalView);
  EXPECT_FALSE(Shown("category"));
  EXPECT_FALSE(Shown("name1"));  // Ann has no local score
}

TEST_F(HiscoreWindowTest, ATableWithoutRowsSaysSoInsteadOfStayingBlank) {
  MakeOnlineProfile("Ann");
  peer_.SetCategories({{"daily", "Today"}});
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  // Nobody has played yet: the local table is empty.
  EXPECT_FALSE(Shown("name1"));
  EXPECT_TRUE(Shown("emptylocal"));
  EXPECT_FALSE(Shown("emptyglobal"));
  // The service has no scores for this mode either.
  ViewGlobal(window);
  EXPECT_FALSE(Shown("name1"));
  EXPECT_TRUE(Shown("emptyglobal"));
  EXPECT_FALSE(Shown("emptylocal"));
  // Once a row is there, neither note shows.
  FillPeer(kStoryTable, 1);
  ClickOn("categoryright");
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  EXPECT_TRUE(Shown("name1"));
  EXPECT_FALSE(Shown("emptyglobal"));
  ClickOn("viewlocal");
  EXPECT_TRUE(Shown("emptylocal")) << "Ann has sent nothing and has no local score";
}

// An endless run is not a finished day: the empty endless table speaks of runs, the story
// table of days, and only one of the two notes shows at a time.
TEST_F(HiscoreWindowTest, TheEmptyEndlessTableHasItsOwnNote) {
  MakeOnlineProfile("Ann");
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Shown("emptylocal"));
  EXPECT_FALSE(Shown("emptylocalendless"));
  ClickOn("gamemoderight");
  ASSERT_EQ(GetGameProfile()->GetCurrentGameMode(), 1);
  EXPECT_TRUE(Shown("emptylocalendless"));
  EXPECT_FALSE(Shown("emptylocal"));
  EXPECT_NE(TextOf("emptylocalendless"), TextOf("emptylocal"));
  ClickOn("gamemodeleft");
  EXPECT_TRUE(Shown("emptylocal"));
  EXPECT_FALSE(Shown("emptylocalendless"));
}

// Every row's name and score stand between the lockers of the background (inner edges at
// x 212 and 588) and apart from each other, however long the score.
TEST_F(HiscoreWindowTest, TheRowsStayBetweenTheLockers) {
  TGameProfile& profile = MakeOnlineProfile("Ann");
  profile.LogHighScore(300, true, true);
  StartMainLoop();
  ClickOn("hiscores");
  ASSERT_NE(Find("hiscores"), nullptr);
  for (int row = 1; row <= 10; ++row) {
    TText* name = CastToText(Find(("name" + std::to_string(row)).c_str()));
    TText* score = CastToText(Find(("score" + std::to_string(row)).c_str()));
    ASSERT_NE(name, nullptr) << row;
    ASSERT_NE(score, nullptr) << row;
    const TRect nameBox = name->GetScreenRect();
    const TRect scoreBox = score->GetScreenRect();
    EXPECT_GE(nameBox.left, 212) << "row " << row;
    EXPECT_LE(nameBox.right, scoreBox.left) << "row " << row << ": the name runs under the score";
    EXPECT_LE(scoreBox.right, 588) << "row " << row << ": the score reaches over the right locker";
  }
}

TEST_F(HiscoreWindowTest, WhileTheServiceIsSlowTheScreenSaysItIsContactingIt) {
  MakeOnlineProfile();
  peer_.SetFault(Fault::Slow);
  peer_.SetSlowMs(400);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  EXPECT_EQ(window->GetState(), THiscore::kAskingCategories);
  EXPECT_TRUE(Shown("server"));
  EXPECT_FALSE(Shown("view"));
  // The mode arrows stay: a press while the service is asked asks for the new mode instead.
  EXPECT_TRUE(Shown("gamemoderight"));
  TMessage right(kButtonPress, "gamemoderight", nullptr);
  EXPECT_TRUE(window->HandleMessage(&right));
  EXPECT_EQ(GetGameProfile()->GetCurrentGameMode(), 1);
  EXPECT_EQ(window->GetState(), THiscore::kAskingCategories);
  // The button hides while the service is asked; a "view" press that still arrives lets go
  // of the first request and asks anew.
  TMessage view(kButtonPress, "view", nullptr);
  EXPECT_FALSE(window->HandleMessage(&view));
  EXPECT_EQ(window->GetState(), THiscore::kAskingCategories);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  EXPECT_FALSE(Shown("server"));
  // The first request may be let go before it reached the service; the list came after
  // the categories either way.
  const auto requests = peer_.Requests();
  ASSERT_GE(requests.size(), 2u);
  EXPECT_EQ(requests[requests.size() - 2].Field("action"), "tables");
  EXPECT_EQ(requests.back().Field("action"), "get");
  EXPECT_EQ(requests.back().Field("type"), kEndless);
}

TEST_F(HiscoreWindowTest, TheCategoryArrowsWrapAndAskForThatCategory) {
  MakeOnlineProfile();
  peer_.SetCategories({{"a", "First"}, {"b", "Second"}, {"c", "Third"}});
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ViewGlobal(window);
  struct Case {
    const char* button;
    int category;
    const char* table;
  };
  for (const Case& c : {Case{"categoryleft", 2, "c"}, Case{"categoryright", 0, "a"}, Case{"categoryright", 1, "b"}}) {
    peer_.ClearRequests();
    ClickOn(c.button);
    EXPECT_EQ(window->GetCategoryIndex(), c.category) << c.button;
    ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; })) << c.button;
    const auto requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 1u) << c.button;
    EXPECT_EQ(requests[0].Field("table"), c.table) << c.button;
  }
  EXPECT_EQ(TextOf("category"), "Second");
}

TEST_F(HiscoreWindowTest, TheGlobalListCyclesAllSixModesAndAsksForEach) {
  TGameProfile& profile = MakeOnlineProfile();
  FillPeer(kEndless, 2);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ViewGlobal(window);
  profile.SetCurrentGameMode(5);
  peer_.ClearRequests();
  ClickOn("gamemoderight");
  EXPECT_EQ(profile.GetCurrentGameMode(), 0);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  ClickOn("gamemodeleft");
  EXPECT_EQ(profile.GetCurrentGameMode(), 5);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  for (int i = 0; i < 2; ++i) {
    ClickOn("gamemoderight");
    ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  }
  EXPECT_EQ(profile.GetCurrentGameMode(), 1);
  EXPECT_EQ(TextOf("gamemode"), "table:gamemode1(,)");
  EXPECT_EQ(TextOf("name2"), "p1");
  const auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].Field("type"), kStoryTable);
  EXPECT_EQ(requests[1].Field("type"), "brellum-zint_endlessbrellumhard");
  EXPECT_EQ(requests[3].Field("type"), kEndless);
}

// The Story and Endless arrows stay on the service's list while it is asked for and after
// it failed; a press there asks for the new mode's list, over all six modes.
TEST_F(HiscoreWindowTest, TheModeArrowsStayOnTheOnlineViewAndAskAgainAfterAFailure) {
  TGameProfile& profile = MakeOnlineProfile();
  FillPeer(kEndless, 2);
  peer_.SetFault(Fault::Message, "Closed for the night.");
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  EXPECT_TRUE(Shown("gamemodeleft") && Shown("gamemoderight")) << "while asking";
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kFailed; }));
  EXPECT_TRUE(Shown("gamemodeleft") && Shown("gamemoderight")) << "after the failure";

  peer_.SetFault(Fault::None);
  peer_.ClearRequests();
  ClickOn("gamemoderight");
  EXPECT_EQ(profile.GetCurrentGameMode(), 1);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  EXPECT_EQ(TextOf("name2"), "p1");
  ASSERT_FALSE(peer_.Requests().empty());
  EXPECT_EQ(peer_.Requests().back().Field("type"), kEndless);

  // While a list is asked for, a press asks for the new mode's instead.
  peer_.SetSlowMs(400);
  peer_.SetFault(Fault::Slow);
  ClickOn("gamemodeleft");
  ASSERT_EQ(window->GetState(), THiscore::kAskingScores);
  EXPECT_TRUE(Shown("gamemodeleft") && Shown("gamemoderight"));
  ClickOn("gamemodeleft");
  EXPECT_EQ(profile.GetCurrentGameMode(), 5) << "the online view cycles all six modes";
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  EXPECT_EQ(peer_.Requests().back().Field("type"), "brellum-zint_endlessbrellumhard");
}

// No service is built in: with none configured the online view says so at once, and asks
// no one, in every mode.
TEST_F(HiscoreWindowTest, WithoutAServiceTheOnlineViewSaysOnlineScoresAreNotSetUp) {
  std::filesystem::remove(work_.Join("hiscoreserver.txt"));
  TGameProfile& profile = MakeOnlineProfile();
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  EXPECT_EQ(window->GetState(), THiscore::kFailed);
  EXPECT_EQ(TextOf("error"), TQzHiscores::kNotSetUpText);
  EXPECT_FALSE(Shown("server"));
  ClickOn("gamemoderight");
  EXPECT_EQ(profile.GetCurrentGameMode(), 1);
  EXPECT_EQ(window->GetState(), THiscore::kFailed);
  EXPECT_EQ(TextOf("error"), TQzHiscores::kNotSetUpText);
  Settle(10);
  EXPECT_TRUE(http_.RequestedUrls().empty());
  EXPECT_EQ(peer_.RequestCount(), 0u);
}

// The rows read on the plain wall between the lockers of the screen's drawing (their inner
// edges at x 212 and 588): ranks, pictures, names, scores and the mark of an unsent score.
TEST_F(HiscoreWindowTest, TheRowsLieBetweenTheLockers) {
  MakeOnlineProfile("Ann").LogHighScore(500, true, true);
  ASSERT_NE(OpenScreen(), nullptr);
  std::vector<std::string> names{"eligibleasterisk"};
  for (int n = 1; n <= THiscore::kRowCount; ++n)
    for (const char* prefix : {"", "p1_", "name", "score"}) names.push_back(prefix + std::to_string(n));
  for (const std::string& name : names) {
    TWindow* window = Find(name.c_str());
    ASSERT_NE(window, nullptr) << name;
    const TRect rect = window->GetScreenRect();
    EXPECT_GE(rect.left, 212) << name;
    EXPECT_LE(rect.right, 588) << name;
  }
}

// Sending a score needs a service to take it: with none configured the local table offers
// no "Send score" and its notes ask for none, though the player has an unsent score; the
// online view still says why it has nothing. With a service both are offered.
TEST_F(HiscoreWindowTest, SendingIsOfferedOnlyWhereAServiceIsConfigured) {
  for (const bool service : {true, false}) {
    if (service)
      work_.WriteFile("hiscoreserver.txt", peer_.Url());
    else
      std::filesystem::remove(work_.Join("hiscoreserver.txt"));
    MakeOnlineProfile("Ann").LogHighScore(500, true, true);
    THiscore* window = OpenScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf("name1"), "Ann");
    EXPECT_TRUE(window->ScoreAvailable()) << "the score is unsent either way";
    for (const char* name : {"submit", "info", "eligible"})
      EXPECT_EQ(Shown(name), service) << name << (service ? " with" : " without") << " a service";
    EXPECT_TRUE(Shown("view"));
    ClickOn("view");
    ClickOn("viewlocal");
    EXPECT_EQ(Shown("submit"), service) << "back from the online view";
    ClickOn("done");
    ASSERT_EQ(Find("hiscores"), nullptr);
  }
}

// The two settings that trim the screen: "hiscorelocal" (a build without the service's
// notes) and "hiscoreanon" (no player pictures).
struct TrimCase {
  const char* name;
  bool hiscoreLocal;
  bool hiscoreAnon;
};

class HiscoreTrimTest : public HiscoreWindowTest, public testing::WithParamInterface<TrimCase> {
 protected:
  ~HiscoreTrimTest() override {
    TPlatform::SetConfig("hiscorelocal", "0");
    TPlatform::SetConfig("hiscoreanon", "0");
  }
};

TEST_P(HiscoreTrimTest, TheSettingsHideTheNotesAndPicturesTheyName) {
  const TrimCase& c = GetParam();
  TPlatform::SetConfig("hiscorelocal", c.hiscoreLocal ? "1" : "0");
  TPlatform::SetConfig("hiscoreanon", c.hiscoreAnon ? "1" : "0");
  MakeOnlineProfile("Ann").LogHighScore(500, true, true);
  FillPeer(kStoryTable, 3);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(TextOf("name1"), "Ann");
  EXPECT_EQ(Shown("local"), !c.hiscoreLocal);
  EXPECT_EQ(Shown("topplayers"), c.hiscoreLocal);
  EXPECT_EQ(Shown("info"), !c.hiscoreLocal);
  EXPECT_EQ(Shown("eligible"), !c.hiscoreLocal);
  EXPECT_EQ(Shown("eligibleasterisk"), !c.hiscoreLocal);

  // The service's list, reached directly: the screen's own "view" button stays hidden
  // when only local tables are offered.
  TMessage view(kButtonPress, "view", nullptr);
  window->HandleMessage(&view);
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  EXPECT_EQ(TextOf("name1"), "p0");
  EXPECT_EQ(Shown("global"), !c.hiscoreLocal);
  EXPECT_EQ(Shown("p1_1"), !c.hiscoreLocal && !c.hiscoreAnon);
  EXPECT_EQ(Shown("p1_3"), !c.hiscoreLocal && !c.hiscoreAnon);
}

INSTANTIATE_TEST_SUITE_P(Settings, HiscoreTrimTest,
                         testing::Values(TrimCase{"plain", false, false}, TrimCase{"local", true, false},
                                         TrimCase{"anonymous", false, true}, TrimCase{"both", true, true}),
                         [](const testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST_F(HiscoreWindowTest, ALongNameShrinksUntilItFitsItsRow) {
  MakeOnlineProfile();
  peer_.AddScore(kStoryTable, "short", 900);
  peer_.AddScore(kStoryTable, "AVeryLongPlayerNameThatGoesOnAndOnAndOnWithoutEnd", 800);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ViewGlobal(window);
  for (const char* row : {"name1", "name2"}) {
    TText* name = CastToText(Find(row));
    ASSERT_NE(name, nullptr);
    TRect bounds;
    name->GetTextBounds(bounds);
    const TRect& box = name->GetRect();
    EXPECT_LT(bounds.right, box.right - box.left) << row;
    EXPECT_GE(bounds.top, 0) << row;
    EXPECT_LE(bounds.bottom, box.bottom - box.top) << row;
  }
  // At the starting size the long name would not have fitted.
  TText* longName = CastToText(Find("name2"));
  longName->GetBlock()->SetFontSize(20);
  TRect full;
  longName->GetTextBounds(full);
  const TRect& box = longName->GetRect();
  EXPECT_FALSE(full.right < box.right - box.left && full.top >= 0 && full.bottom <= box.bottom - box.top)
      << full.left << "," << full.top << "," << full.right << "," << full.bottom;
}

struct ScrollCase {
  int rows;
  std::vector<int> firstRows;  // after each "scrolldown"
  bool scrollbar;
};

class HiscoreScrollTest : public HiscoreWindowTest, public testing::WithParamInterface<ScrollCase> {};

TEST_P(HiscoreScrollTest, ScrollingStopsWithFiveRowsStillShown) {
  const ScrollCase& c = GetParam();
  MakeOnlineProfile();
  FillPeer(kStoryTable, c.rows);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ViewGlobal(window);
  EXPECT_EQ(window->GetFirstRow(), 0);
  EXPECT_FALSE(Shown("scrollup"));
  EXPECT_EQ(Shown("scrollbar"), c.scrollbar);
  EXPECT_EQ(Shown("scrolldown"), c.rows > 10);
  for (int expected : c.firstRows) {
    ClickOn("scrolldown");
    EXPECT_EQ(window->GetFirstRow(), expected);
    EXPECT_TRUE(Shown("scrollup"));
    EXPECT_EQ(Shown("scrolldown"), expected + 10 < c.rows) << "at " << expected;
    EXPECT_EQ(TextOf("name1"), "p" + std::to_string(expected));
    EXPECT_EQ(TextOf("1"), std::to_string(expected + 1) + ".");
  }
  if (!c.firstRows.empty()) {
    ClickOn("scrollup");
    EXPECT_EQ(window->GetFirstRow(), std::max(0, c.firstRows.back() - 10));
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, HiscoreScrollTest,
                         testing::Values(ScrollCase{23, {10, 18}, true}, ScrollCase{7, {}, false},
                                         ScrollCase{11, {6}, true}));

struct FaultCase {
  const char* name;
  Fault fault;
  const char* text;      // the fault's message, where it has one
  const char* expected;  // what the "error" window shows
};

class HiscoreFaultTest : public HiscoreWindowTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(HiscoreFaultTest, EveryFaultShowsTheClientsTextAndTheScreenStaysUsable) {
  const FaultCase& c = GetParam();
  MakeOnlineProfile();
  peer_.SetFault(c.fault, c.text);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kFailed; })) << "state " << window->GetState();
  EXPECT_TRUE(Shown("error"));
  EXPECT_EQ(TextOf("error"), c.expected);
  EXPECT_FALSE(Shown("server"));
  EXPECT_FALSE(Shown("name1"));
  // The player can go back to the local table and ask again from there.
  EXPECT_FALSE(Shown("view"));
  ClickOn("viewlocal");
  EXPECT_EQ(window->GetState(), THiscore::kLocalView);
  EXPECT_FALSE(Shown("error"));
  EXPECT_TRUE(Shown("view"));
}

constexpr const char* kUnable = "Unable to connect to server. Please try again later.";

INSTANTIATE_TEST_SUITE_P(
    Faults, HiscoreFaultTest,
    testing::Values(FaultCase{"message", Fault::Message, "The service is closed today.", "The service is closed today."},
                    FaultCase{"server_error", Fault::ServerError, "Try later.", "Try later."},
                    FaultCase{"not_xml", Fault::NotXml, "", kUnable}, FaultCase{"empty", Fault::EmptyBody, "", kUnable},
                    FaultCase{"protocol_error", Fault::ProtocolError, "Bad request", kUnable},
                    FaultCase{"dropped", Fault::Drop, "", kUnable}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A service's names, categories and messages are its own words, never markup: a name made
// into a link that presses "submit" or "done", or a face naming a file of this computer, is
// shown as the characters it is, presses nothing and opens nothing.
TEST_F(HiscoreWindowTest, NamesAndCategoriesFromTheServiceAreShownAsTheyAreAndPressNothing) {
  const std::string submitLink = "<a id='submit'>Ann</a>";
  const std::string doneLink = "<b><a id='done'>Bo</a>";
  const std::string category = "<font face='/dev/zero'>Today";
  MakeOnlineProfile("Ann").LogHighScore(500, true, true);
  peer_.SetCategories({{"daily", category}});
  peer_.AddScore(kStoryTable, submitLink, 900);
  peer_.AddScore(kStoryTable, doneLink, 800);
  peer_.AddScore(kStoryTable, "Zoë", 700);  // the service's reference to U+00EB reads as that Latin-1 byte
  test_support::LogCapture log;
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ViewGlobal(window);
  const struct {
    const char* window;
    const std::string& text;
  } shown[] = {{"name1", submitLink}, {"name2", doneLink}, {"category", category}};
  for (const auto& c : shown) {
    TText* text = CastToText(Find(c.window));
    ASSERT_NE(text, nullptr) << c.window;
    EXPECT_EQ(TextOf(c.window), PlainText(str(c.text.c_str())).c_str()) << c.window;
    EXPECT_TRUE(NoLinkOrStyle(c.window)) << c.window;
    ClickOn(c.window);
  }
  EXPECT_EQ(TextOf("name3"), "Zoë");
  EXPECT_EQ(SubmitWindow(), nullptr) << "no link pressed submit";
  EXPECT_EQ(Find("hiscores"), window) << "no link pressed done";
  EXPECT_EQ(window->GetState(), THiscore::kGlobalView);
  EXPECT_EQ(log.Text().find("/dev/zero"), std::string::npos) << "no font was asked for";
}

TEST_F(HiscoreWindowTest, AMessageFromTheServiceIsShownAsItIs) {
  MakeOnlineProfile();
  peer_.SetFault(Fault::Message, "<a id='viewlocal'>Closed</a> <b>\\today");
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kFailed; }));
  const str message = window->GetErrorText();
  EXPECT_STREQ(message.c_str(), "<a id='viewlocal'>Closed</a> <b>\\today");
  EXPECT_EQ(TextOf("error"), PlainText(message).c_str());
  EXPECT_TRUE(NoLinkOrStyle("error"));
  ClickOn("error");
  EXPECT_EQ(window->GetState(), THiscore::kFailed) << "the message's link pressed nothing";
}

TEST_F(HiscoreWindowTest, ARefusedConnectionShowsTheUnableText) {
  // Port 1 on the loopback has no listener: the connection is refused at once.
  work_.WriteFile("hiscoreserver.txt", "http://127.0.0.1:1/go/hiscore");
  MakeOnlineProfile();
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kFailed; }));
  EXPECT_EQ(TextOf("error"), kUnable);
}

// The messages over an empty table stand between the lockers of the background (their inner
// edges at x 212 and 588), with room to spare on both sides, in the game's own font.
TEST_F(HiscoreWindowTest, TheMessagesOverAnEmptyTableKeepClearOfTheLockers) {
  AddAsset("fonts/rounded_sans.mvec");
  MakeOnlineProfile();
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  const char* const longest[] = {kUnable, "No scores yet: finish a day to see yours here.",
                                 "No endless scores yet: your best run will show here.",
                                 "Nobody has sent a score for this mode yet.", "Contacting the hiscore server..."};
  for (const char* name : {"error", "server", "emptylocal", "emptylocalendless", "emptyglobal"}) {
    TText* note = CastToText(Find(name));
    ASSERT_NE(note, nullptr) << name;
    for (const char* message : longest) {
      note->SetText(str(message));
      TRect bounds;
      ASSERT_TRUE(note->GetTextBounds(bounds)) << name;
      const TRect box = note->GetScreenRect();
      EXPECT_GE(box.left + bounds.left, 212 + 12) << name << ": " << message;
      EXPECT_LE(box.left + bounds.right, 588 - 12) << name << ": " << message;
      EXPECT_GE(bounds.top, 0) << name << ": " << message;
      EXPECT_LE(bounds.bottom, box.Height()) << name << ": " << message;
    }
  }
}

TEST_F(HiscoreWindowTest, AHugeListArrivesWhole) {
  MakeOnlineProfile();
  FillPeer(kStoryTable, 12);
  peer_.SetFault(Fault::HugeBody);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ViewGlobal(window);
  EXPECT_EQ(TextOf("name10"), "p9");
  EXPECT_TRUE(Shown("scrolldown"));
}

TEST_F(HiscoreWindowTest, WithoutAClientTheScreenOpensAndViewFailsWithAText) {
  MakeProfile().CreateNewUser("Ann");
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ClickOn("view");
  EXPECT_EQ(window->GetState(), THiscore::kFailed);
  EXPECT_TRUE(Shown("error"));
  EXPECT_FALSE(TextOf("error").empty());
  EXPECT_FALSE(Shown("submit"));
}

TEST_F(HiscoreWindowTest, ALayoutWithoutItsRowsIsLoggedOnceAndStillWorks) {
  MakeOnlineProfile().LogHighScore(300, true, true);
  test_support::LogCapture log;
  THiscore* window = OpenScreen(
      "function UpdateButtons() gUpdates = ( gUpdates or 0 ) + 1 end "
      "MakeDialog { HiscoreWindow { name = 'hiscores', x = 0, y = 0, w = 800, h = 600,"
      " Button { name = 'view', x = 0, y = 0, w = 50, h = 20 } } }");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(log.Contains("name1"));
  EXPECT_TRUE(log.Contains("gamemode"));
  EXPECT_EQ(Global("gUpdates"), "1");
  ClickOn("view");
  ASSERT_TRUE(TurnUntil([&] { return window->GetState() == THiscore::kGlobalView; }));
  int lines = 0;
  for (const std::string& line : log.Messages()) lines += line.find("'name1'") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(HiscoreWindowTest, TheScreensGlobalsGoWithItAndTheEnginesGetStateComesBack) {
  MakeOnlineProfile().LogHighScore(300, true, true);
  ASSERT_EQ(Run("function GetState( key ) return 'store:' .. tostring( key ) end"), 0);
  THiscore* window = OpenScreen();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Run("s = GetState() a = ScoreAvailable() o = OnlineScoresSetUp()"), 0);
  EXPECT_EQ(Global("s"), "0");
  EXPECT_EQ(Global("a"), "true");
  EXPECT_EQ(Global("o"), "true");
  ClickOn("done");
  Settle();
  ASSERT_EQ(Find("hiscores"), nullptr);
  ASSERT_EQ(Run("s = GetState( 'k' )"), 0);
  EXPECT_EQ(Global("s"), "store:k");
  EXPECT_EQ(Global("ScoreAvailable"), "(nil)");
  EXPECT_EQ(Global("OnlineScoresSetUp"), "(nil)");
  EXPECT_EQ(Global("UpdateText"), "(nil)");
}

}  // namespace
}  // namespace game_test
