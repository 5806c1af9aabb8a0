// The story's place, kept over whatever the player does between two story days: the menu's
// Story and Endless start the levels as the menu does, the days end as a player ends them,
// and the program may close and start again on the same preferences file.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/level/game.h"
#include "game/gym/scoring/score_board.h"
#include "game/profile/story_progress.h"
#include "game/screens/main_menu.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"
#include "tests/game/support/stored_numbers.h"
#include "tests/support/str_print.h"

namespace gym_test {
namespace {

// What a player does between two visits to the menu.
enum class Act {
  kEndless,         // Endless, a little play, the pause card's Main menu
  kStoryLost,       // Story, the day lost, the card's Main menu
  kStoryRestarted,  // Story, the day restarted from the pause card, then left from it
  kStoryQuit,       // Story, left mid-day from the pause card
  kStoryWonToMenu,  // Story, the day won, the card's Main menu
  kStoryWonClosed,  // Story, the day won, the program closed over its card
  kProgramRestart,  // the program closed on the menu and started again
};

class StoryProgressTest : public GymTest {
 protected:
  StoryProgressTest() {
    for (int day : {6, 7, 8}) AddFile(LevelFile(1, day), StoryLevel(100, 500, CustomerEntry("Jogger")));
  }

  // A player who won days 1 to 6 (day d scored 100 x d) and pressed Main menu on day 6's
  // card, with a best endless score: the keys as the game left them.
  void MakeSixDaysWonPlayer(const std::string& name) {
    GetGameProfile()->CreateNewUser(str(name.c_str()));
    SetPref("lastMap", 1);
    SetPref("lastLevel", 6);
    SetPref("currentMap", 1);
    SetPref("currentLevel", 7);
    for (int day = 1; day <= 6; ++day) SetPref(str::Format("Score1.%d", day).c_str(), 100 * day);
    SetPref("totalScore", 2100);
    SetPref("ArcadeScore1", 900);
    menu_ = std::make_unique<TMainMenu>();
  }

  // The menu's Story or Endless; answers the level it started, in play.
  TGame* Press(bool endless) {
    GetGameProfile()->SetCurrentGameMode(endless ? 1 : 0);
    EXPECT_TRUE(script_->RunScript("scripts/gymdata.lua"));
    menu_->PlayButton();
    TGame* game = Game();
    if (!game) return nullptr;
    for (int i = 0; i < 20 && game->Model().GetState() == kLevelLoading; ++i) Step();
    Step();
    StartPlay();
    StepFor(200);
    return game;
  }

  // The story day the menu's Story starts now (as a script name's day), the level left at once.
  int StoryDay() {
    TGame* game = Press(false);
    const int day = game ? game->Model().GetLevel() : -1;
    EXPECT_EQ(menu_->GetStartedScript(), str::Format("assets/scripts/definitions/levels/level1.%d.lua", day));
    CloseScreens();
    return day;
  }

  void CloseScreens() {
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }

  void LeaveFromPause(TGame& game) {
    Run("SendGameMessage( 'ui.game.pause' )");
    Step();
    game.SendGameMessage(str("ui.pause.quit"));
    Step();
  }

  // The card's Main menu, as its button sends it.
  void CardMainMenu() {
    SendButton(TLevelDialog::kMainMenuMessage);
    for (int i = 0; i < 5; ++i) Step();
  }

  void WinWith1000(TGame& game) {
    str chain;
    game.Model().GetScoreBoard()->AddScore(1000, -1, chain);
    EmptyTheGym(game);
    EXPECT_TRUE(StepUntil([&] { return game.Model().GetState() == kLevelWon; }, 10000));
    Step();
  }

