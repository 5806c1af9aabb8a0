// Presses, releases and moves reaching the gym's objects: a waiting customer is picked up,
// carried and put back; the pointer over a customer marks it as hovered.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/event.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/stations/stations.h"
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

// A customer working out on a machine is drawn over the line: where she stands over a customer
// waiting there, a press is hers (she is not picked up, working out) and does not pick up the
// one under her.
TEST_F(InputRoutingTest, WhereCustomersOverlapThePressGoesToTheOneDrawnOnTop) {
  TGame& game = PlayWithArt();
  ASSERT_TRUE(StepUntil([&] { return game.Model().GetWaitingLine()->GetQueue().size() >= 2; }, 10000));
  StepFor(2000);  // both have reached their places in the line
  const auto& queue = game.Model().GetWaitingLine()->GetQueue();
  const std::shared_ptr<TBrellumCustomer> worker = queue.front().lock(), waiting = std::next(queue.begin())->lock();
  ASSERT_TRUE(worker && waiting);
  const std::shared_ptr<TMachines> bike = game.Model().GetMachines()[1];
  const TRect seat = bike->GetPressArea();
  const TWindowPoint from = Centre(worker->GetHitRect()), to = Centre(seat);
  Send(kEventMouseMove, from.x, from.y);
  Send(kEventLeftDown, from.x, from.y);
  Send(kEventMouseMove, to.x, to.y);
  Send(kEventLeftUp, to.x, to.y);
  StepFor(100);
  ASSERT_EQ(worker->GetMachine(), bike);
  ASSERT_TRUE(worker->IsWorkingOut());
  // The one waiting stands where the worker is drawn over her.
  const TRect over = worker->GetHitRect();
  waiting->SetPosition(static_cast<float>(worker->GetPosition().x), static_cast<float>(worker->GetPosition().y));
  const TRect under = waiting->GetHitRect();
  ASSERT_TRUE(over.Overlaps(under));
  const TWindowPoint at{(std::max(over.left, under.left) + std::min(over.right, under.right)) / 2,
                        (std::max(over.top, under.top) + std::min(over.bottom, under.bottom)) / 2};
  Send(kEventMouseMove, at.x, at.y);
  Send(kEventLeftDown, at.x, at.y);
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
  EXPECT_FALSE(waiting->IsCarried()) << "the customer under the worker was picked up";
  Send(kEventLeftUp, at.x, at.y);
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

// Play stops with a customer in the player's hand (the walk-out that ends an endless run):
// she goes back where she was picked up at once. The release, which comes during the cheer
// that ends the run, finds nothing to let go of; nobody hangs in the air under the card.
TEST_F(InputRoutingTest, TheEndOfARunPutsTheCarriedCustomerBack) {
  StartLevel(1, 1, true);
  MakeUpMissingArt();
  manager_->PopModal();
  Step();
  TGame& game = StartLevel(1, 1, true);
  StartPlay();
  ASSERT_TRUE(StepUntil([&] { return !game.Model().GetWaitingLine()->GetQueue().empty(); }, 10000));
  const std::shared_ptr<TBrellumCustomer> customer = game.Model().GetWaitingLine()->GetQueue().front().lock();
  ASSERT_NE(customer, nullptr);
  StepFor(500);  // she has reached her place in the line
  const TGamePoint home = customer->GetPosition();
  const TWindowPoint at = Centre(customer->GetHitRect());
  Send(kEventMouseMove, at.x, at.y);
  Send(kEventLeftDown, at.x, at.y);
  Send(kEventMouseMove, 400, 300);
  ASSERT_EQ(game.Model().GetSelectedCustomer(), customer);

  for (int i = 0; i < TGame::kEndlessLives; ++i) game.Model().LoseEndlessLife();
  Step();
  ASSERT_EQ(game.Model().GetState(), kLevelInterlude);
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
  EXPECT_FALSE(customer->IsCarried());
  EXPECT_EQ(customer->GetPosition().x, home.x);
  EXPECT_EQ(customer->GetPosition().y, home.y);
  EXPECT_FALSE(manager_->HoldsMouse(&game));

  Send(kEventLeftUp, 400, 300);
  ASSERT_TRUE(StepUntil([&] { return game.Model().GetState() == kLevelLost; }, 3000));
  EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
  EXPECT_FALSE(customer->IsCarried());
  EXPECT_EQ(customer->GetPosition().y, home.y);
}

// A customer carried over the floor keeps waiting, and losing hearts, in the player's hand. Once she panics she can only run off: from that moment on she is not in the hand any
// more, so the release over a free machine that suits her seats nobody, scores nothing, and
// the pointer is the plain one again.
TEST_F(InputRoutingTest, ACustomerWhoRunsOffIsNoLongerInThePlayersHand) {
  struct Moment {
    const char* name;
    bool (*reached)(const TBrellumCustomer&);
  };
  const Moment moments[] = {
      {"panicking", [](const TBrellumCustomer& c) { return c.IsPanicking(); }},
      {"running off", [](const TBrellumCustomer& c) { return c.IsLeaving(); }},
      {"gone", [](const TBrellumCustomer& c) { return c.IsGone(); }},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    TGame& game = PlayWithQueue();
    ASSERT_FALSE(game.Model().GetWaitingLine()->GetQueue().empty());
    const std::shared_ptr<TBrellumCustomer> customer = game.Model().GetWaitingLine()->GetQueue().front().lock();
    ASSERT_NE(customer, nullptr);
    std::shared_ptr<TMachines> machine;
    for (const auto& m : game.Model().GetMachines())
      if (!m->GetCustomer() && customer->AcceptsWorkout(m->GetWorkOutType())) machine = m;
    ASSERT_NE(machine, nullptr) << "no free machine suits the customer";
    const TGamePoint seat = machine->GetPosition();
    const TWindowPoint over{seat.x + 60, seat.y + 60};

    const TWindowPoint at = Centre(customer->GetHitRect());
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventMouseMove, at.x, at.y + 40);
    ASSERT_EQ(game.Model().GetSelectedCustomer(), customer);
    customer->SetEnergy(1);
    ASSERT_TRUE(StepUntil([&] { return moment.reached(*customer); }));
    EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
    EXPECT_EQ(game.Model().GetCursorKind(), 0);

    const int score = game.GetScore();
    Send(kEventMouseMove, over.x, over.y);
    Send(kEventLeftUp, over.x, over.y);
    Step();
    EXPECT_EQ(machine->GetCustomer(), nullptr);
    EXPECT_EQ(customer->GetMachine(), nullptr);
    EXPECT_EQ(game.GetScore(), score);
    EXPECT_EQ(game.Model().GetSelectedCustomer(), nullptr);
    EXPECT_EQ(game.Model().GetCursorKind(), 0);
    manager_->PopModal();
    Step();
  }
}

