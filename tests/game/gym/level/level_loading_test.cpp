// Loading a level: ten steps, one per update, from the level script's tables.
#include <gtest/gtest.h>

#include <string>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/stations.h"
#include "game/music/music_playlist.h"
#include "game/sprite/brellum_anim_sprite.h"
#include "game/sprite/brellum_sprite.h"
#include "game/widgets/loading_box.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

constexpr const char* kScreen =
    "MakeDialog { name = 'LevelDialogGenerator', GameWindow { name = 'GameWindow', x = 0, y = 0, w = 800, h = 600 } }\n";

std::string Customer(const char* type) {
  return std::string("{ sName = '") + type +
         "', nDelaySecond = 0, sTowelEvent = '', sBrokenEvent = '', sSweatEvent = '', sTvEvent = '', "
         "sJuiceEvent = '', nColorMatchColor = 0 },";
}

class LevelLoadingTest : public GymTest {
 protected:
  // A level script for story level 1.<level> with the given object and customer entries.
  void AddLevel(int level, const std::string& objects, const std::string& customers, const std::string& extra = "") {
    AddFile("scripts/definitions/levels/level1." + std::to_string(level) + ".lua",
            "Level = { LevelScore = { nScorePass = 100 }, WOMachines = { Objects = { " + objects +
                " } }, Kesh = { Objects = { Kesh = 'Kesh' } }, CustomerEntry = { Objects = { " + customers + " } }" +
                extra + " }\n" + kScreen);
  }
};

// The level the tests write for themselves holds one bench, or the objects a test names.
TEST_F(LevelLoadingTest, ATestsStoryLevelPlacesTheObjectsItNames) {
  AddFile(LevelFile(1, 3), StoryLevel(0, 500, CustomerEntry("Jogger")));
  AddFile(LevelFile(1, 4), StoryLevel(0, 500, CustomerEntry("Jogger"),
                                      std::string(kOneBench) + "{ sName = 'waterstation1', nColumn = 4, nRow = 0 },"
                                                               "{ sName = 'shower1', nColumn = 5, nRow = 0 },"));
  struct Case {
    int level, machines, stations, showers;
  } const cases[] = {{3, 1, 0, 0}, {4, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TGame& game = StartLevel(1, c.level);
    EXPECT_EQ(game.Model().CountMachines(), c.machines);
    EXPECT_EQ(game.Model().CountStations(), c.stations);
    EXPECT_EQ(game.Model().GetShowers().size(), static_cast<size_t>(c.showers));
    manager_->PopModal();
    Step();
  }
}

TEST_F(LevelLoadingTest, AStoryLevelLoadsItsObjectsAndShowsTheIntro) {
  TGame& game = StartLevel(1, 1);
  EXPECT_EQ(game.Model().GetState(), kLevelIntro);
  EXPECT_EQ(game.Model().GetVenue(), 1);
  EXPECT_EQ(game.Model().GetLevel(), 1);
  EXPECT_EQ(game.Model().GetPassGoal(), 100);
  EXPECT_EQ(game.Model().GetExpertGoal(), 300);
  EXPECT_EQ(game.Model().CountMachines(), 2);
  EXPECT_EQ(game.Model().CountStations(), 1);
  EXPECT_EQ(game.Model().GetShowers().size(), 1u);
  ASSERT_EQ(game.Model().GetHeroines().size(), 1u);
  EXPECT_EQ(game.Model().GetKesh(), game.Model().GetHeroines()[0]);
  EXPECT_EQ(game.Model().GetCustomers().size(), 2u);
  ASSERT_NE(game.Model().GetWaitingLine(), nullptr);
  EXPECT_NE(game.GetLevelDialog()->GetParent(), nullptr);
  EXPECT_TRUE(game.Model().GetRootSprite()->IsVisible());
  EXPECT_EQ(game.GetLoadingBox(), nullptr);
  // Machines, stations, customers and the heroine are clickable objects; showers are not.
  EXPECT_EQ(game.Model().GetObjects().size(), 2u + 1u + 2u + 1u);
  EXPECT_EQ(game.Model().GetActors().size(), 2u + 2u + 1u);
  // Every machine and station stands in the heroine's way, and so does the waiting line's
  // roped-off floor.
  ASSERT_EQ(game.Model().GetObstacles().size(), 3u + 1u);
  EXPECT_EQ(game.Model().GetObstacles().back(), TWaitingLine::RopedOffFloor());
}

TEST_F(LevelLoadingTest, TheColumnOfAnEntryChoosesItsKindAndShowersLineUpFrom520) {
  AddLevel(3,
           "{ sName = 'shower1', nColumn = 5, nRow = 0 }, { sName = 'waterstation1', nColumn = 4, nRow = 0 },"
           "{ sName = 'shower1', nColumn = 5, nRow = 1 }, { sName = 'bench1', nColumn = 3, nRow = 2 },"
           "{ sName = 'shower1', nColumn = 5, nRow = 2 },",
           Customer("Jogger"));
  TGame& game = StartLevel(1, 3);
  EXPECT_EQ(game.Model().CountMachines(), 1);
  EXPECT_EQ(game.Model().CountStations(), 1);
  ASSERT_EQ(game.Model().GetShowers().size(), 3u);
  const int expectedX[] = {520, 610, 700};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(game.Model().GetShowers()[i]->GetPosition().x, expectedX[i]) << i;
    EXPECT_EQ(game.Model().GetShowers()[i]->GetPosition().y, 0) << i;
  }
}

