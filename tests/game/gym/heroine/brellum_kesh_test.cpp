// The heroine: her definition, walking (exactly onto each point, never NaN, never without
// end), obstacles, the task queue and its bounds, hands and their positions, animations by
// direction and load, picking items up, and the timed actions.

#include "game/gym/heroine/brellum_kesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/script/script.h"
#include "game/gym/heroine/kesh_definition.h"
#include "game/gym/model/object_kinds.h"
#include "tests/game/gym/heroine/heroine_fixture.h"

namespace heroine_test {
namespace {

TEST(KeshDefinition, ReadsHerSubTableAndDefaultsMissingKeys) {
  TScript script;
  script.DoLuaString(
      "Kesh = { Kesh = { nSpeed = 62.5, nSpeedUpgrade1 = 70, nCostUpgradeLvl1 = 100.9, nCostUpgradeLvl3 = 'x' } }");
  TKeshDefinition definition;
  ASSERT_TRUE(ReadKeshDefinition(script.GetState(), "Kesh", &definition));
  EXPECT_FLOAT_EQ(definition.speed, 62.5f);
  EXPECT_FLOAT_EQ(definition.speedUpgrade1, 70.0f);
  EXPECT_FLOAT_EQ(definition.speedUpgrade2, 0.0f);
  EXPECT_EQ(definition.upgradeCost1, 100);
  EXPECT_EQ(definition.upgradeCost3, 0);
  EXPECT_FALSE(ReadKeshDefinition(script.GetState(), "Trainer", &definition));
  EXPECT_FLOAT_EQ(definition.speed, 0.0f);
  EXPECT_FALSE(ReadKeshDefinition(nullptr, "Kesh", &definition));
}

TEST_F(HeroineTest, InitStandsHerAtHomeWithEveryAnimation) {
  EXPECT_EQ(kesh_->GetStateCount(), 21);
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{600, 300}));
  EXPECT_EQ(kesh_->GetHomePoint(), (TPathPoint{600, 300}));
  EXPECT_EQ(kesh_->GetLogicalState(), TBrellumKesh::kStand);
  // She shows from the first frame, not only once a first task changes her animation.
  EXPECT_NE(kesh_->GetTexture(), nullptr);
  EXPECT_EQ(kesh_->GetTexture(), kesh_->GetCurrentAnimation());
  EXPECT_FALSE(kesh_->IsHalted());
  EXPECT_TRUE(kesh_->IsGoHomeDisabled());
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
}

TEST_F(HeroineTest, WalksOntoTheExactPointFromEveryDirection) {
  // Toward smaller coordinates the truncated position reaches the point before the rounded
  // one does; she must still land on it and stop. She stands on the point itself, not a hair
  // short of it: the next way she is given starts from the point's own cell.
  const TPathPoint targets[] = {{580, 280}, {620, 320}, {580, 320}, {620, 280}, {600, 250}, {555, 300}, {100, 200}};
  for (const TPathPoint& target : targets) {
    kesh_->Place(600, 300);
    kesh_->GoTo(target.x, target.y);
    const int ms = RunUntil([&] { return kesh_->GetPath().empty(); });
    EXPECT_LT(ms, 60000) << target.x << "," << target.y;
    EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{target.x, target.y}));
    EXPECT_EQ(kesh_->GetExactPosition().x, static_cast<float>(target.x)) << target.x << "," << target.y;
    EXPECT_EQ(kesh_->GetExactPosition().y, static_cast<float>(target.y)) << target.x << "," << target.y;
  }
}

TEST_F(HeroineTest, DiagonalStepTowardSmallerCoordinatesNeverGoesNaN) {
  kesh_->Place(120, 220);
  kesh_->GoTo(100, 200);
  for (int tick = 0; tick < 60; ++tick) {
    kesh_->Update(20);
    ASSERT_FALSE(std::isnan(kesh_->GetExactPosition().x)) << "tick " << tick;
  }
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{100, 200}));
  EXPECT_TRUE(kesh_->GetPath().empty());
}

