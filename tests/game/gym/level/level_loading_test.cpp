// Loading a level: ten steps, one per update, from the level script's tables.
#include <gtest/gtest.h>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/stations.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class LevelLoadingTest : public GymTest {};

TEST_F(LevelLoadingTest, AStoryLevelLoadsItsObjectsAndShowsTheIntro) {
  TGame& game = StartLevel(1, 1);
  EXPECT_EQ(game.GetState(), kLevelIntro);
  EXPECT_EQ(game.GetVenue(), 1);
  EXPECT_EQ(game.GetLevel(), 1);
  EXPECT_EQ(game.GetPassGoal(), 100);
  EXPECT_EQ(game.GetExpertGoal(), 300);
  EXPECT_EQ(game.CountMachines(), 2);
  EXPECT_EQ(game.CountStations(), 1);
  EXPECT_EQ(game.GetShowers().size(), 1u);
  EXPECT_EQ(game.GetHeroines().size(), 1u);
  EXPECT_EQ(game.GetCustomers().size(), 2u);
  ASSERT_NE(game.GetWaitingLine(), nullptr);
  EXPECT_NE(game.GetLevelDialog()->GetParent(), nullptr);
}

}  // namespace
}  // namespace gym_test
