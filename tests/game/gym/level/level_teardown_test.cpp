// A level that ends leaves nothing behind: once its screen has closed, every customer,
// machine, station, shower, item and the heroine is freed, however play stood at its end
// (won, lost, quit with a customer in the player's hand, quit with customers seated on a
// machine and in a shower). Objects that point at each other (a customer and its machine)
// must not keep each other alive.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/event.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class LevelTeardownTest : public GymTest {
 protected:
  // Out of reach of what play scores by itself.
  static constexpr int kPassGoal = 100000;

  // Level 1.1 becomes a bike, a water station, a shower, the heroine and three joggers who
  // come in at once; it is played with made-up art, so that the pointer reaches them.
  TGame& PlayBusyLevel() {
    std::string customers;
    for (int i = 0; i < 3; ++i) customers += CustomerEntry("Jogger");
    AddFile(LevelFile(1, 1),
            "Level = { LevelScore = { nScorePass = " + std::to_string(kPassGoal) + ", nScoreExpert = " +
                std::to_string(2 * kPassGoal) + " },\n"
            "  WOMachines = { Objects = { { sName = 'bike1', nColumn = 1, nRow = 1 },\n"
            "    { sName = 'waterstation1', nColumn = 4, nRow = 0 },\n"
            "    { sName = 'shower1', nColumn = 5, nRow = 0 } } },\n"
            "  Disasters = { Objects = { Shower = '' } },\n"
            "  Kesh = { Objects = { Kesh = 'Kesh' } },\n"
            "  CustomerEntry = { Objects = { " + customers + " } } }\n" + kLevelScreen);
    TGame& game = PlayWithArt();
    StepFor(1000);
    return game;
  }

  // Seats the first customer of the queue on the bike and showers the next (its goals
  // finished by a power-up): each place and its customer now point at each other. The
  // third waits in line.
  void SeatAndShower(TGame& game) {
    const std::vector<std::shared_ptr<TBrellumCustomer>> queue(game.Model().GetWaitingLine()->GetQueue().begin(),
                                                               game.Model().GetWaitingLine()->GetQueue().end());
    ASSERT_GE(queue.size(), 3u);
    TMachines& bike = *game.Model().GetMachines().at(0);
    TShower& shower = *game.Model().GetShowers().at(0);

    const auto rider = queue[0];
    rider->SetState(TBrellumCustomer::kStateCarried);
    const TGamePoint bikeAt = bike.GetPosition();
    ASSERT_TRUE(bike.OnMouseUpCarrying(TGamePoint{bikeAt.x + 30, bikeAt.y + 30}, rider));
    ASSERT_EQ(bike.GetCustomer(), rider);
    ASSERT_EQ(rider->GetMachine().get(), &bike);

    const auto bather = queue[1];
    auto powerUp = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
    powerUp->SetFrame(TRequestItem::kFrameWaiting);
    bather->GiveItem(powerUp, kItemPowerUp);
    ASSERT_TRUE(bather->AreAllGoalsDone());
    bather->SetState(TBrellumCustomer::kStateCarried);
    const TGamePoint showerAt = shower.GetPosition();
    ASSERT_TRUE(shower.OnMouseUpCarrying(TGamePoint{showerAt.x + 40, showerAt.y + 70}, bather));
    ASSERT_EQ(shower.GetCustomer(), bather);
    ASSERT_EQ(bather->GetShower().get(), &shower);
    waiting_ = queue[2];
    Step();
  }

  // Every object of the level, held weakly, with what it is.
  void Watch(TGame& game) {
    const auto watch = [this](const char* what, const auto& object) {
      watched_.emplace_back(what, std::weak_ptr<void>(object));
    };
    for (const auto& customer : game.Model().GetCustomers()) watch("a customer", customer);
    for (const auto* list : {&game.Model().GetWaitingLine()->GetSchedule(), &game.Model().GetWaitingLine()->GetQueue(),
                             &game.Model().GetWaitingLine()->GetSecondLine()})
      for (const auto& customer : *list) watch("a customer in line", customer.lock());
    for (const auto& machine : game.Model().GetMachines()) watch("a machine", machine);
    for (const auto& station : game.Model().GetStations()) {
      watch("a station", station);
      for (const auto& item : station->GetItems()) watch("a station's item", item);
    }
    for (const auto& shower : game.Model().GetShowers()) watch("a shower", shower);
    for (const auto& item : game.Model().GetRequestItems()) watch("an item", item.lock());
    watch("the heroine", game.Model().GetKesh());
    watch("the waiting line", game.Model().GetWaitingLine());
  }

  // Closes the level's screen, as leaving it for the menu does.
  void CloseLevel() {
    manager_->PopModal();
    Step();
    ASSERT_EQ(Game(), nullptr);
  }

  void ExpectAllFreed() {
    ASSERT_FALSE(watched_.empty());
    for (const auto& [what, object] : watched_) EXPECT_TRUE(object.expired()) << what << " outlived its level";
  }

  std::vector<std::pair<std::string, std::weak_ptr<void>>> watched_;
  std::weak_ptr<TBrellumCustomer> waiting_;
};

