// Stations clicked as a player clicks them on a real day: Kesh carries two things; a click on
// a station takes another of its items while a hand is free, and with both hands full gives
// back the station's items she holds. Each step says on screen what it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/bot/bot_bench.h"

namespace game_bot {
namespace {

class StationClicksTest : public BotBench {
 protected:
  // The words are the player's own, not their labels.
  StationClicksTest() { EXPECT_TRUE(TPlatform::GetInstance()->GetStringTable()->Load("assets/strings.xml")); }

  void Click(const TGamePoint& at) {
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
  }

  // The day in play, its stations found.
  TLevelModel* StartDay(int level) {
    TGame* game = Load(level);
    if (!game) return nullptr;
    SendButton("lets_workout");
    Step();
    TLevelModel& model = game->Model();
    for (const auto& station : model.GetStations())
      if (station->IsVisible()) stations_[station->GetStationKind()] = station;
    kesh_ = model.GetKesh();
    return kesh_ ? &model : nullptr;
  }
  TStations& Station(StationKind kind) { return *stations_[kind]; }
  // A point inside the station's hit rectangle.
  TGamePoint On(StationKind kind) {
    const TStations& station = Station(kind);
    const TRect hit = StationKindInfo(kind)->hitArea;
    const TGamePoint at{station.GetPosition().x + (hit.left + hit.right) / 2,
                        station.GetPosition().y + (hit.top + hit.bottom) / 2};
    EXPECT_TRUE(station.IsOnStation(at));
    return at;
  }

