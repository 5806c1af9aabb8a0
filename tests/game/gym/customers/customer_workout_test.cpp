// Seats and goals: which machines a customer takes, which goals a machine fills, how the
// fill carries a juice bonus, requests raised by progress, items, and the payment table.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "game/gym/model/object_kinds.h"

#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "tests/game/gym/customers/customer_fixture.h"

namespace customer_test {
namespace {

using C = TBrellumCustomer;
constexpr int kCardioMachine = 0;
constexpr int kStrengthMachine = 9;
constexpr int kRowingMachine = 15;

class WorkoutTest : public CustomerTest {
 protected:
  std::shared_ptr<TRequestItem> Item(int kind, int energy, int bonus) {
    auto item = TRequestItem::Create("assets/images/accessories/bottle/normal.xml", kind, C::kEntryLayer);
    item->SetEnergyValue(energy);
    item->SetWorkoutBonus(bonus);
    return item;
  }
  void Fill(C& customer, int ticks) {
    for (int i = 0; i < ticks; ++i) customer.FillGoals();
  }
};

TEST_F(WorkoutTest, EachMachineFillsTheGoalsOfItsKind) {
  struct Case {
    const char* what;
    int kind, number;
    int primary, secondary, state;
  } const cases[] = {
      {"rowing fills both kinds", kWorkoutBoth, kRowingMachine, 0, 1, C::kStateRowing},
      {"cardio fills the cardio goal", kGoalCardio, kCardioMachine, 0, -1, C::kStateCardio},
      {"strength fills the strength goal", kGoalStrength, kStrengthMachine, 1, -1, C::kStateStrength},
  };
  for (const Case& c : cases) {
    auto customer = ShownCustomer("Pair");  // goals 1, 2, -1
    customer->SeatOnMachine(c.kind, 1.0f, c.number, BareMachine());
    EXPECT_EQ(customer->GetPrimaryGoal(), c.primary) << c.what;
    EXPECT_EQ(customer->GetSecondaryGoal(), c.secondary) << c.what;
    EXPECT_EQ(customer->GetState(), c.state) << c.what;
    customer->FillGoals();
    EXPECT_FLOAT_EQ(customer->GetProgress(0), c.primary == 0 ? 1.0f : 0.0f) << c.what;
    EXPECT_FLOAT_EQ(customer->GetProgress(1), c.primary == 1 || c.secondary == 1 ? 1.0f : 0.0f) << c.what;
  }
}

TEST_F(WorkoutTest, AGoalCompletesOnTheSeventeenthTick) {
  auto customer = ShownCustomer("Runner");  // one cardio goal, rate 1.0
  auto machine = BareMachine(300, 300);
  customer->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, machine);
  EXPECT_EQ(customer->GetMachine(), machine);
  EXPECT_EQ(customer->GetPosition(), (TGamePoint{300, 300}));
  Fill(*customer, 16);
  EXPECT_FLOAT_EQ(customer->GetProgress(0), 16.0f);
  EXPECT_EQ(customer->GetNeedsBar(0)->GetFrame(), 16);
  EXPECT_FALSE(customer->AreAllGoalsDone());
  Fill(*customer, 1);
  EXPECT_FLOAT_EQ(customer->GetProgress(0), 17.0f);
  EXPECT_TRUE(customer->AreAllGoalsDone());
  EXPECT_TRUE(customer->AreGoalsDoneFlag());
  EXPECT_EQ(customer->GetRequest(), C::kRequestShower);
  EXPECT_TRUE(customer->GetBubble()->IsVisible());
  EXPECT_FALSE(customer->GetNeedsBar(0)->IsVisible());
  EXPECT_EQ(customer->GetState(), C::kStateIdleOnce);
  EXPECT_EQ(customer->GetWaitCountdown(), customer->GetWaitDecay());
}

TEST_F(WorkoutTest, AJuiceBonusIsAddedOnEveryTickAndItsExcessCarriesToTheNextGoal) {
  auto customer = ShownCustomer("Double");  // two cardio goals
  customer->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, BareMachine());
  Fill(*customer, 15);
  customer->GiveItem(Item(kItemJuice, 0, 5), kItemJuice);
  // 15 + 1 + 5 = 21: goal 0 completes, 4 goes on to goal 1, and the bonus is spent.
  EXPECT_FLOAT_EQ(customer->GetProgress(0), 17.0f);
  EXPECT_FLOAT_EQ(customer->GetProgress(1), 4.0f);
  EXPECT_FLOAT_EQ(customer->GetFillCarry(), 0.0f);
  EXPECT_EQ(customer->GetPrimaryGoal(), 1);
  // The cardio bar of goal 1 moved into goal 0's place, just over the hearts.
  EXPECT_EQ(customer->GetNeedsBar(1)->GetPosition(), customer->GetNeedsBar(0)->GetPosition());
  EXPECT_EQ(customer->GetNeedsBar(1)->GetScreenBounds(0).bottom, customer->GetEnergyBar()->GetScreenBounds(0).top);