TEST_F(HeroineTest, WalkingSpeedDecidesTheTime) {
  kesh_->Place(100, 300);
  kesh_->GoTo(200, 300);  // 100 pixels at 50 per second
  EXPECT_NEAR(RunUntil([&] { return kesh_->GetPath().empty(); }), 2000, 40);
  kesh_->SetSpeed(0);
  kesh_->GoTo(300, 300);
  Run(1000);
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{200, 300})) << "without a speed she stays";
  EXPECT_FALSE(std::isnan(kesh_->GetExactPosition().x));
}

TEST_F(HeroineTest, TargetsInsideObstaclesMoveBelowThem) {
  kesh_->SetObstacles({{300, 200, 420, 300}, {340, 290, 360, 320}});
  kesh_->GoTo(350, 250);
  EXPECT_EQ(kesh_->GetTargetPoint(), (TPathPoint{350, 321})) << "pushed below one, then below the other";
  RunUntil([&] { return kesh_->GetPath().empty(); });
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{350, 321}));
}

TEST_F(HeroineTest, ThirteenClicksQueueElevenAndRefuseTheLast) {
  std::vector<std::shared_ptr<TRequestItem>> items;
  for (int i = 0; i < 13; ++i) items.push_back(MakeItem(kItemWater, 40 * i + 20, 500));
  for (auto& item : items) kesh_->AddTask(item.get());
  ASSERT_TRUE(kesh_->GetCurrentTask().has_value());
  EXPECT_EQ(kesh_->GetCurrentTask()->Live<TRequestItem>().get(), items[0].get());
  EXPECT_EQ(kesh_->GetQueue().size(), 11u);
  EXPECT_EQ(kesh_->GetQueue().back().Live<TRequestItem>().get(), items[11].get());
  EXPECT_EQ(kesh_->GetTaskCount(), 12);
  EXPECT_EQ(LogLinesWith("queue is full"), 1);
  EXPECT_FALSE(kesh_->IsGoHomeDisabled());
}

TEST_F(HeroineTest, TasksKeepTheirTargetsHoweverManyComeAndGo) {
  // More tasks pass through her list than a fixed ring of records would hold; every queued
  // task still points at the object it was given for, in order.
  std::vector<std::shared_ptr<TRequestItem>> items;
  for (int i = 0; i < 30; ++i) items.push_back(MakeItem(kItemWater, 20 + 25 * i, 560));
  for (int i = 0; i < 11; ++i) kesh_->AddTask(items[i].get());
  for (int next = 11; next < 30; ++next) {
    // Each pick-up that fills no hand leaves the item lying: drop what she holds first.
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    const int before = kesh_->GetTaskCount();
    RunUntil([&] { return kesh_->GetTaskCount() < before; });
    kesh_->AddTask(items[next].get());
    int expected = next - kesh_->GetTaskCount() + 1;
    ASSERT_TRUE(kesh_->GetCurrentTask().has_value());
    EXPECT_EQ(kesh_->GetCurrentTask()->Live<TRequestItem>().get(), items[expected].get());
    for (const TKeshTask& task : kesh_->GetQueue()) EXPECT_EQ(task.Live<TRequestItem>().get(), items[++expected].get());
  }
}

TEST_F(HeroineTest, RepeatedTargetsAreIgnoredExceptStations) {
  auto machine = MakeMachine(100, 400);
  auto station = MakeStation(StationKindInfo(kStationWater)->objectTag, 680, 210);
  auto item = MakeItem(kItemTowel, 300, 500);
  kesh_->AddTask(machine.get());
  kesh_->AddTask(machine.get());
  EXPECT_EQ(kesh_->GetTaskCount(), 1) << "the machine she walks to";
  kesh_->AddTask(item.get());
  kesh_->AddTask(item.get());
  EXPECT_EQ(kesh_->GetTaskCount(), 2) << "the item of the last queued task";
  kesh_->AddTask(station.get());
  kesh_->AddTask(station.get());
  EXPECT_EQ(kesh_->GetTaskCount(), 4) << "a station may be queued twice";
}