  // An item of the station's, used by a customer who left it on the floor at (x, y).
  std::shared_ptr<TRequestItem> LeaveOnFloor(TLevelModel& model, StationKind from, int x, int y) {
    auto item = Station(from).TakeItem();
    if (!item) return nullptr;
    item->SetFrame(TRequestItem::kFrameWaiting);
    item->SetPosition(static_cast<float>(x), static_cast<float>(y), 0);
    item->SetVisible(true);
    model.AddToRoot(item);
    model.AddFloorItem(item);
    model.AddCleanupCount(1);
    return item;
  }
  static TGamePoint On(TRequestItem& item) {
    const TRect bounds = item.GetGameBounds();
    const TGamePoint at{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    EXPECT_TRUE(item.IsOnItem(at));
    return at;
  }

  // Clicks, checks that the click gave her one job more, and lets her do her list; answers
  // the words said over the gym meanwhile, joined by "|".
  std::string ClickAndWait(const TGamePoint& at) {
    const int jobs = kesh_->GetTaskCount();
    Click(at);
    EXPECT_EQ(kesh_->GetTaskCount(), jobs + 1) << "the click gave her no job";
    std::string said;
    for (int ms = 0; ms < 20000; ms += TGame::kUpdatePeriodMs) {
      const size_t before = Game()->Model().GetFloatingTexts().size();
      Step();
      const auto& texts = Game()->Model().GetFloatingTexts();
      for (size_t i = texts.size() > before ? before : texts.size(); i < texts.size(); ++i)
        if (texts[i]->GetText()) said += std::string(texts[i]->GetText()->GetString().c_str()) + "|";
      if (kesh_->GetTaskCount() == 0 && !kesh_->IsBusy()) break;
    }
    EXPECT_EQ(kesh_->GetTaskCount(), 0) << "she never finished her list";
    return said;
  }
  static std::string Words(const char* label) {
    return TPlatform::GetInstance()->GetStringTable()->GetString(label).c_str();
  }
  int Holds(int kind) const { return kesh_->GetHands().CountKind(kind); }

  std::shared_ptr<TBrellumKesh> kesh_;
  std::shared_ptr<TStations> stations_[kStationSnack + 1];
};

// Day 1.6, as a player met it: holding a bottle, the water station (meant as a give-back),
// a used towel on the floor, another, the towel station. The rule stands (a free hand takes
// another bottle; full hands take no towel), and every step says what it did; then the water
// station again gives both bottles back, and the towels go back to their station.
TEST_F(StationClicksTest, EveryStepOfAMisreadGiveBackSaysWhatItDid) {
  TLevelModel* model = StartDay(6);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(stations_[kStationWater] && stations_[kStationTowel]);
  const auto first = LeaveOnFloor(*model, kStationTowel, 300, 400);
  const auto second = LeaveOnFloor(*model, kStationTowel, 360, 400);
  ASSERT_TRUE(first && second);

  // She fetches the bottle she holds when the player starts.
  ClickAndWait(On(kStationWater));
  ASSERT_EQ(Holds(kItemWater), 1);

  // "Take it back to its station": a hand is free, so she takes a second, and says so.
  std::string said = ClickAndWait(On(kStationWater));
  EXPECT_EQ(Holds(kItemWater), 2);
  EXPECT_NE(said.find(Words("secondBottle")), std::string::npos) << said;

  // Her hands are full: neither towel can be picked up, and each visit says so.
  for (const auto& towel : {first, second}) {
    said = ClickAndWait(On(*towel));
    EXPECT_NE(said.find(Words("handsFull")), std::string::npos) << said;
    EXPECT_EQ(towel->GetParent(), model->GetRootSprite()) << "the towel lies where it was";
    EXPECT_EQ(Holds(kItemWater), 2);
  }

  // Nothing of the towel station's to give back, and no hand free: she says so.
  said = ClickAndWait(On(kStationTowel));
  EXPECT_NE(said.find(Words("handsFull")), std::string::npos) << said;
  EXPECT_EQ(Holds(kItemWater), 2);

  // Full hands give back: both bottles go back to the water station, which says so.
  const int bottles = Station(kStationWater).GetAvailableItems();
  said = ClickAndWait(On(kStationWater));
  EXPECT_EQ(kesh_->GetHands().Count(), 0);
  EXPECT_EQ(Station(kStationWater).GetAvailableItems(), bottles + 2);
  EXPECT_NE(said.find(Words("bottlesPutBack")), std::string::npos) << said;

  // Now the towels: each is picked up, and both go back at one visit to their station.
  for (const auto& towel : {first, second}) ClickAndWait(On(*towel));
  EXPECT_EQ(Holds(kItemTowel), 2);
  const int towels = Station(kStationTowel).GetAvailableItems();
  said = ClickAndWait(On(kStationTowel));
  EXPECT_EQ(kesh_->GetHands().Count(), 0);
  EXPECT_EQ(Station(kStationTowel).GetAvailableItems(), towels + 2);
  EXPECT_NE(said.find(Words("scoreRecyTowel")), std::string::npos) << said;
  EXPECT_EQ(model->GetCleanupCount(), 0);
  Close();
}


// The snack cart (day 1.8) is clicked as a player clicks any station: anywhere on its picture.
// With a power bar on it the click sends Kesh for the bar; while it makes the next one it says
// so; and with both hands full a visit gives her power bars back, named as everywhere else.
TEST_F(StationClicksTest, EveryClickOnTheSnackCartIsServedOrAnswered) {
  TLevelModel* model = StartDay(8);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(stations_[kStationSnack]);
  TStations& cart = Station(kStationSnack);
  const TRect picture = cart.GetBounds(-1);
  ASSERT_EQ(cart.GetItems().size(), 1u);
  const TRect bar = cart.GetItems().front()->GetGameBounds();
  // On the cart's basket, beside the bar: above it, and below it.
  const TGamePoint besideTheBar[] = {{(bar.left + bar.right) / 2, picture.top + 4},
                                     {(bar.left + bar.right) / 2, picture.bottom - 4}};
  for (const TGamePoint& at : besideTheBar) ASSERT_FALSE(cart.GetItems().front()->IsOnItem(at));
  // Said by anyone since the last look, joined by "|".
  size_t seen = model->GetFloatingTexts().size();
  const auto saidSince = [&] {
    std::string said;
    const auto& texts = model->GetFloatingTexts();
    for (size_t i = std::min(seen, texts.size()); i < texts.size(); ++i)
      if (texts[i]->GetText()) said += std::string(texts[i]->GetText()->GetString().c_str()) + "|";
    seen = texts.size();
    return said;
  };

  // A bar on the cart: a click beside it is a click on the cart, and she fetches the bar.
  ClickAndWait(besideTheBar[0]);
  EXPECT_EQ(Holds(kItemPowerUp), 1);

  // The cart makes the next one: a click on it says so, and gives her no job.
  ASSERT_EQ(cart.GetAvailableItems(), 0);
  saidSince();
  Click(besideTheBar[1]);
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
  EXPECT_NE(saidSince().find(Words("snackCartMaking")), std::string::npos);

  // Both hands full, one a power bar: a visit to the cart gives the bar back, and says so.
  while (cart.GetAvailableItems() == 0 || !cart.GetItems().front()->IsVisible()) Step();
  const auto towel = LeaveOnFloor(*model, kStationTowel, 300, 400);
  ASSERT_TRUE(towel);
  ClickAndWait(On(*towel));
  ASSERT_TRUE(kesh_->GetHands().IsFull());
  const std::string said = ClickAndWait(besideTheBar[0]);
  EXPECT_EQ(Holds(kItemPowerUp), 0);
  EXPECT_EQ(Holds(kItemTowel), 1);
  EXPECT_NE(said.find(Words("powerBarPutBack")), std::string::npos) << said;
  Close();
}

}  // namespace
}  // namespace game_bot