TEST_F(LevelTeardownTest, EveryObjectIsFreedOnceTheLevelHasClosed) {
  struct Case {
    const char* what;
    // What happens between seating the customers and closing the level.
    std::function<void(TGame&)> end;
  };
  const auto endPlay = [this](TGame& game, int result) {
    EmptyTheGym(game);
    ASSERT_TRUE(StepUntil([&] { return game.Model().GetState() == result; }, 10000));
    Step();
  };
  const Case cases[] = {
      {"won",
       [&](TGame& game) {
         str chain;
         game.Model().GetScoreBoard()->AddScore(kPassGoal, -1, chain);
         endPlay(game, kLevelWon);
       }},
      {"lost", [&](TGame& game) { endPlay(game, kLevelLost); }},
      {"quit carrying a customer",
       [this](TGame& game) {
         const std::shared_ptr<TBrellumCustomer> carried = waiting_.lock();
         ASSERT_NE(carried, nullptr);
         const TRect hit = carried->GetHitRect();
         const int x = (hit.left + hit.right) / 2, y = (hit.top + hit.bottom) / 2;
         Send(kEventMouseMove, x, y);
         Send(kEventLeftDown, x, y);
         Send(kEventMouseMove, 400, 300);
         ASSERT_EQ(game.Model().GetSelectedCustomer(), carried);
       }},
      {"quit with customers on a machine and in a shower", [](TGame&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    watched_.clear();
    TGame& game = PlayBusyLevel();
    SeatAndShower(game);
    Watch(game);
    c.end(game);
    CloseLevel();
    ExpectAllFreed();
  }
}

// An object that leaves play is freed at once, not kept until the level ends by whatever
// last pointed at it: the customer the pointer last passed over, the item the clean-up
// guidance showed the way to.
TEST_F(LevelTeardownTest, AnObjectThatLeavesPlayIsFreedAtOnce) {
  struct Case {
    const char* what;
    // Makes one object leave play; answers it, held weakly.
    std::function<std::weak_ptr<void>(TGame&)> leave;
  };
  const auto queued = [](TGame& game, size_t at) {
    const auto& queue = game.Model().GetWaitingLine()->GetQueue();
    EXPECT_GT(queue.size(), at);
    return queue.size() > at ? std::next(queue.begin(), static_cast<std::ptrdiff_t>(at))->lock() : nullptr;
  };
  // The pointer passes over the customer, then rests on the empty floor.
  const auto passOver = [this](TBrellumCustomer& customer) {
    const TRect hit = customer.GetHitRect();
    Send(kEventMouseMove, (hit.left + hit.right) / 2, (hit.top + hit.bottom) / 2);
    Send(kEventMouseMove, 790, 590);
  };
  const auto untilGone = [this](const std::weak_ptr<TBrellumCustomer>& customer) {
    EXPECT_TRUE(StepUntil([&] {
      const auto inPlay = customer.lock();
      return !inPlay || inPlay->IsGone();
    }, 60000));
  };
  // A used bottle on the floor, in the heroine's hand as the clean-up guidance shows it the
  // way back to its full station.
  const auto carryUsedBottle = [this](TGame& game) {
    auto bottle = TRequestItem::Create("assets/images/accessories/bottle/normal.xml", kItemWater, 503);
    bottle->ShowFrame(0, TRequestItem::kFrameWaiting);
    game.Model().AddRequestItem(bottle);
    game.Model().AddToRoot(bottle);
    game.Model().AddFloorItem(bottle);
    game.Model().AddCleanupCount(1);
    EmptyTheGym(game);
    Step();
    EXPECT_TRUE(game.Model().IsCleanupHintOn());
    game.Model().GetKesh()->ArriveItem(bottle.get());
    EXPECT_TRUE(game.Model().GetKesh()->GetHands().Holds(bottle.get()));
    Step();
    return bottle;
  };
  const Case cases[] = {
      {"a customer who walks out of the line",
       [&](TGame& game) -> std::weak_ptr<void> {
         std::weak_ptr<TBrellumCustomer> customer = queued(game, 2);
         passOver(*customer.lock());
         customer.lock()->SetEnergy(0);
         untilGone(customer);
         return customer;
       }},
      {"a customer served, showered and gone",
       [&](TGame& game) -> std::weak_ptr<void> {
         std::weak_ptr<TBrellumCustomer> customer = queued(game, 0);
         passOver(*customer.lock());
         {
           const auto bather = customer.lock();
           auto powerUp = TRequestItem::Create("assets/images/accessories/powerup/normal.xml", kItemPowerUp, 504);
           powerUp->SetFrame(TRequestItem::kFrameWaiting);
           bather->GiveItem(powerUp, kItemPowerUp);
           bather->SetState(TBrellumCustomer::kStateCarried);
           TShower& shower = *game.Model().GetShowers().at(0);
           const TGamePoint showerAt = shower.GetPosition();
           EXPECT_TRUE(shower.OnMouseUpCarrying(TGamePoint{showerAt.x + 40, showerAt.y + 70}, bather));
         }
         untilGone(customer);
         return customer;
       }},
      {"a used bottle a full station turns away",
       [&](TGame& game) -> std::weak_ptr<void> {
         std::weak_ptr<TRequestItem> bottle = carryUsedBottle(game);
         TStations& water = *game.Model().GetStations().at(0);
         EXPECT_EQ(water.GetAvailableItems(), water.GetMaxItems());
         game.Model().GetKesh()->ArriveStation(&water);
         EXPECT_EQ(game.Model().GetCleanupCount(), 0);
         return bottle;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGame& game = PlayBusyLevel();
    const std::weak_ptr<void> object = c.leave(game);
    Step();
    EXPECT_TRUE(object.expired()) << c.what << " outlived its time in play";
    CloseLevel();
  }
}

}  // namespace
}  // namespace gym_test
