// Machines in a level: clicks that send the heroine and the task numbers their badges show.
#include "game/gym/machines/machines.h"

#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/stations/request_item.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class MachineLevelTest : public GymTest {};

TEST_F(MachineLevelTest, ClickingAMachineThatNeedsWorkQueuesTheHeroine) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  ASSERT_EQ(game.Model().CountMachines(), 2);
  TMachines& bench = *game.Model().GetMachines()[0];
  TMachines& bike = *game.Model().GetMachines()[1];
  const std::shared_ptr<TBrellumKesh> heroine = game.Model().GetKesh();
  ASSERT_NE(heroine, nullptr);
  auto pointOn = [](const TMachines& machine) {
    const TGamePoint at = machine.GetPosition();
    return TGamePoint{at.x + 10, at.y + 30};
  };

  EXPECT_TRUE(bike.OnMouseUpCarrying(pointOn(bike), nullptr));  // a free clean machine: nothing to do
  EXPECT_EQ(heroine->GetTaskCount(), 0);

  bench.SetDirty(true);
  EXPECT_TRUE(bench.OnMouseUpCarrying(pointOn(bench), nullptr));
  EXPECT_EQ(heroine->GetTaskCount(), 1);
  EXPECT_EQ(bench.GetPendingTasks(), 1);
  EXPECT_TRUE(bench.GetTaskBadge()->IsVisible());
  EXPECT_EQ(bench.GetTaskNumber(), 1);

  bike.SetBroken(true);
  EXPECT_TRUE(bike.OnMouseUpCarrying(pointOn(bike), nullptr));
  EXPECT_EQ(heroine->GetTaskCount(), 2);
  EXPECT_EQ(bike.GetTaskNumber(), 2);
  EXPECT_EQ(game.Model().CountBrokenMachines(), 1);
}

TEST_F(MachineLevelTest, AToolboxAnswersOnlyWhileAMachineIsBroken) {
  AddAnimation("images/items/toolbox.xml", 3, 20, 20);
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto toolbox = TRequestItem::Create("images/items/toolbox.xml", kItemToolbox, TGame::kObjectLayer);
  toolbox->SetGame(&game.Model());
  game.Model().AddToRoot(toolbox);
  toolbox->SetPosition(300, 300);
  toolbox->SetVisible(true);
  const TGamePoint on{300, 300};
  EXPECT_FALSE(toolbox->OnMouseDown(on));
  EXPECT_EQ(game.Model().GetKesh()->GetTaskCount(), 0);
  game.Model().GetMachines()[0]->SetBroken(true);
  EXPECT_TRUE(toolbox->OnMouseDown(on));
  EXPECT_EQ(game.Model().GetKesh()->GetTaskCount(), 1);
  EXPECT_EQ(toolbox->GetPendingTasks(), 1);
}

}  // namespace
}  // namespace gym_test