  auto other = ShownCustomer("Runner");
  other->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, BareMachine());
  Fill(*other, 5);
  other->GiveItem(Item(kItemJuice, 0, 2), kItemJuice);
  std::vector<float> seen{other->GetProgress(0)};
  for (int i = 0; i < 3; ++i) {
    other->FillGoals();
    seen.push_back(other->GetProgress(0));
  }
  EXPECT_EQ(seen, (std::vector<float>{8.0f, 11.0f, 14.0f, 17.0f}));
  EXPECT_FLOAT_EQ(other->GetFillCarry(), 0.0f);  // no excess: the bonus ends
}

TEST_F(WorkoutTest, DoneGoalsKeepTheCustomerOffThatKindOfMachine) {
  auto customer = ShownCustomer("Pair");
  customer->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, BareMachine());
  Fill(*customer, 17);
  EXPECT_TRUE(customer->AreGoalsOfKindDone(kGoalCardio));
  EXPECT_FALSE(customer->AreGoalsOfKindDone(kGoalStrength));
  EXPECT_FALSE(customer->AreGoalsOfKindDone(kWorkoutMat));
  EXPECT_FALSE(customer->AreGoalsOfKindDone(kWorkoutBoth));

  auto cardio = BareMachine(500, 300);
  customer->SetState(C::kStateWaiting);
  customer->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, cardio);
  EXPECT_NE(customer->GetMachine(), cardio);  // not seated: it stands in state 0
  EXPECT_EQ(customer->GetState(), C::kStateWaiting);

  auto strength = BareMachine(500, 400);
  customer->SeatOnMachine(kGoalStrength, 1.0f, kStrengthMachine, strength);
  EXPECT_EQ(customer->GetMachine(), strength);
  EXPECT_EQ(customer->GetState(), C::kStateStrength);
}

TEST_F(WorkoutTest, WhichWorkoutsACustomerAccepts) {
  auto customer = ShownCustomer("Runner");  // cardio only
  EXPECT_TRUE(customer->AcceptsWorkout(kGoalCardio));
  EXPECT_FALSE(customer->AcceptsWorkout(kGoalStrength));
  EXPECT_TRUE(customer->AcceptsWorkout(kWorkoutBoth));
  EXPECT_TRUE(customer->AcceptsWorkout(kWorkoutMat));
  EXPECT_FALSE(customer->AcceptsWorkout(kNoGoal));
  // A customer just off a mat is not taken by another mat.
  customer->SeatOnMachine(kWorkoutMat, 1.0f, 21, BareMachine());
  EXPECT_EQ(customer->GetState(), C::kStateStretching);
  EXPECT_FALSE(customer->AcceptsWorkout(kWorkoutMat));
  // A refused kind makes it stamp its foot, unseated.
  auto strength = BareMachine();
  customer->SeatOnMachine(kGoalStrength, 1.0f, kStrengthMachine, strength);
  EXPECT_NE(customer->GetMachine(), strength);
  EXPECT_EQ(customer->GetState(), C::kStateAngry);
}