// A power-up keeps its waiting look in her hand, and the toolbox reacts while a machine is
// broken: a click on either while she holds it is no task, takes no place in her list and
// shows no badge.
TEST_F(HeroineTest, AClickOnAnItemInHerHandsIsNoTask) {
  const int kinds[] = {kItemPowerUp, kItemToolbox};
  for (int kind : kinds) {
    SCOPED_TRACE(kind);
    kesh_->ResetTasks();
    kesh_->EmptyHand(TKeshHands::kFirst);
    auto held = MakeItem(kind, 0, 0);
    kesh_->PutInHand(TKeshHands::kFirst, held);
    auto elsewhere = MakeItem(kItemWater, 100, 500);
    kesh_->AddTask(elsewhere.get());
    ASSERT_EQ(kesh_->GetTaskCount(), 1);
    kesh_->AddTask(held.get());
    EXPECT_EQ(kesh_->GetTaskCount(), 1);
    EXPECT_EQ(held->GetPendingTasks(), 0);
  }
}

TEST_F(HeroineTest, ResetTasksDropsEveryTaskAndWalksHome) {
  std::vector<std::shared_ptr<TRequestItem>> items;
  for (int i = 0; i < 4; ++i) items.push_back(MakeItem(kItemWater, 100 * i + 50, 500));
  for (auto& item : items) kesh_->AddTask(item.get());
  Run(200);
  kesh_->ResetTasks();
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
  EXPECT_EQ(kesh_->GetTargetPoint(), (TPathPoint{600, 300}));
  RunUntil([&] { return kesh_->GetPath().empty(); });
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{600, 300}));
  EXPECT_EQ(kesh_->GetHands().First(), nullptr);
}

TEST_F(HeroineTest, PicksUpItemsIntoFreeHandsAndLeavesAThird) {
  auto first = MakeItem(kItemWater, 500, 300);
  auto second = MakeItem(kItemTowel, 400, 300);
  auto third = MakeItem(kItemWater, 300, 300);
  for (auto* item : {first.get(), second.get(), third.get()}) kesh_->AddTask(item);
  RunUntil([&] { return kesh_->GetTaskCount() == 0; });
  EXPECT_EQ(kesh_->GetHands().First(), first);
  EXPECT_EQ(kesh_->GetHands().Second(), second);
  EXPECT_EQ(first->GetParent(), kesh_.get());
  EXPECT_EQ(second->GetParent(), kesh_.get());
  EXPECT_EQ(third->GetParent(), nullptr) << "both hands full: the third stays where it lies";
  EXPECT_EQ(kesh_->GetPosition().x, 300);
}

TEST_F(HeroineTest, HandItemsHangByFacingAndCount) {
  auto bottle = MakeItem(kItemWater, 0, 0);
  kesh_->PutInHand(TKeshHands::kFirst, bottle);
  kesh_->GoTo(600, 400);  // south
  kesh_->Update(20);
  EXPECT_EQ(kesh_->GetFacing(), TBrellumKesh::kSouth);
  EXPECT_EQ(bottle->GetPosition(), (TGamePoint{9, -42}));
  auto towel = MakeItem(kItemTowel, 0, 0);
  kesh_->PutInHand(TKeshHands::kSecond, towel);
  EXPECT_EQ(kesh_->GetFacing(), TBrellumKesh::kFront);
  EXPECT_EQ(bottle->GetPosition(), (TGamePoint{6, -45}));
  EXPECT_EQ(towel->GetPosition(), (TGamePoint{-28, -42}));

  // The second hand moves to the first when the first is emptied.
  kesh_->EmptyHand(TKeshHands::kFirst);
  kesh_->SetState(TBrellumKesh::kStand, 1);
  EXPECT_EQ(kesh_->GetHands().First(), towel);
  EXPECT_EQ(kesh_->GetHands().Second(), nullptr);
}

