// The heroine's task as one value: one kind of visit each, identity that outlives the
// target, and tasks whose targets left play seen as stale by her (never followed).

#include "game/gym/heroine/kesh_task.h"

#include <gtest/gtest.h>

#include "game/gym/model/object_kinds.h"
#include "tests/game/gym/heroine/heroine_fixture.h"

namespace heroine_test {
namespace {

TEST_F(HeroineTest, ATaskIsOneKindOfVisitAndEqualsOnlyTheSameVisit) {
  auto machine = MakeMachine(100, 400);
  auto station = MakeStation(StationKindInfo(kStationWater)->objectTag, 680, 210);
  auto item = MakeItem(kItemTowel, 300, 500);
  auto other = MakeItem(kItemTowel, 300, 500);

  const TKeshTask onMachine = TKeshTask::For(machine);
  EXPECT_TRUE(onMachine.Is<TMachines>());
  EXPECT_FALSE(onMachine.Is<TRequestItem>());
  EXPECT_EQ(onMachine.Live<TMachines>(), machine);
  EXPECT_EQ(onMachine.Live<TStations>(), nullptr) << "a machine task is no station task";

  EXPECT_EQ(TKeshTask::For(item), TKeshTask::For(item));
  EXPECT_FALSE(TKeshTask::For(item) == TKeshTask::For(other)) << "the same kind of item is not the same item";
  EXPECT_FALSE(onMachine == TKeshTask::For(station));
}

TEST_F(HeroineTest, AGoneTargetStillEqualsItselfButIsNoLongerLive) {
  auto item = MakeItem(kItemWater, 300, 500);
  auto other = MakeItem(kItemWater, 300, 500);
  const TKeshTask task = TKeshTask::For(item);
  const TKeshTask copy = task;
  item.reset();
  EXPECT_TRUE(task.IsGone());
  EXPECT_EQ(task.Live<TRequestItem>(), nullptr);
  EXPECT_EQ(task, copy) << "her list still tells one gone target from another";
  EXPECT_FALSE(task == TKeshTask::For(other));
}

// Each kind of target leaves play while she is on her way to it, or while it waits in her
// list: she drops the task and goes on with the next, instead of acting on freed memory.
TEST_F(HeroineTest, TasksOnTargetsThatLeftPlayAreDroppedNotFollowed) {
  enum Kind { kMachine, kStation, kItem };
  for (const Kind kind : {kMachine, kStation, kItem}) {
    for (const bool current : {true, false}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << (current ? ", current" : ", queued"));
      kesh_->ResetTasks();
      kesh_->Place(600, 300);
      std::shared_ptr<TBrellumStateAnim> target;
      if (kind == kMachine) target = MakeMachine(100, 400);
      if (kind == kStation) target = MakeStation(StationKindInfo(kStationWater)->objectTag, 100, 200);
      if (kind == kItem) target = MakeItem(kItemTowel, 100, 500);
      auto later = MakeItem(kItemWater, 500, 500);
      auto first = MakeItem(kItemWater, 580, 300);
      if (!current) kesh_->AddTask(first.get());
      kesh_->AddTask(target.get());
      kesh_->AddTask(later.get());
      ASSERT_EQ(kesh_->GetTaskCount(), current ? 2 : 3);
      target.reset();
      RunUntil([&] { return kesh_->GetTaskCount() == 0; });
      EXPECT_EQ(kesh_->GetTaskCount(), 0);
      EXPECT_TRUE(kesh_->GetHands().Holds(later.get())) << "the task after the gone one is done";
      kesh_->EmptyHand(TKeshHands::kFirst);
      kesh_->EmptyHand(TKeshHands::kSecond);
    }
  }
}

TEST(KeshHands, FillFirstHandFirstAndKnowItemsByIdentity) {
  auto water = TRequestItem::Create("", kItemWater, 0);
  auto otherWater = TRequestItem::Create("", kItemWater, 0);
  auto towel = TRequestItem::Create("", kItemTowel, 0);
  TKeshHands hands;
  EXPECT_EQ(hands.FreeHand(), TKeshHands::kFirst);
  EXPECT_EQ(hands.Count(), 0);

  EXPECT_EQ(hands.Put(TKeshHands::kSecond, water), nullptr);
  EXPECT_EQ(hands.FreeHand(), TKeshHands::kFirst) << "a lone item in the second hand leaves the first free";
  hands.Put(TKeshHands::kFirst, towel);
  EXPECT_TRUE(hands.IsFull());
  EXPECT_EQ(hands.FreeHand(), std::nullopt);

  EXPECT_EQ(hands.HandOf(water.get()), TKeshHands::kSecond);
  EXPECT_EQ(hands.HandOf(otherWater.get()), std::nullopt) << "another bottle of the same kind is not held";
  EXPECT_EQ(hands.HandOf(nullptr), std::nullopt);
  EXPECT_TRUE(hands.HoldsKind(kItemWater));
  EXPECT_FALSE(hands.HoldsKind(kItemJuice));

  EXPECT_EQ(hands.Put(TKeshHands::kSecond, otherWater), water) << "the item let go is answered";
  EXPECT_EQ(hands.CountKind(kItemWater), 1);
  EXPECT_EQ(hands.Take(TKeshHands::kFirst), towel);
  EXPECT_EQ(hands.First(), nullptr);
  EXPECT_EQ(hands.Count(), 1);
  EXPECT_EQ(hands.Take(TKeshHands::kFirst), nullptr) << "an empty hand gives nothing";
}

// She knows an item's use by its row (a sweating customer in training may be dried by
// whatever item dries), in either hand, used or fresh.
TEST(KeshHands, KnowWhatTheHeldItemsAreFor) {
  const TItemUse uses[] = {TItemUse::kNone, TItemUse::kDrink, TItemUse::kDry, TItemUse::kBoost, TItemUse::kPowerUp};
  for (const TItemKindInfo& row : AllItemKinds()) {
    SCOPED_TRACE(row.name);
    for (TKeshHands::Hand hand : {TKeshHands::kFirst, TKeshHands::kSecond}) {
      auto item = TRequestItem::Create("", row.kind, 0);
      item->SetFrame(TRequestItem::kFrameUsed);
      TKeshHands hands;
      for (TItemUse use : uses) EXPECT_FALSE(hands.HoldsUse(use)) << "empty hands";
      hands.Put(hand, item);
      for (TItemUse use : uses) EXPECT_EQ(hands.HoldsUse(use), use == row.use) << static_cast<int>(use);
    }
  }
}

}  // namespace
}  // namespace heroine_test
