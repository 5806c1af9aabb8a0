// The customer's state machine on the manual clock: waiting and anger, panic and flight,
// being carried, the idle sequence, the walk-out after the shower, and the energy bar's blink.
#include <gtest/gtest.h>

#include "game/gym/stations/request_item.h"
#include "game/sprite/brellum_sprite.h"
#include "tests/game/gym/customers/customer_fixture.h"

namespace customer_test {
namespace {

using C = TBrellumCustomer;

TEST_F(CustomerTest, AWaitingCustomerLosesOneEnergyPerPeriodAndTurnsAngryBelowAQuarter) {
  auto customer = ShownCustomer("Runner");  // waitDecay 2000, maxEnergy 10
  customer->SetEnergy(3);
  Tick(*customer, 1, 1999);
  EXPECT_EQ(customer->GetEnergy(), 3);
  EXPECT_EQ(customer->GetState(), C::kStateWaiting);
  Tick(*customer, 1, 1);
  EXPECT_EQ(customer->GetEnergy(), 2);  // below 2.5
  EXPECT_EQ(customer->GetState(), C::kStateAngry);
  EXPECT_EQ(customer->GetWaitCountdown(), 2000);
  // Calm again only above a quarter.
  customer->SetEnergy(3);
  Tick(*customer, 1, 10);
  EXPECT_EQ(customer->GetState(), C::kStateWaiting);
}

TEST_F(CustomerTest, AHiddenCustomerDoesNotWait) {
  auto customer = MakeCustomer("Runner");
  Tick(*customer, 5, 1000);
  EXPECT_EQ(customer->GetEnergy(), 8);
}

TEST_F(CustomerTest, ACarriedCustomerKeepsItsEnergyHoweverLongItIsHeld) {
  auto customer = ShownCustomer("Runner");
  customer->SetState(C::kStateCarried);
  Tick(*customer, 30, 200);
  EXPECT_EQ(customer->GetEnergy(), 8);
  EXPECT_EQ(customer->GetState(), C::kStateCarried);
}

TEST_F(CustomerTest, AnAngryCustomerAtZeroPanicsThenFleesLosingItsBars) {
  auto customer = ShownCustomer("Lifter");  // waitDecay 1500
  customer->SetEnergy(1);
  customer->SetState(C::kStateAngry);
  Tick(*customer, 1, 1500);
  EXPECT_EQ(customer->GetEnergy(), 0);
  EXPECT_EQ(customer->GetState(), C::kStatePanic);
  // The flight delay is a tuning value of the level (0 here): the next update flees.
  Tick(*customer, 1, 20);
  EXPECT_EQ(customer->GetState(), C::kStateFleeing);
  EXPECT_EQ(customer->GetEnergyBar()->GetParent(), nullptr);
  EXPECT_EQ(customer->GetNeedsBar(0)->GetParent(), nullptr);
  EXPECT_EQ(customer->GetNeedsBar(2)->GetParent(), nullptr);
  EXPECT_FALSE(customer->IsGone());
  // The flight plays once (8 frames), then the customer is gone, parked off the floor.
  Tick(*customer, 10, 100);
  EXPECT_TRUE(customer->IsGone());
  EXPECT_FALSE(customer->IsVisible());
  EXPECT_EQ(customer->GetPosition(), (TGamePoint{C::kGoneX, C::kGoneY}));
  EXPECT_EQ(customer->PaymentDue(), -75);  // payment 120
}

TEST_F(CustomerTest, TheIdleSequencePlaysOnceAndReturnsToWaiting) {
  auto customer = ShownCustomer("Runner");
  customer->PlayOnce(C::kStateIdleOnce, 1);
  Tick(*customer, 2, 100);
  EXPECT_EQ(customer->GetState(), C::kStateIdleOnce);
  Tick(*customer, 4, 100);
  EXPECT_EQ(customer->GetState(), C::kStateWaiting);
}

TEST_F(CustomerTest, AfterTheShowerTheCustomerWalksOutAndIsPaid) {
  auto customer = ShownCustomer("Runner");  // payment 100
  customer->SetEnergy(7);
  customer->UseShower(false, nullptr);
  EXPECT_TRUE(customer->HasShowered());
  EXPECT_TRUE(customer->IsVisible());
  // One idle sequence, one update waiting, then the walk-out.
  std::vector<int> states;
  for (int i = 0; i < 12 && !customer->IsGone(); ++i) {
    if (states.empty() || states.back() != customer->GetState()) states.push_back(customer->GetState());
    Tick(*customer, 1, 100);
  }
  EXPECT_EQ(states, (std::vector<int>{C::kStateIdleOnce, C::kStateWaiting, C::kStateLeaving}));
  EXPECT_TRUE(customer->IsGone());
  EXPECT_EQ(customer->PaymentDue(), 80);
  // Nothing updates it any more.
  Tick(*customer, 3, 100);
  EXPECT_EQ(customer->GetState(), C::kStateLeaving);
}

TEST_F(CustomerTest, TheEnergyBarBlinksEveryTwoHundredMillisecondsWhileAngry) {
  auto customer = ShownCustomer("Runner");
  customer->SetState(C::kStateCarried);  // no energy changes in between
  customer->SetEnergy(1);
  const TBrellumSprite* overlay = customer->GetEnergyBar()->GetOverlay();
  ASSERT_TRUE(overlay->IsVisible());
  std::vector<float> levels;
  for (int i = 0; i < 8; ++i) {
    Tick(*customer, 1, 100);
    levels.push_back(overlay->GetSpec().color.r);
  }
  EXPECT_EQ(levels, (std::vector<float>{1.0f, 0.7f, 0.7f, 1.0f, 1.0f, 0.7f, 0.7f, 1.0f}));
}

TEST_F(CustomerTest, ACustomerWithoutAWaitingPeriodLosesNothingWhileWaiting) {
  ASSERT_EQ(Run("Customers.Still = { nMaxEnergy = 10, nStartingEnergy = 6, nBrellumGoal1 = 1, "
                "nBrellumGoal2 = -1, nBrellumGoal3 = -1 }"),
            0);
  AddCustomerArt("still");
  auto customer = ShownCustomer("Still");
  EXPECT_EQ(LogLinesWith("\"fTimerDecayWaiting\" is 0"), 1);
  Tick(*customer, 20, 20);
  EXPECT_EQ(customer->GetEnergy(), 6);
}

TEST_F(CustomerTest, AWorkoutTiresBelowFiveEnergyAndPanicsAtZero) {
  auto customer = ShownCustomer("Runner");  // energy 8
  auto machine = BareMachine();
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, machine);
  ASSERT_EQ(customer->GetState(), C::kStateCardio);
  Tick(*customer, 1, 20);
  EXPECT_EQ(customer->GetState(), C::kStateCardio);
  customer->SetEnergy(4);
  Tick(*customer, 1, 20);
  EXPECT_EQ(customer->GetState(), C::kStateCardio + 1);  // tired
  customer->SetEnergy(5);
  Tick(*customer, 1, 20);
  EXPECT_EQ(customer->GetState(), C::kStateCardio);
  // A goal tick every second, not in between.
  const float before = customer->GetProgress(0);
  Tick(*customer, 1, 1000);
  EXPECT_FLOAT_EQ(customer->GetProgress(0), before + 1.0f);
  customer->SetEnergy(0);
  Tick(*customer, 1, 20);
  EXPECT_EQ(customer->GetState(), C::kStatePanic);
  // The hearts stay on her head (flat fixture art: the frame's top).
  EXPECT_EQ(customer->GetEnergyBar()->GetPosition(), (TGamePoint{-5, -6}));
}

TEST_F(CustomerTest, ASweatyCustomerStartsSweatingAtItsThresholdUntilATowelComes) {
  auto customer = MakeCustomer("Lifter", "sSweatEvent = '2,'");  // sweaty, goals 1, -1, 2
  customer->SetPosition(100, 100);
  customer->SetVisible(true);
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, BareMachine());
  Tick(*customer, 1, 1000);
  EXPECT_FALSE(customer->IsSweating());
  Tick(*customer, 1, 1000);
  EXPECT_TRUE(customer->IsSweating());
  EXPECT_EQ(customer->GetState(), C::kStateCardio + 2);
  EXPECT_EQ(customer->GetSweatThresholds()[0], kNoThreshold);
  auto towel = TRequestItem::Create("assets/images/accessories/towel/normal.xml", kItemTowel, C::kEntryLayer);
  customer->GiveItem(towel, kItemTowel);
  EXPECT_FALSE(customer->IsSweating());
  EXPECT_EQ(customer->GetRequest(), C::kRequestNone);
}