TEST_F(HeroineTest, AnimationFollowsDirectionAndLoad) {
  struct Case {
    int items;
    TPathPoint to;
    int state;
    int facing;
  };
  const Case cases[] = {
      {0, {700, 300}, 12, TBrellumKesh::kEast}, {1, {700, 300}, 13, TBrellumKesh::kEast},
      {2, {500, 300}, 5, TBrellumKesh::kWest},  {0, {600, 400}, 6, TBrellumKesh::kSouth},
      {1, {600, 200}, 10, TBrellumKesh::kNorth},
  };
  for (const Case& c : cases) {
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    if (c.items > 0) kesh_->PutInHand(TKeshHands::kFirst, MakeItem(kItemWater, 0, 0));
    if (c.items > 1) kesh_->PutInHand(TKeshHands::kSecond, MakeItem(kItemTowel, 0, 0));
    kesh_->Place(600, 300);
    kesh_->GoTo(c.to.x, c.to.y);
    kesh_->Update(20);
    EXPECT_EQ(kesh_->GetState(), c.state) << c.items << " items to " << c.to.x << "," << c.to.y;
    EXPECT_EQ(kesh_->GetFacing(), c.facing);
  }
  RunUntil([&] { return kesh_->GetPath().empty(); });
  kesh_->Update(20);
  EXPECT_EQ(kesh_->GetFacing(), TBrellumKesh::kFront);
  EXPECT_EQ(kesh_->GetState(), 1) << "standing with one item";
}

TEST_F(HeroineTest, HaltedSheStaysWhateverSheIsAsked) {
  auto item = MakeItem(kItemWater, 100, 300);
  kesh_->AddTask(item.get());
  kesh_->Halt();
  auto other = MakeItem(kItemWater, 100, 500);
  kesh_->AddTask(other.get());
  Run(3000);
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{600, 300}));
  EXPECT_EQ(kesh_->GetHands().First(), nullptr);
}

// She keeps no more than asked of a kind and lets go of the rest, first hand first; what she
// lets go of is answered, for the bar that asked to stand it on itself.
TEST_F(HeroineTest, KeepHeldItemsLetsGoOfTheSurplusOfAKind) {
  struct Case {
    int first, second, keep;
    bool firstKept, secondKept;
  };
  const Case cases[] = {
      {4, 4, 2, true, true}, {4, 4, 1, false, true}, {4, 4, 0, false, false},
      {1, 4, 0, true, false}, {4, 1, 0, false, true},
  };
  for (const Case& c : cases) {
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    auto a = MakeItem(c.first, 0, 0), b = MakeItem(c.second, 0, 0);
    kesh_->PutInHand(TKeshHands::kFirst, a);
    kesh_->PutInHand(TKeshHands::kSecond, b);
    const std::vector<std::shared_ptr<TRequestItem>> letGo = kesh_->KeepHeldItems(kItemJuice, c.keep);
    EXPECT_EQ(kesh_->GetHands().First() == a, c.firstKept) << c.first << c.second << c.keep;
    EXPECT_EQ(kesh_->GetHands().Second() == b, c.secondKept) << c.first << c.second << c.keep;
    std::vector<std::shared_ptr<TRequestItem>> expected;
    if (!c.firstKept) expected.push_back(a);
    if (!c.secondKept) expected.push_back(b);
    EXPECT_EQ(letGo, expected) << c.first << c.second << c.keep;
  }
}

TEST_F(HeroineTest, CleaningADirtyFreeMachineTakesOneSecondThenSheGoesHome) {
  auto machine = MakeMachine(100, 400, TMachines::kStateDirty);
  kesh_->AddTask(machine.get());
  RunUntil([&] { return kesh_->IsBusy(); });
  ASSERT_TRUE(kesh_->IsBusy());
  EXPECT_EQ(kesh_->GetState(), TBrellumKesh::kCleaning);
  EXPECT_EQ(kesh_->GetServicedMachine(), machine);
  const TGamePoint spot = kesh_->GetPosition();
  EXPECT_EQ(spot, (TGamePoint{160, 470})) << "below the middle of the machine";
  const int ms = RunUntil([&] { return !kesh_->IsBusy(); });
  EXPECT_NEAR(ms, 1000, 20);
  EXPECT_EQ(kesh_->GetServicedMachine(), nullptr);
  EXPECT_TRUE(kesh_->IsGoHomePending());
  Run(600);
  EXPECT_EQ(kesh_->GetTargetPoint(), (TPathPoint{220, 470})) << "home is now beside the machine";
}