  void Do(Act act) {
    if (act == Act::kProgramRestart) {
      CloseScreens();
      menu_.reset();
      MakeProfile();
      menu_ = std::make_unique<TMainMenu>();
      return;
    }
    TGame* game = Press(act == Act::kEndless);
    ASSERT_NE(game, nullptr);
    switch (act) {
      case Act::kEndless:
        LeaveFromPause(*game);
        break;
      case Act::kStoryLost:
        EmptyTheGym(*game);
        ASSERT_TRUE(StepUntil([&] { return game->Model().GetState() == kLevelLost; }, 10000));
        Step();
        CardMainMenu();
        break;
      case Act::kStoryRestarted:
        game->SendGameMessage(str("ui.dialog.restartlevel.title"));
        Step();
        ASSERT_NE(Game(), nullptr);
        for (int i = 0; i < 20 && Game()->Model().GetState() == kLevelLoading; ++i) Step();
        LeaveFromPause(*Game());
        break;
      case Act::kStoryQuit:
        LeaveFromPause(*game);
        break;
      case Act::kStoryWonToMenu:
        WinWith1000(*game);
        CardMainMenu();
        break;
      case Act::kStoryWonClosed:
        WinWith1000(*game);
        Do(Act::kProgramRestart);
        break;
      case Act::kProgramRestart:
        break;
    }
    CloseScreens();
  }