// A sweat threshold reached on the tick that ends the machine's last goal waits for the next
// machine: sweating on a seat with nothing left to fill would hold the customer (and the
// level) there for good.
TEST_F(CustomerTest, ASweatThresholdAtTheEndOfAMachinesGoalsWaitsForTheNextMachine) {
  auto customer = MakeCustomer("Lifter", "sSweatEvent = '17,'");  // sweaty, goals 1, -1, 2
  customer->SetPosition(100, 100);
  customer->SetVisible(true);
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, BareMachine());
  Tick(*customer, 17, 1000);
  EXPECT_FLOAT_EQ(customer->GetProgress(0), 17.0f);
  EXPECT_FALSE(customer->IsSweating());
  EXPECT_FALSE(customer->IsWorkingOut());
  Tick(*customer, 1, 1000);
  EXPECT_TRUE(customer->IsPickable()) << "the player can move the customer on";
  customer->SeatOnMachine(kGoalStrength, 1.0f, 9, BareMachine(300, 100));
  Tick(*customer, 1, 1000);
  EXPECT_TRUE(customer->IsSweating());
  EXPECT_EQ(customer->GetState(), C::kStateStrength + 2);
}

TEST_F(CustomerTest, OnTheMatEnergyStaysUntilItIsGone) {
  auto customer = ShownCustomer("Runner");
  customer->SeatOnMachine(kWorkoutMat, 1.0f, 21, BareMachine());
  ASSERT_EQ(customer->GetState(), C::kStateStretching);
  Tick(*customer, 20, 1000);
  EXPECT_EQ(customer->GetEnergy(), 8);
  customer->SetEnergy(0);
  Tick(*customer, 1, 20);
  EXPECT_EQ(customer->GetState(), C::kStatePanic);
}

TEST_F(CustomerTest, TheShowerHidesTheCustomerUntilItsTimeIsUp) {
  auto customer = ShownCustomer("Runner");
  auto machine = BareMachine();
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, machine);
  customer->UseShower(true, nullptr);
  EXPECT_FALSE(customer->IsVisible());
  EXPECT_EQ(customer->GetState(), C::kStateInShower);
  EXPECT_EQ(customer->GetMachine(), nullptr);
  EXPECT_EQ(customer->GetRequest(), C::kRequestNone);
  EXPECT_FALSE(customer->GetNeedsBar(0)->IsVisible());
  // Without a shower there is no shower time: the next update ends it.
  Tick(*customer, 1, 20);
  EXPECT_TRUE(customer->HasShowered());
  EXPECT_TRUE(customer->IsVisible());
  EXPECT_EQ(customer->GetState(), C::kStateIdleOnce);
}

}  // namespace
}  // namespace customer_test
