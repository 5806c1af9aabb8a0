// What a customer counts in the level's statistics when it is handed an item.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/script/game_state.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_support.h"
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
  // Level 1.1 with a sweaty jogger on a bike, who asks for a towel (`towelAt`) and sweats
  // (`sweatAt`) at those goal steps ("" for never); answers her, seated and working out.
  std::shared_ptr<C> SeatedJogger(const std::string& towelAt, const std::string& sweatAt) {
    AddFile("scripts/gymdata.lua",
            ReadWholeFile(SupportFolder() + "/level_data/gymdata.lua") + "\nCustomers.Jogger.nSweaty = 1\n");
    AddFile("scripts/definitions/levels/level1.1.lua",
            "Level = { LevelScore = { nScorePass = 100, nScoreExpert = 300 },\n"
            "  WOMachines = { Objects = { { sName = 'bike1', nColumn = 1, nRow = 1 } } },\n"
            "  Disasters = { Objects = { Shower = '' } }, Kesh = { Objects = { Kesh = 'Kesh' } },\n"
            "  CustomerEntry = { Objects = { { sName = 'Jogger', nDelaySecond = 0, sTowelEvent = '" +
                towelAt + "',\n    sBrokenEvent = '', sSweatEvent = '" + sweatAt +
                "', sTvEvent = '', sJuiceEvent = '', nColorMatchColor = 0 } } } }\n"
                "MakeDialog { name = 'LevelDialogGenerator', GameWindow { name = 'GameWindow', x = 0, y = 0, w = 800, "
                "h = 600 } }\n");
    TGame& game = StartLevel(1, 1);
    StartPlay();
    if (game.Model().GetCustomers().size() != 1u || game.Model().GetMachines().size() != 1u) return nullptr;
    const std::shared_ptr<C> customer = game.Model().GetCustomers().front();
    const std::shared_ptr<TMachines> bike = game.Model().GetMachines().front();
    customer->SeatOnMachine(bike->GetWorkOutType(), 1.0f, bike->GetKindNumber(), bike);
    return customer;
  }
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

// A towel a customer needed and never got is counted once, for the lost day's card: she walks
// out asking for it or sweating, or her workout ends while she sweats. A towel brought in time
// leaves nothing to count.
TEST_F(CustomerStatisticsTest, ATowelThatNeverCameIsCountedOnce) {
  enum class End { kWalksOut, kWorkoutEnds };
  struct Case {
    const char* what;
    const char* towelAt;
    const char* sweatAt;
    bool towelGiven;
    End end;
    int missed;
  } const cases[] = {
      {"she asks for a towel and walks out", "1,", "", false, End::kWalksOut, 1},
      {"she asks for a towel, gets it and walks out", "1,", "", true, End::kWalksOut, 0},
      {"she sweats and walks out", "", "1,", false, End::kWalksOut, 1},
      {"she sweats until her workout ends", "", "1,", false, End::kWorkoutEnds, 1},
      {"she sweats, gets a towel, and her workout ends", "", "1,", true, End::kWorkoutEnds, 0},
      {"she needs nothing and walks out", "", "", false, End::kWalksOut, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<C> customer = SeatedJogger(c.towelAt, c.sweatAt);
    ASSERT_NE(customer, nullptr);
    const bool asks = c.towelAt[0] != '\0', sweats = c.sweatAt[0] != '\0';
    for (int tick = 0; tick < 3; ++tick) customer->FillGoals();
    if (sweats) ASSERT_TRUE(StepUntil([&] { return customer->IsSweating(); }, 3000));
    if (asks) {
      customer->CheckRequests();
      ASSERT_EQ(customer->GetRequest(), kItemTowel);
    }
    const int before = Count(level_support::kTowelsMissed);
    if (c.towelGiven)
      customer->GiveItem(TRequestItem::Create("assets/images/accessories/towel/normal.xml", kItemTowel, 503), kItemTowel);
    if (c.end == End::kWalksOut) {
      customer->Pay();
    } else {
      for (int tick = 0; tick < 200 && !customer->AreAllGoalsDone(); ++tick) customer->FillGoals();
      ASSERT_TRUE(customer->AreAllGoalsDone());
    }
    if (c.end == End::kWorkoutEnds) EXPECT_FALSE(customer->IsSweating());
    EXPECT_EQ(Count(level_support::kTowelsMissed) - before, c.missed);
    manager_->PopModalsTo(str(TGame::kLevelScreenName));
    Step();
  }
}

}  // namespace
}  // namespace gym_test
