// The tidy-up at the end of a real story day, played as a player does: clicking what the
// arrows point at until the day ends. Power-ups fetched off the snack cart for customers who
// then left fill both of Kesh's hands, and a used bottle still lies on the floor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/machines/machines.h"
#include "game/gym/showers/shower.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/model/score_types.h"
#include "game/gym/scoring/score_board.h"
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


// Day 1.6 won with two jobs still on Kesh's list, given in the day's last moment (the water
// cooler, the towel shelf). Play stops with the day: the list goes with its ticks and she
// stands where she was, doing none of it over the cheer. Clicks in the cheer on every
// station, machine and shower give her no job, put up no tick and say no word: the cheer is
// the answer, as the lost day's card is.
TEST_F(TidyUpTest, TheWonDaysCheerStopsPlayAndTakesNoClicks) {
  TGame* game = Load(6);
  ASSERT_NE(game, nullptr);
  SendButton("lets_workout");
  Step();
  TLevelModel& model = game->Model();
  const auto kesh = model.GetKesh();
  ASSERT_NE(kesh, nullptr);
  std::vector<TGamePoint> points;
  std::vector<std::shared_ptr<TStations>> stations;
  for (const auto& station : model.GetStations()) {
    TGamePoint at;
    if (station->IsVisible() && PointOn(*station, at)) {
      points.push_back(at);
      stations.push_back(station);
    }
  }
  ASSERT_GE(stations.size(), 2u);
  for (const auto& machine : model.GetMachines())
    if (machine->IsVisible()) points.push_back(TGamePoint{machine->GetPosition().x + 40, machine->GetPosition().y + 60});
  for (const auto& shower : model.GetShowers())
    if (shower->IsVisible()) points.push_back(TGamePoint{shower->GetPosition().x + 40, shower->GetPosition().y + 70});
  const auto click = [&](const TGamePoint& at) {
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
  };
  const auto ticksShown = [&] {
    int shown = 0;
    for (const auto& station : stations)
      for (int badge = 0; badge < 2; ++badge)
        if (const TBrellumStateAnim* tick = station->GetTaskBadge(badge); tick && tick->IsVisible()) ++shown;
    return shown;
  };

  // The cash the day asks for is made.
  str chain;
  model.GetScoreBoard()->AddScore(model.GetPassGoal(), kScoreUnchained, chain);
  click(points[0]);
  click(points[1]);
  ASSERT_EQ(kesh->GetTaskCount(), 2);
  ASSERT_EQ(ticksShown(), 2);
  for (const auto& customer : TGame::CustomerList(model.GetCustomers())) {
    model.GetWaitingLine()->RemoveFromQueue(customer);
    model.RemoveCustomer(customer);
  }
  Step();
  ASSERT_EQ(model.GetState(), kLevelInterlude) << "the day is won";
  EXPECT_EQ(kesh->GetTaskCount(), 0) << "her list outlived the day";
  EXPECT_EQ(ticksShown(), 0);
  const TGamePoint stands = kesh->GetPosition();
  const size_t wordsBefore = model.GetFloatingTexts().size();
  int moments = 0;
  while (model.GetState() == kLevelInterlude) {
    for (const TGamePoint& at : points) click(at);
    StepFor(200);
    ++moments;
    EXPECT_EQ(kesh->GetTaskCount(), 0) << "a click in the cheer gave her a job";
    EXPECT_EQ(ticksShown(), 0);
    EXPECT_EQ(kesh->GetPosition(), stands) << "she went on working in the cheer";
    EXPECT_LE(model.GetFloatingTexts().size(), wordsBefore) << "a word went up in the cheer";
    ASSERT_LT(moments, 100) << "the cheer never ends";
  }
  EXPECT_GT(moments, 3);
  EXPECT_EQ(model.GetState(), kLevelWon);
  Close();
}

}  // namespace
}  // namespace game_bot
