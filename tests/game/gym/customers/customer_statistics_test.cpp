// What a customer counts in the level's statistics when it is handed an item.
#include <gtest/gtest.h>

#include "core/script/game_state.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/stations/request_item.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

using C = TBrellumCustomer;

class CustomerStatisticsTest : public GymTest {
 protected:
  // Level 1.1 with a jogger who asks for a towel after one goal step.
  void UseTowelLevel() {
    AddFile("scripts/definitions/levels/level1.1.lua",
            "Level = { LevelScore = { nScorePass = 100, nScoreExpert = 300 },\n"
            "  WOMachines = { Objects = { { sName = 'bike1', nColumn = 1, nRow = 1 } } },\n"
            "  Disasters = { Objects = { Shower = '' } }, Kesh = { Objects = { Kesh = 'Kesh' } },\n"
            "  CustomerEntry = { Objects = { { sName = 'Jogger', nDelaySecond = 0, sTowelEvent = '1,',\n"
            "    sBrokenEvent = '', sSweatEvent = '', sTvEvent = '', sJuiceEvent = '', nColorMatchColor = 0 } } } }\n"
            "MakeDialog { name = 'LevelDialogGenerator', GameWindow { name = 'GameWindow', x = 0, y = 0, w = 800, "
            "h = 600 } }\n");
  }
  // The level's count of a statistic.
  static int Count(const char* key) { return TGameState::GetGameState()->GetState(key).ToInt(); }
};

// A towel solves sweat only when nobody asked for it; a requested towel is counted as such.
TEST_F(CustomerStatisticsTest, OnlyAnUnrequestedTowelCountsAsASweatFix) {
  struct Case {
    const char* what;
    bool requested;
    int sweatFixes;
  } const cases[] = {
      {"the towel it asked for", true, 0},
      {"a towel nobody asked for", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseTowelLevel();
    TGame& game = StartLevel(1, 1);
    StartPlay();
    ASSERT_EQ(game.Model().GetCustomers().size(), 1u);
    ASSERT_EQ(game.Model().GetMachines().size(), 1u);
    const std::shared_ptr<C> customer = game.Model().GetCustomers().front();
    const std::shared_ptr<TMachines> bike = game.Model().GetMachines().front();
    customer->SeatOnMachine(bike->GetWorkOutType(), 1.0f, bike->GetKindNumber(), bike);
    if (c.requested) {
      for (int tick = 0; tick < 2; ++tick) customer->FillGoals();  // half a step each
      customer->CheckRequests();
      ASSERT_EQ(customer->GetRequest(), kItemTowel);
    }
    auto towel = TRequestItem::Create("assets/images/accessories/towel/normal.xml", kItemTowel, 503);
    const int before = Count("SweatingSolve");
    customer->GiveItem(towel, kItemTowel);
    EXPECT_EQ(Count("SweatingSolve") - before, c.sweatFixes);
    manager_->PopModalsTo(str(TGame::kLevelScreenName));
    Step();
  }
}

}  // namespace
}  // namespace gym_test
