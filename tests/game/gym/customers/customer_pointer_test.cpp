// The mouse on a customer: the widened hit rectangle, which states can be picked up, the
// 30-pixel drag threshold, dropping on empty floor, and the highlight.
#include <gtest/gtest.h>

#include "game/gym/level/game.h"
#include "tests/game/gym/customers/customer_fixture.h"

namespace customer_test {
namespace {

using C = TBrellumCustomer;

// The customer at (100, 100) covers (100, 100) to (140, 180): the hit rectangle runs from
// x 90 (inclusive) to 160 (exclusive).
TEST_F(CustomerTest, APressPicksUpWithinTenPixelsLeftAndTwentyRight) {
  const std::pair<int, bool> cases[] = {{89, false}, {90, true}, {91, true}, {159, true}, {160, false}};
  for (const auto& [x, taken] : cases) {
    auto customer = ShownCustomer("Runner");
    EXPECT_EQ(customer->OnMouseDown({x, 120}), taken) << x;
    EXPECT_EQ(customer->IsCarried(), taken) << x;
  }
  auto customer = ShownCustomer("Runner");
  EXPECT_TRUE(customer->OnMouseDown({120, 100}));
  EXPECT_FALSE(ShownCustomer("Runner")->OnMouseDown({120, 180}));
  EXPECT_FALSE(ShownCustomer("Runner")->OnMouseDown({120, 99}));
}

TEST_F(CustomerTest, OnlyWaitingAndStretchingCustomersCanBePickedUp) {
  const std::pair<int, bool> cases[] = {
      {C::kStateWaiting, true},  {C::kStateAngry, true},    {C::kStatePanic, false},   {C::kStateIdleOnce, true},
      {C::kStateHovered, true},  {C::kStateCarried, true},  {C::kStateStretching, true}, {C::kStateLeaving, false},
      {C::kStateFleeing, false}, {C::kStateInShower, false}, {C::kStateCardio, false},
  };
  for (const auto& [state, taken] : cases) {
    auto customer = ShownCustomer("Runner");
    customer->SetState(state);
    EXPECT_EQ(customer->OnMouseDown({120, 120}), taken) << state;
  }
  auto hidden = MakeCustomer("Runner");
  hidden->SetPosition(100, 100);
  EXPECT_FALSE(hidden->OnMouseDown({120, 120}));
}

TEST_F(CustomerTest, ADragFollowsThePointerOnlyBeyondThirtyPixels) {
  auto customer = ShownCustomer("Runner");
  ASSERT_TRUE(customer->OnMouseDown({110, 120}));  // 10, 20 from the corner
  EXPECT_TRUE(customer->OnMouseMove({140, 150}));  // 30 px on both axes
  EXPECT_EQ(customer->GetPosition(), (TGamePoint{100, 100}));
  EXPECT_TRUE(customer->OnMouseMove({141, 120}));  // 31 px
  EXPECT_EQ(customer->GetPosition(), (TGamePoint{131, 100}));
  EXPECT_TRUE(customer->OnMouseMove({300, 400}));
  EXPECT_EQ(customer->GetPosition(), (TGamePoint{290, 380}));
  // Released over empty floor: back where it was picked up, waiting.
  EXPECT_TRUE(customer->OnMouseUp({300, 400}));
  EXPECT_EQ(customer->GetPosition(), (TGamePoint{100, 100}));
  EXPECT_FALSE(customer->IsCarried());
  EXPECT_EQ(customer->GetState(), C::kStateWaiting);
  // A release without a carry is not this customer's.
  EXPECT_FALSE(customer->OnMouseUp({120, 120}));
}

TEST_F(CustomerTest, TheHoveredPoseTurnsIntoTheCarriedPoseWhenDragged) {
  auto customer = ShownCustomer("Runner");
  EXPECT_TRUE(customer->OnMouseMove({120, 120}));
  EXPECT_TRUE(customer->IsHovered());
  EXPECT_EQ(customer->GetState(), C::kStateHovered);
  ASSERT_TRUE(customer->OnMouseDown({120, 120}));
  EXPECT_TRUE(customer->OnMouseMove({200, 200}));
  EXPECT_EQ(customer->GetState(), C::kStateCarried);
  EXPECT_TRUE(customer->OnMouseUp({200, 200}));
  EXPECT_EQ(customer->GetState(), C::kStateWaiting);
}

TEST_F(CustomerTest, ThePointerLeavingAHighlightedCustomerCalmsIt) {
  auto customer = ShownCustomer("Runner");
  ASSERT_TRUE(customer->OnMouseMove({120, 120}));
  EXPECT_TRUE(customer->OnMouseMove({500, 500}));
  EXPECT_FALSE(customer->IsHovered());
  EXPECT_EQ(customer->GetState(), C::kStateWaiting);
  EXPECT_EQ(customer->GetWaitCountdown(), customer->GetWaitDecay());
  EXPECT_FALSE(customer->OnMouseMove({500, 500}));
}

TEST_F(CustomerTest, ACustomerInTheShowerOrInPanicIsNotHighlighted) {
  auto customer = ShownCustomer("Runner", 100, 100);
  customer->SetState(C::kStateInShower);
  EXPECT_FALSE(customer->OnMouseMove({120, 120}));
  EXPECT_FALSE(customer->IsHovered());
  customer->SetState(C::kStatePanic);
  EXPECT_FALSE(customer->OnMouseMove({120, 120}));
}

TEST_F(CustomerTest, NoCustomerIsHighlightedWhileAnotherIsCarried) {
  TGame game;
  auto carried = ShownCustomer("Runner", 400, 300);
  auto waiting = ShownCustomer("Runner", 100, 100);
  waiting->SetGame(&game.Model());
  game.Model().SetSelectedCustomer(carried);
  EXPECT_FALSE(waiting->OnMouseMove({120, 120}));
  EXPECT_TRUE(waiting->IsHovered());  // the pointer is over it, but it keeps its pose
  EXPECT_EQ(waiting->GetState(), C::kStateWaiting);
  game.Model().SetSelectedCustomer(nullptr);
  EXPECT_TRUE(waiting->OnMouseMove({120, 120}));
  EXPECT_EQ(waiting->GetState(), C::kStateHovered);
  waiting->SetGame(nullptr);
}

TEST_F(CustomerTest, IsNearTargetOnlyWhileCarriedCloseToItsSeat) {
  auto customer = ShownCustomer("Runner");
  EXPECT_FALSE(customer->IsNearTarget());
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, BareMachine(300, 300));
  customer->SetHome(300, 300);
  customer->SetState(C::kStateWaiting);
  ASSERT_TRUE(customer->OnMouseDown({310, 310}));
  EXPECT_TRUE(customer->IsNearTarget());
  customer->SetPosition(304, 302);  // 16 + 4 = 20: not below 20
  EXPECT_FALSE(customer->IsNearTarget());
  customer->SetPosition(303, 303);
  EXPECT_TRUE(customer->IsNearTarget());
}

TEST_F(CustomerTest, ACustomerTakenOffTheMatAndDroppedOnTheFloorStretchesAgain) {
  ASSERT_EQ(Run("Machines = { mat1 = { sAssetPath = 'assets/images/machines/mat1', nID = 21, nWorkOutType = 4, "
                "fModifierLvl = 1 } }"),
            0);
  AddSizedAnimation("normal", 2, 100, 40, 0, 0, "assets/images/machines/mat1/");
  auto mat = TMachines::Create(TGymObjectEntry{"mat1", 0, 0}, C::kEntryLayer);
  mat->Setup(C::kEntryLayer);
  ASSERT_EQ(mat->GetWorkOutType(), kWorkoutMat);
  const TRect matBounds = mat->GetBounds(0);
  const TGamePoint onMat{(matBounds.left + matBounds.right) / 2, (matBounds.top + matBounds.bottom) / 2};

  auto customer = ShownCustomer("Runner", 100, 100);
  ASSERT_TRUE(customer->OnMouseDown({120, 120}));
  ASSERT_TRUE(mat->OnMouseUpCarrying(onMat, customer));
  customer->OnMouseUp(onMat);
  ASSERT_EQ(customer->GetMachine(), mat);
  ASSERT_EQ(customer->GetState(), C::kStateStretching);
  const TGamePoint seat = customer->GetPosition();

  // Picked up from the mat, carried away and dropped on empty floor.
  const TGamePoint grip{seat.x + 5, seat.y + 5};
  ASSERT_TRUE(customer->OnMouseDown(grip));
  EXPECT_TRUE(customer->OnMouseMove({grip.x + 200, grip.y + 150}));
  EXPECT_EQ(customer->GetPosition(), (TGamePoint{seat.x + 200, seat.y + 150}));
  EXPECT_FALSE(mat->OnMouseUpCarrying({grip.x + 200, grip.y + 150}, customer));
  EXPECT_TRUE(customer->OnMouseUp({grip.x + 200, grip.y + 150}));
  EXPECT_EQ(customer->GetPosition(), seat);
  EXPECT_EQ(customer->GetState(), C::kStateStretching);
  EXPECT_EQ(mat->GetCustomer(), customer);
}

}  // namespace
}  // namespace customer_test
