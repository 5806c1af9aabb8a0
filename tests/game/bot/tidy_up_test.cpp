// The tidy-up at the end of a real story day, played as a player does: clicking what the
// arrows point at until the day ends. Power-ups fetched off the snack cart for customers who
// then left fill both of Kesh's hands, and a used bottle still lies on the floor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

class TidyUpTest : public BotBench {
 protected:
  // A point where a press reaches the arrow's target, or false for a target nothing can press.
  static bool PointOn(TBrellumStateAnim& target, TGamePoint& at) {
    if (auto* item = dynamic_cast<TRequestItem*>(&target)) {
      const TRect bounds = item->GetGameBounds();
      at = TGamePoint{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
      return item->IsOnItem(at);
    }
    if (auto* station = dynamic_cast<TStations*>(&target)) {
      const TRect bounds = station->GetBounds(0);
      at = TGamePoint{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
      return station->IsOnStation(at);
    }
    return false;
  }
};

// The cart either has its next power-up waiting when the gym empties, or is still making it
// (the arrows show the cart, then the power-up once it is made). Either way the arrows lead
// to a hand freed, then to the bottle, then its station, and the day ends with the cash the
// player had earned (the bottle's recycling on top).
TEST_F(TidyUpTest, FollowingTheArrowsEndsTheDayWithBothHandsFullOfPowerUps) {
  struct Case {
    int level;
    bool cartStillMaking;
  } const cases[] = {{8, false}, {8, true}, {10, false}};
  for (const Case& c : cases) {
    const std::string what = "day 1." + std::to_string(c.level) + (c.cartStillMaking ? ", cart making" : "");
    SCOPED_TRACE(what);
    TGame* game = Load(c.level);
    ASSERT_NE(game, nullptr);
    SendButton("lets_workout");
    Step();
    TLevelModel& model = game->Model();
    std::shared_ptr<TStations> cart;
    for (const auto& station : model.GetStations())
      if (station->IsVisible() && station->GetStationKind() == kStationSnack) cart = station;
    ASSERT_NE(cart, nullptr);
    const auto kesh = model.GetKesh();
    const auto cartHasOne = [&] {
      for (const auto& item : cart->GetItems())
        if (item->IsVisible() && item->GetFrame() == TRequestItem::kFrameWaiting) return true;
      return false;
    };

    // A used bottle a customer left beside a machine.
    const TItemKindInfo& water = *ItemKindInfo(kItemWater);
    auto bottle = TRequestItem::Create(water.art, kItemWater, TGame::kObjectLayer);
    bottle->SetGame(&model);
    bottle->SetFrame(TRequestItem::kFrameWaiting);
    bottle->SetPosition(300, 400, 0);
    bottle->SetVisible(true);
    model.AddToRoot(bottle);
    model.AddRequestItem(bottle);
    model.AddFloorItem(bottle);
    model.AddCleanupCount(1);
    // Every customer has gone.
    for (const auto& customer : TGame::CustomerList(model.GetCustomers())) model.RemoveCustomer(customer);

    // Two power-ups taken off the cart, one at a time.
    for (int taken = 0; taken < 2; ++taken) {
      ASSERT_TRUE(StepUntil(cartHasOne)) << "the cart makes a power-up";
      for (const auto& item : cart->GetItems())
        if (item->IsVisible()) {
          kesh->ArriveItem(item.get());
          break;
        }
    }
    ASSERT_TRUE(kesh->GetHands().IsFull());
    if (!c.cartStillMaking) ASSERT_TRUE(StepUntil(cartHasOne));
    const int cash = game->GetScore();
    Step();
    ASSERT_EQ(model.GetState(), kLevelPlay) << "the bottle still lies on the floor";

    KRTutorialManager* arrows = game->GetTutorialManager();
    ASSERT_NE(arrows, nullptr);
    for (int click = 0; click < 20 && model.GetState() == kLevelPlay; ++click) {
      ASSERT_TRUE(arrows->AreArrowsEnabled()) << "click " << click;
      std::shared_ptr<TBrellumStateAnim> target = arrows->GetDownArrowTarget();
      if (!target) target = arrows->GetLeftArrowTarget();
      ASSERT_NE(target, nullptr) << "click " << click;
      TGamePoint at;
      // A target that takes no press (the cart while it makes a power-up): wait a moment.
      if (PointOn(*target, at)) {
        // The down arrow stands right over what it shows (the cart's power-up too).
        if (target == arrows->GetDownArrowTarget()) {
          const TBrellumStateAnim& arrow = *arrows->GetDownArrow();
          const TGamePoint tip{arrow.GetPosition().x + arrow.GetWidth() / 2, arrow.GetPosition().y + arrow.GetHeight()};
          EXPECT_LT(std::abs(tip.x - at.x) + std::abs(tip.y - at.y), 60)
              << "click " << click << ": the arrow points at " << tip.x << "," << tip.y << ", not at " << at.x << ","
              << at.y;
        }
        Send(kEventLeftDown, at.x, at.y);
        Send(kEventLeftUp, at.x, at.y);
      }
      Step();
      StepUntil([&] { return model.GetState() != kLevelPlay || (kesh->GetTaskCount() == 0 && !kesh->IsBusy()); });
      StepFor(1000);
    }
    EXPECT_NE(model.GetState(), kLevelPlay) << "the day never ends";
    EXPECT_EQ(model.GetCleanupCount(), 0);
    EXPECT_GE(game->GetScore(), cash) << "what the player earned stays";
    Close();
  }
}

}  // namespace
}  // namespace game_bot