// The pose on a machine follows its kind's goal: the first four kinds' numbers give theirs,
// a kind added later the pose of its goal, and a number of no kind (a station's, one far past
// every range) the waiting pose.
TEST_F(WorkoutTest, FirstWorkoutStatesByMachineNumber) {
  const std::pair<int, int> cases[] = {{0, 10},  {2, 10},  {9, 13}, {11, 13}, {15, 16},  {17, 16},
                                       {21, 6}, {23, 6}, {30, 0}, {-1, 0},  {1000, 0}};
  for (const auto& [number, state] : cases) EXPECT_EQ(C::FirstWorkoutState(number), state) << number;
  const std::pair<int, int> poseOfGoal[] = {{kGoalCardio, C::kStateCardio},
                                            {kGoalStrength, C::kStateStrength},
                                            {kWorkoutBoth, C::kStateRowing},
                                            {kWorkoutMat, C::kStateStretching}};
  for (const TMachineKindInfo& kind : AllMachineKinds()) {
    const auto pose = std::find_if(std::begin(poseOfGoal), std::end(poseOfGoal),
                                   [&](const std::pair<int, int>& p) { return p.first == kind.goal; });
    ASSERT_NE(pose, std::end(poseOfGoal)) << kind.name << ": goal " << kind.goal << " has no customer pose";
    for (int number = kind.firstNumber; number <= kind.lastNumber; ++number)
      EXPECT_EQ(C::FirstWorkoutState(number), pose->second) << kind.name << " " << number;
  }
}

TEST_F(WorkoutTest, ThresholdsFireOnceInTowelBrokenJuiceOrder) {
  auto customer = MakeCustomer("Runner", "sTowelEvent = '3,', sJuiceEvent = '5,', sBrokenEvent = '9,'");
  customer->SetVisible(true);
  customer->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, BareMachine());
  Fill(*customer, 2);
  customer->CheckRequests();
  EXPECT_EQ(customer->GetRequest(), C::kRequestNone);
  Fill(*customer, 1);
  customer->CheckRequests();
  EXPECT_EQ(customer->GetRequest(), kItemTowel);
  EXPECT_EQ(customer->GetState(), C::kStateWaiting);  // it stands at the machine and waits
  EXPECT_FALSE(customer->GetNeedsBar(0)->IsVisible());
  EXPECT_TRUE(customer->GetBubble()->IsVisible());
  EXPECT_EQ(customer->GetTowelThresholds()[0], kNoThreshold);
  // The towel arrives: the request clears; the same threshold does not fire again.
  customer->GiveItem(Item(kItemTowel, 1, 0), kItemTowel);
  EXPECT_EQ(customer->GetRequest(), C::kRequestNone);
  EXPECT_TRUE(customer->GetNeedsBar(0)->IsVisible());
  customer->CheckRequests();
  EXPECT_EQ(customer->GetRequest(), C::kRequestNone);
  // Past both the juice and the repair threshold at once: both fire, juice last.
  customer->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, customer->GetMachine());
  Fill(*customer, 7);
  customer->CheckRequests();
  EXPECT_EQ(customer->GetRequest(), kItemJuice);
  EXPECT_EQ(customer->GetBrokenThresholds()[0], kNoThreshold);
  EXPECT_EQ(customer->GetJuiceThresholds()[0], kNoThreshold);
}

// Every item a customer can ask for (its row of the kinds table names a request event):
// the entry's event raises the request, the bubble shows the item's icon where the row
// places it, and the item handed over ends the request. A kind added without what one of
// these steps reads fails here.
TEST_F(WorkoutTest, EveryItemACustomerAsksForIsRaisedShownAndEndedByItsRow) {
  AddSizedAnimation("bubble_icons", kItemKindLimit, 16, 16, 0, 0, "assets/images/characters/icons/");
  int walked = 0;
  for (const TItemKindInfo& info : AllItemKinds()) {
    if (!info.requestEvent) continue;
    SCOPED_TRACE(info.name);
    ++walked;
    auto customer = MakeCustomer("Runner", std::string(info.requestEvent) + " = '1,'");
    EXPECT_EQ(customer->GetRequestThresholds(info.kind), (TThresholds{1, kNoThreshold, kNoThreshold}));
    customer->SetVisible(true);
    customer->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, BareMachine());
    Fill(*customer, 1);
    customer->CheckRequests();
    ASSERT_EQ(customer->GetRequest(), info.kind);
    const TReqBubble* bubble = customer->GetBubble();
    EXPECT_TRUE(bubble->IsVisible());
    EXPECT_EQ(bubble->GetIcon()->GetFrame(), info.kind);
    EXPECT_EQ(bubble->GetIcon()->GetPosition(), (TGamePoint{info.bubble.x, info.bubble.y}));
    // The toolbox mends the machine the request broke; the customer never takes it.
    if (info.requestBreaksMachine) continue;
    customer->GiveItem(Item(info.kind, 1, 0), info.kind);
    EXPECT_EQ(customer->GetRequest(), C::kRequestNone);
    EXPECT_FALSE(bubble->IsVisible());
  }
  EXPECT_GE(walked, 3) << "towel, toolbox and juice at least";
}