// A machine right above the HUD has no floor in front of it (here a strip below the machine
// stands for the HUD): she cleans it from its side, where she serves its customer, rather
// than from the nearest place she can reach.
TEST_F(HeroineTest, AMachineWithNoFloorInFrontIsCleanedFromItsSide) {
  auto machine = MakeMachine(100, 400, TMachines::kStateDirty);
  const TRect bounds = machine->GetBounds(-1);
  kesh_->SetObstacles({bounds, TRect(0, bounds.bottom, bounds.right, 600)});
  kesh_->AddTask(machine.get());
  RunUntil([&] { return kesh_->IsBusy(); });
  ASSERT_EQ(kesh_->GetState(), TBrellumKesh::kCleaning);
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{bounds.right, bounds.bottom}));
}

// While she cleans, the next task may already count as reached. Picking it up then would
// replace the cleaning with the pick-up's fidget and leave her busy for good; she takes it
// once the cleaning is over, here from as near as she gets to a walled-in item.
TEST_F(HeroineTest, ATaskReachedWhileSheCleansWaitsForTheCleaningToEnd) {
  kesh_->SetObstacles({{440, 440, 560, 460}, {440, 540, 560, 560}, {440, 440, 460, 560}, {540, 440, 560, 560}});
  auto machine = MakeMachine(100, 400, TMachines::kStateDirty);
  auto walledIn = MakeItem(kItemWater, 500, 500);
  kesh_->AddTask(machine.get());
  kesh_->AddTask(walledIn.get());
  RunUntil([&] { return kesh_->IsBusy(); });
  ASSERT_EQ(kesh_->GetState(), TBrellumKesh::kCleaning);
  EXPECT_NEAR(RunUntil([&] { return !kesh_->IsBusy(); }, 5000), 1000, 40);
  EXPECT_FALSE(machine->IsDirty());
  RunUntil([&] { return kesh_->GetTaskCount() == 0; }, 20000);
  EXPECT_EQ(kesh_->GetHands().First(), walledIn) << "an unreachable item is taken from as near as she gets";
  EXPECT_FALSE(kesh_->IsBusy());
}

// An item she cannot walk up to (walled in, or on a cell blocked along the floor's edge) is
// taken from the nearest place she can reach: she walks there first, never picking it up
// from afar.
TEST_F(HeroineTest, AnItemOutOfReachIsTakenFromTheNearestPlaceSheCanReach) {
  struct Case {
    const char* what;
    std::vector<TRect> obstacles;
    TGamePoint item;
    TGamePoint nearest;  // the corner of the reachable cell nearest the item's
  };
  const Case cases[] = {
      {"walled in",
       {{440, 440, 560, 460}, {440, 540, 560, 560}, {440, 440, 460, 560}, {540, 440, 560, 560}},
       {500, 500},
       {560, 500}},  // as near as below it, and the shorter way from her home
      {"under a strip along the bottom", {{0, 580, 800, 600}}, {300, 590}, {300, 560}},
  };
  std::vector<std::shared_ptr<TRequestItem>> items;  // both hands are free for both cases
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesh_->SetObstacles(c.obstacles);
    kesh_->Place(TBrellumKesh::kHomeX, TBrellumKesh::kHomeY);
    items.push_back(MakeItem(kItemWater, c.item.x, c.item.y));
    kesh_->AddTask(items.back().get());
    Run(20);
    EXPECT_FALSE(kesh_->GetPath().empty()) << "she sets off";
    const int ms = RunUntil([&] { return kesh_->GetTaskCount() == 0; });
    EXPECT_TRUE(kesh_->GetHands().Holds(items.back().get()));
    EXPECT_EQ(kesh_->GetPosition(), c.nearest) << "after " << ms << " ms";
  }
}

