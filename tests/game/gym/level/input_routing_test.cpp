// Presses, releases and moves reaching the gym's objects: a waiting customer is picked up,
// carried and put back; the pointer over a customer marks it as hovered.
#include <gtest/gtest.h>

#include "core/app/event.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/level/game.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class InputRoutingTest : public GymTest {
 protected:
  // Level 1.1 with made-up art for everything, in play, its first customer in the queue.
  TGame& PlayWithQueue() {
    TGame& game = PlayWithArt();
    StepFor(500);
    return game;
  }
  static TWindowPoint Centre(const TRect& r) { return TWindowPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
};

TEST_F(InputRoutingTest, APressOnAWaitingCustomerPicksItUpAndAReleaseOnTheFloorPutsItBack) {
  TGame& game = PlayWithQueue();
  ASSERT_FALSE(game.Model().GetWaitingLine()->GetQueue().empty());
  auto customer = game.Model().GetWaitingLine()->GetQueue().front();
  const TWindowPoint at = Centre(customer->GetHitRect());
  Send(kEventMouseMove, at.x, at.y);
  EXPECT_EQ(game.Model().GetHoveredCustomer(), customer);
  Send(kEventLeftDown, at.x, at.y);
  EXPECT_EQ(game.Model().GetSelectedCustomer(), customer);
  Send(kEventMouseMove, 400, 300);
  Send(kEventLeftUp, 400, 300);
  Step();
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
}

// A release away from the gym floor still ends the carry: the press that picked the
// customer up holds the pointer, so the release comes back to the level whichever window lies
// under it, and the customer goes back where it was picked up.
TEST_F(InputRoutingTest, AReleaseOverAnotherWindowStillPutsTheCarriedCustomerBack) {
  TGame& game = PlayWithQueue();
  ASSERT_FALSE(game.Model().GetWaitingLine()->GetQueue().empty());
  auto customer = game.Model().GetWaitingLine()->GetQueue().front();
  const TGamePoint home = customer->GetPosition();
  const TWindowPoint at = Centre(customer->GetHitRect());
  TWindow* menu = game.GetParent()->FindChild(str("menu"), -1);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->IsVisible());
  const TWindowPoint over = Centre(menu->GetScreenRect());

  Send(kEventMouseMove, at.x, at.y);
  Send(kEventLeftDown, at.x, at.y);
  ASSERT_EQ(game.Model().GetSelectedCustomer(), customer);
  EXPECT_TRUE(manager_->HoldsMouse(&game));
  Send(kEventMouseMove, over.x, over.y);
  Send(kEventLeftUp, over.x, over.y);
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
  EXPECT_FALSE(customer->IsCarried());
  EXPECT_EQ(customer->GetPosition().x, home.x);
  EXPECT_EQ(customer->GetPosition().y, home.y);
  EXPECT_FALSE(manager_->HoldsMouse(&game)) << "the release ends the hold";
  EXPECT_EQ(game.Model().GetState(), kLevelPlay) << "the menu button saw no click";
}

// A screen that comes over the level mid-carry takes the release; the level puts the
// customer back as the screen arrives instead of leaving it in the air.
TEST_F(InputRoutingTest, APauseScreenOverACarryPutsTheCustomerBackAndKeepsItsRelease) {
  TGame& game = PlayWithQueue();
  ASSERT_FALSE(game.Model().GetWaitingLine()->GetQueue().empty());
  auto customer = game.Model().GetWaitingLine()->GetQueue().front();
  const TGamePoint home = customer->GetPosition();
  const TWindowPoint at = Centre(customer->GetHitRect());
  Send(kEventMouseMove, at.x, at.y);
  Send(kEventLeftDown, at.x, at.y);
  Send(kEventMouseMove, 400, 300);
  ASSERT_EQ(game.Model().GetSelectedCustomer(), customer);

  Send(kEventKeyDown, 0, 0, 27);
  ASSERT_EQ(game.Model().GetState(), kLevelPaused);
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
  EXPECT_FALSE(customer->IsCarried());
  EXPECT_EQ(customer->GetPosition().x, home.x);
  EXPECT_EQ(customer->GetPosition().y, home.y);
  EXPECT_FALSE(manager_->HoldsMouse(&game));
  Send(kEventLeftUp, 400, 300);
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
  EXPECT_EQ(game.Model().GetState(), kLevelPaused);
}

}  // namespace
}  // namespace gym_test