TEST_F(LevelLoadingTest, StoryCustomersComeLastEntryFirst) {
  AddLevel(3, "{ sName = 'bench1', nColumn = 0, nRow = 0 },", Customer("Jogger") + Customer("HungryManS"));
  TGame& game = StartLevel(1, 3);
  ASSERT_EQ(game.Model().GetCustomers().size(), 2u);
  EXPECT_EQ(game.Model().GetCustomers()[0]->GetTypeName(), "HungryManS");
  EXPECT_EQ(game.Model().GetCustomers()[1]->GetTypeName(), "Jogger");
  // The story gauge divides by the level's customers: the board is told how many there are.
  ASSERT_NE(game.Model().GetScoreBoard(), nullptr);
  EXPECT_EQ(game.Model().GetScoreBoard()->GetCustomerCount(), 2);
}

TEST_F(LevelLoadingTest, TheHungryManStartsTiredInTheFirstLevelOnly) {
  const std::string customers = Customer("HungryManS") + Customer("Jogger");
  AddLevel(1, "{ sName = 'bench1', nColumn = 0, nRow = 0 },", customers);
  AddLevel(2, "{ sName = 'bench1', nColumn = 0, nRow = 0 },", customers);
  TGame& first = StartLevel(1, 1);
  ASSERT_EQ(first.Model().GetCustomers().size(), 2u);
  EXPECT_EQ(first.Model().GetCustomers()[1]->GetTypeName(), "HungryManS");
  EXPECT_EQ(first.Model().GetCustomers()[1]->GetEnergy(), 4);
  EXPECT_EQ(first.Model().GetCustomers()[0]->GetEnergy(), 5);

  manager_->PopModal();
  Step();
  TGame& second = StartLevel(1, 2);
  ASSERT_EQ(second.Model().GetCustomers().size(), 2u);
  EXPECT_EQ(second.Model().GetCustomers()[1]->GetEnergy(), 5);
}

TEST_F(LevelLoadingTest, AnEndlessLevelStartsEmptyAndReadsItsSettings) {
  TGame& game = StartLevel(1, 1, true);
  EXPECT_TRUE(game.Model().IsEndless());
  EXPECT_EQ(game.Model().GetLevel(), 1);  // the goal stage
  EXPECT_TRUE(game.Model().GetCustomers().empty());
  EXPECT_NE(game.Model().GetWaitingLine(), nullptr);
  EXPECT_EQ(game.Model().GetEndlessLives(), TGame::kEndlessLives);
  EXPECT_EQ(game.Model().GetPassGoal(), 1000);
  EXPECT_EQ(game.GetTutorialManager(), nullptr);
}

TEST_F(LevelLoadingTest, WithoutStoredProgressTheLevelIsVenueOneLevelTwo) {
  AddLevel(2, "", Customer("Jogger"));
  MakeProfile();
  EXPECT_TRUE(script_->RunScript("scripts/gymdata.lua"));
  // No "currentMap" or "currentLevel" is stored: the level reads its defaults.
  manager_->PushDialog("assets/scripts/definitions/levels/level1.2.lua", "", "", "");
  for (int i = 0; i < 12; ++i) Step();
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(Game()->Model().GetVenue(), 1);
  EXPECT_EQ(Game()->Model().GetLevel(), 2);
}

TEST_F(LevelLoadingTest, TheLoadingBoxShowsOneProgressFramePerLoadStep) {
  AddAnimation("images/ui/loading/load.xml", 12, 10, 10);
  EXPECT_TRUE(script_->RunScript("scripts/gymdata.lua"));
  GetGameProfile()->SetPlayerInt("currentMap", 1);
  GetGameProfile()->SetPlayerInt("currentLevel", 1);
  manager_->PushDialog("assets/scripts/definitions/levels/level1.1.lua", "", "", "");
  TGame* game = Game();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->GetLoadingBox(), nullptr);
  ASSERT_NE(game->GetLoadingBox()->GetProgressSprite(), nullptr);
  std::vector<int> frames;
  while (game->Model().GetState() == kLevelLoading && frames.size() < 12) {
    Step();
    if (game->GetLoadingBox()) frames.push_back(game->GetLoadingBox()->GetProgressSprite()->GetFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 9, 10}));
  // The tenth step ends the load; the box goes with the intro.
  EXPECT_EQ(game->Model().GetState(), kLevelIntro);
  EXPECT_EQ(game->GetLoadingBox(), nullptr);
}

TEST_F(LevelLoadingTest, TheVenuesMusicIsQueuedFromTheDataHeader) {
  StartLevel(1, 1);
  // "audio/music/" + "gym/" + "song" + 0.ogg and 1.ogg: two songs, missing here but kept.
  EXPECT_EQ(KRMusicManager::Get().GetSongCount(), 2u);
}

TEST_F(LevelLoadingTest, ALevelWithoutTablesStillLoadsAndSaysItHasNoHeroine) {
  AddFile("scripts/definitions/levels/level1.4.lua", std::string("Level = {}\n") + kScreen);
  TGame& game = StartLevel(1, 4);
  EXPECT_EQ(game.Model().GetState(), kLevelIntro);
  EXPECT_EQ(game.Model().CountMachines(), 0);
  EXPECT_EQ(game.Model().GetKesh(), nullptr);
  EXPECT_TRUE(Logged("names no heroine"));
  // Play without a heroine must not fail.
  StartPlay();
  StepFor(200);
  EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
}

}  // namespace
}  // namespace gym_test