  std::unique_ptr<TMainMenu> menu_;
};

// Day 6 won: day 7 is the story's next day whatever is played after it, and once day 7 is
// won, day 8 is. The keys keep their meaning: the furthest day won, each day's best score,
// the total of those, the best endless score.
TEST_F(StoryProgressTest, AWonDaysNextDayStaysTheStorysNextDay) {
  struct Path {
    const char* what;
    std::vector<Act> acts;
    int nextDay;
  };
  const Path paths[] = {
      {"nothing played", {}, 7},
      {"Endless", {Act::kEndless}, 7},
      {"Endless three times", {Act::kEndless, Act::kEndless, Act::kEndless}, 7},
      {"Endless, the program restarted", {Act::kEndless, Act::kProgramRestart}, 7},
      {"day 7 lost", {Act::kStoryLost}, 7},
      {"day 7 lost, Endless, the program restarted", {Act::kStoryLost, Act::kEndless, Act::kProgramRestart}, 7},
      {"day 7 restarted and left", {Act::kStoryRestarted}, 7},
      {"day 7 left mid-day, the program restarted", {Act::kStoryQuit, Act::kProgramRestart}, 7},
      {"day 7 won, Main menu, Endless", {Act::kStoryWonToMenu, Act::kEndless}, 8},
      {"day 7 won, the program closed on its card", {Act::kStoryWonClosed}, 8},
      {"day 7 won, closed, Endless, restarted", {Act::kStoryWonClosed, Act::kEndless, Act::kProgramRestart}, 8},
  };
  int player = 0;
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    MakeSixDaysWonPlayer("Ann" + std::to_string(++player));
    for (Act act : path.acts) {
      Do(act);
      if (testing::Test::HasFatalFailure()) return;
    }
    const bool wonDay7 = path.nextDay == 8;
    EXPECT_EQ(StoryDay(), path.nextDay);
    EXPECT_EQ(Pref("lastMap"), 1);
    EXPECT_EQ(Pref("lastLevel"), wonDay7 ? 7 : 6);
    for (int day = 1; day <= 6; ++day) EXPECT_EQ(Pref(str::Format("Score1.%d", day).c_str()), 100 * day) << day;
    EXPECT_EQ(Pref("Score1.7", 0), wonDay7 ? 1000 : 0) << "a lost try keeps no score";
    EXPECT_EQ(Pref("totalScore"), wonDay7 ? 3100 : 2100);
    EXPECT_EQ(Pref("ArcadeScore1"), 900);
    menu_.reset();
  }
}

// A record naming a furthest venue the game never writes (the story has one venue) still
// records the next day won: the game closed over day 4's card, Story goes on to day 5.
TEST_F(StoryProgressTest, AWonDayIsRecordedWhateverFurthestVenueTheRecordNames) {
  for (int day : {4, 5}) AddFile(LevelFile(1, day), StoryLevel(100, 500, CustomerEntry("Jogger")));
  int player = 0;
  for (const char* venue : {"2", "3", "5", "11", "0", "-7"}) {
    SCOPED_TRACE(std::string("lastMap ") + venue);
    GetGameProfile()->CreateNewUser(str::Format("Bo%d", ++player));
    game_test::StoreText(*GetGameProfile(), "lastMap", venue);
    SetPref("lastLevel", 3);
    menu_ = std::make_unique<TMainMenu>();
    Do(Act::kStoryWonClosed);
    if (testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(Pref("lastMap"), 1);
    EXPECT_EQ(Pref("lastLevel"), 4);
    EXPECT_EQ(StoryDay(), 5);
    menu_.reset();
  }
}

// A players file edited or damaged where the story's place and scores are kept: Story starts a
// day of the story, and winning it stores and shows a total of the story's scores: none of a
// day or venue past the story's is added in, and a sum past int's end stops there rather than
// wrapping. Every day of the story scored 100; scores far past the story are kept under the day
// two after its last and venue 7; the day is won with 1000.
TEST_F(StoryProgressTest, AWonDayOverNumbersPastWhatTheyCanMeanKeepsToTheStory) {
  const int lastDay = story_progress::kLastStoryDay;
  for (int day = 1; day <= lastDay; ++day)
    if (day < 6 || day > 8) AddFile(LevelFile(1, day), StoryLevel(100, 500, CustomerEntry("Jogger")));
  using Stored = std::vector<std::pair<std::string, std::string>>;
  const std::string atIntsEnd = "2147483647";
  // The last day played again over the others' scores: 100 for each day before it, 1000 for it.
  const int lastDayWonTotal = 100 * (lastDay - 1) + 1000;
  struct Case {
    const char* what;
    Stored stored;
    int day;    // the day Story starts
    int total;  // the total stored once it is won
  };
  const Case cases[] = {
      {"furthest day at int's end", {{"lastLevel", atIntsEnd}}, lastDay, lastDayWonTotal},
      {"furthest day 3,000,000", {{"lastLevel", "3000000"}}, lastDay, lastDayWonTotal},
      {"furthest day one past the story", {{"lastLevel", std::to_string(lastDay + 1)}}, lastDay, lastDayWonTotal},
      {"furthest day of 64 KiB of digits", {{"lastLevel", std::string(64 << 10, '9')}}, lastDay, lastDayWonTotal},
      {"furthest day at int's other end", {{"lastLevel", "-2147483648"}}, 1, 1000},
      {"furthest day -1", {{"lastLevel", "-1"}}, 1, 1000},
      {"furthest day no number", {{"lastLevel", "abc"}}, 1, 1000},
      // The one venue: days 1 to 3 and the day won.
      {"furthest venue 11", {{"lastMap", "11"}, {"lastLevel", "3"}}, 4, 1300},
      {"furthest venue at int's end", {{"lastMap", atIntsEnd}, {"lastLevel", "3"}}, 4, 1300},
      {"current day at int's end", {{"lastLevel", "4"}, {"currentLevel", atIntsEnd}}, lastDay, 1400},
      {"current venue at int's end", {{"lastLevel", "4"}, {"currentMap", atIntsEnd}}, 5, 1400},
      {"two scores at int's end", {{"lastLevel", "2"}, {"Score1.1", atIntsEnd}, {"Score1.2", atIntsEnd}}, 3, INT_MAX},
      {"a score below 0", {{"lastLevel", "1"}, {"Score1.1", "-5"}}, 2, 1000},
  };
  int player = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GetGameProfile()->CreateNewUser(str::Format("Ann%d", ++player));
    for (int day = 1; day <= lastDay; ++day) SetPref(str::Format("Score1.%d", day).c_str(), 100);
    SetPref(str::Format("Score1.%d", lastDay + 2).c_str(), 100000);
    SetPref("Score7.1", 100000);
    for (const auto& [key, text] : c.stored) game_test::StoreText(*GetGameProfile(), key, text);
    Do(Act::kProgramRestart);
    TGame* game = Press(false);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Model().GetLevel(), c.day);
    WinWith1000(*game);
    EXPECT_EQ(Pref("totalScore"), c.total);
    const std::string shown = game->GetLevelDialog()->GetTotalText()->GetString().c_str();
    const std::string total = ">" + std::to_string(c.total);
    EXPECT_TRUE(shown.size() > total.size() && shown.compare(shown.size() - total.size(), total.size(), total) == 0)
        << shown;
    EXPECT_GE(Pref("lastLevel"), 1);
    EXPECT_LE(Pref("lastLevel"), lastDay);
    CardMainMenu();
    CloseScreens();
  }
}

}  // namespace
}  // namespace gym_test