TEST_F(WorkoutTest, PowerUpsFillEnergyOrFinishEveryGoal) {
  auto customer = ShownCustomer("Pair");
  customer->SetEnergy(3);
  customer->GiveItem(Item(kItemPowerUp, C::kEnergyToFull, 0), kItemPowerUp);
  EXPECT_EQ(customer->GetEnergy(), 10);
  EXPECT_FALSE(customer->AreAllGoalsDone());

  customer->SetEnergy(3);
  customer->GiveItem(Item(kItemPowerUp, C::kEnergyFinishGoals, 0), kItemPowerUp);
  EXPECT_TRUE(customer->AreAllGoalsDone());
  EXPECT_TRUE(customer->AreGoalsDoneFlag());
  EXPECT_EQ(customer->GetRequest(), C::kRequestShower);
  EXPECT_EQ(customer->GetEnergy(), 5);
  EXPECT_FALSE(customer->GetNeedsBar(0)->IsVisible());
  EXPECT_FALSE(customer->GetNeedsBar(1)->IsVisible());
}

TEST_F(WorkoutTest, TheSixthWaterBottleIsEnough) {
  auto customer = ShownCustomer("Runner");
  customer->SetEnergy(1);
  for (int i = 0; i < 5; ++i) customer->GiveItem(Item(kItemWater, 1, 0), kItemWater);
  EXPECT_FALSE(customer->HasHadEnoughWater());
  EXPECT_EQ(customer->GetEnergy(), 6);
  customer->GiveItem(Item(kItemWater, 10, 0), kItemWater);
  EXPECT_TRUE(customer->HasHadEnoughWater());
  EXPECT_EQ(customer->GetEnergy(), 10);  // never above the maximum
}

TEST_F(WorkoutTest, UsedItemsArePutDownInThreeRowsBesideTheSeat) {
  auto customer = ShownCustomer("Runner");
  std::vector<int> rows;
  for (int i = 0; i < 4; ++i) {
    auto item = Item(kItemWater, 1, 0);
    customer->GiveItem(item, kItemWater);
    rows.push_back(item->GetPosition().y);
  }
  // Without a machine, beside the customer's own frame (top 100).
  EXPECT_EQ(rows, (std::vector<int>{75, 100, 125, 75}));
}

TEST_F(WorkoutTest, APaymentFollowsTheEnergyLeftAfterTheShower) {
  auto customer = ShownCustomer("Runner");  // payment 100
  customer->UseShower(false, nullptr);
  const std::pair<int, int> cases[] = {{10, 100}, {9, 100}, {8, 80}, {7, 80}, {6, 60}, {5, 60},
                                       {4, 40},   {3, 40},  {2, 20}, {1, 20}, {0, 100}};
  for (const auto& [energy, pay] : cases) {
    customer->SetEnergy(energy);
    EXPECT_EQ(customer->PaymentDue(), pay) << energy;
  }
  auto fled = ShownCustomer("Lifter");  // payment 120
  EXPECT_EQ(fled->PaymentDue(), -75);
}

TEST_F(WorkoutTest, OnlyAnUnfinishedCustomerComplainsAtTheShower) {
  auto customer = ShownCustomer("Runner");
  EXPECT_FALSE(customer->ComplainUnlessDone());
  EXPECT_EQ(customer->GetState(), C::kStateAngry);
  customer->SeatOnMachine(kGoalCardio, 1.0f, kCardioMachine, BareMachine());
  Fill(*customer, 17);
  EXPECT_TRUE(customer->ComplainUnlessDone());
  EXPECT_EQ(customer->GetState(), C::kStateIdleOnce);
}

TEST_F(WorkoutTest, TheBadgeShowsWhileTasksArePending) {
  auto customer = ShownCustomer("Runner");
  customer->SetPendingTasks(2);
  EXPECT_TRUE(customer->GetTaskBadge()->IsVisible());
  EXPECT_EQ(customer->GetPendingTasks(), 2);
  customer->SetPendingTasks(0);
  EXPECT_FALSE(customer->GetTaskBadge()->IsVisible());
}

}  // namespace
}  // namespace customer_test
