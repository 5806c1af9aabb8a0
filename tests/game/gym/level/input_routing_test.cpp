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
  ASSERT_FALSE(game.GetWaitingLine()->GetQueue().empty());
  auto customer = game.GetWaitingLine()->GetQueue().front();
  const TWindowPoint at = Centre(customer->GetHitRect());
  Send(kEventMouseMove, at.x, at.y);
  EXPECT_EQ(game.GetHoveredCustomer(), customer);
  Send(kEventLeftDown, at.x, at.y);
  EXPECT_EQ(game.GetSelectedCustomer(), customer);
  Send(kEventMouseMove, 400, 300);
  Send(kEventLeftUp, 400, 300);
  Step();
  EXPECT_EQ(game.GetSelectedCustomer(), nullptr);
}

TEST_F(InputRoutingTest, AReleaseOverAnotherWindowStillPutsTheCarriedCustomerBack) {
  TGame& game = PlayWithQueue();
  ASSERT_FALSE(game.GetWaitingLine()->GetQueue().empty());
  auto customer = game.GetWaitingLine()->GetQueue().front();
  const TWindowPoint at = Centre(customer->GetHitRect());
  game.OnMouseDown(at);
  ASSERT_EQ(game.GetSelectedCustomer(), customer);
  // The main loop's hook after a release that ended elsewhere.
  game.ReleaseCarried();
  EXPECT_EQ(game.GetSelectedCustomer(), nullptr);
}

}  // namespace
}  // namespace gym_test