// Once the day is over its card stands over the gym, which takes no more orders: a press on
// a station beside the card sends the heroine nowhere and puts up no tick.
TEST_F(InputRoutingTest, AFinishedDayTakesNoOrdersBesideItsCard) {
  for (const int ended : {kLevelWon, kLevelLost}) {
    SCOPED_TRACE(ended == kLevelWon ? "won" : "lost");
    TGame& game = PlayWithQueue();
    ASSERT_FALSE(game.Model().GetStations().empty());
    const std::shared_ptr<TStations> station = game.Model().GetStations().front();
    const TGamePoint corner = station->GetPosition();
    TWindowPoint on{-1, -1};
    for (int dy = 0; dy < 120 && on.x < 0; dy += 4)
      for (int dx = 0; dx < 120 && on.x < 0; dx += 4)
        if (station->IsOnStation(TGamePoint{corner.x + dx, corner.y + dy})) on = {corner.x + dx, corner.y + dy};
    ASSERT_GE(on.x, 0) << "no point on the station";

    // The day ends with its people still in the gym, as a lost endless day does.
    game.Model().MoveToState(ended);
    ASSERT_TRUE(StepUntil([&] { return game.GetLevelDialog()->GetParent() != nullptr; }));
    ASSERT_EQ(game.Model().GetState(), ended);
    Send(kEventMouseMove, on.x, on.y);
    Send(kEventLeftDown, on.x, on.y);
    Send(kEventLeftUp, on.x, on.y);
    Step();
    ASSERT_NE(game.Model().GetTaskQueue(), nullptr);
    EXPECT_EQ(game.Model().GetTaskQueue()->GetTaskCount(), 0);
    for (int badge = 0; badge < 2; ++badge)
      if (TBrellumStateAnim* tick = station->GetTaskBadge(badge)) EXPECT_FALSE(tick->IsVisible());
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Step(1);
  }
}

}  // namespace
}  // namespace gym_test