TEST_F(HeroineTest, RepairWithoutAToolboxDoesNothingAndClearsTheQueue) {
  auto broken = MakeMachine(100, 400, TMachines::kStateBroken);
  auto later = MakeItem(kItemWater, 500, 500);
  kesh_->AddTask(broken.get());
  kesh_->AddTask(later.get());
  RunUntil([&] { return kesh_->GetTaskCount() == 0; }, 20000);
  EXPECT_FALSE(kesh_->IsBusy());
  EXPECT_EQ(kesh_->GetHands().First(), nullptr) << "the queued item was dropped with the queue";
}

TEST_F(HeroineTest, RepairWithAToolboxLastsOneSecond) {
  auto toolbox = MakeItem(kItemToolbox, 0, 0, TRequestItem::kFrameFresh);
  kesh_->PutInHand(TKeshHands::kFirst, toolbox);
  auto broken = MakeMachine(100, 400, TMachines::kStateBroken);
  kesh_->AddTask(broken.get());
  RunUntil([&] { return kesh_->IsBusy(); });
  EXPECT_EQ(kesh_->GetState(), TBrellumKesh::kRepairing);
  EXPECT_FALSE(toolbox->IsVisible()) << "hands are hidden while she works";
  EXPECT_NEAR(RunUntil([&] { return !kesh_->IsBusy(); }), 1000, 20);
  EXPECT_TRUE(toolbox->IsVisible());
  EXPECT_EQ(kesh_->GetState(), 1) << "standing, one item";
}

// Cleaning or repairing is work done: what was queued behind it stays queued, badges and all.
// Only a visit that achieves nothing drops the rest of her list.
TEST_F(HeroineTest, CleaningOrRepairingKeepsHerQueue) {
  struct Case {
    const char* what;
    int machineState;
    bool toolbox;
    bool kept;
  } const cases[] = {
      {"a dirty free machine", TMachines::kStateDirty, false, true},
      {"a broken machine with the toolbox", TMachines::kStateBroken, true, true},
      {"a broken machine without it", TMachines::kStateBroken, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesh_ = TBrellumKesh::Create("Kesh", 503);
    kesh_->Init();
    kesh_->SetSpeed(50);
    kesh_->SetObstacles({});
    if (c.toolbox)
      kesh_->PutInHand(TKeshHands::kFirst, MakeItem(kItemToolbox, 0, 0, TRequestItem::kFrameFresh));
    auto machine = MakeMachine(100, 400, c.machineState);
    auto later = MakeItem(kItemWater, 500, 500);
    auto last = MakeItem(kItemWater, 300, 500);
    kesh_->AddTask(machine.get());
    kesh_->AddTask(later.get());
    kesh_->AddTask(last.get());
    RunUntil([&] { return !kesh_->GetCurrentTask() || kesh_->GetCurrentTask()->Live<TMachines>() != machine; });
    EXPECT_EQ(kesh_->IsBusy(), c.kept);
    EXPECT_EQ(kesh_->GetTaskCount(), c.kept ? 2 : 0);
    EXPECT_EQ(later->GetPendingTasks(), c.kept ? 1 : 0);
    EXPECT_EQ(last->GetPendingTasks(), c.kept ? 1 : 0);
    if (!c.kept) continue;
    // The work done, she goes on with her list.
    RunUntil([&] { return kesh_->GetTaskCount() == 0; });
    EXPECT_EQ(kesh_->GetHands().Count(), 2) << "the toolbox or the first bottle, and the next bottle";
  }
}

TEST_F(HeroineTest, StandingSheFidgetsWithinFiveSeconds) {
  std::srand(3);
  kesh_->GoTo(620, 300);
  RunUntil([&] { return kesh_->GetPath().empty(); });
  bool fidgeted = false;
  for (int ms = 0; ms < 6000 && !fidgeted; ms += 20) {
    Tick();
    fidgeted = kesh_->GetLogicalState() == TBrellumKesh::kFidget;
  }
  EXPECT_TRUE(fidgeted);
}

TEST_F(HeroineTest, HerMouseSlotsDecline) {
  EXPECT_FALSE(kesh_->OnMouseDown({600, 300}));
  EXPECT_FALSE(kesh_->OnMouseUp({600, 300}));
  EXPECT_FALSE(kesh_->OnMouseMove({600, 300}));
}

}  // namespace
}  // namespace heroine_test
