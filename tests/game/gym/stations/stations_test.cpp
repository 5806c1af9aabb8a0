// Stations on their own: kinds and placement, item layouts, hit rectangles, taking and
// returning items, juice production and reservations, snack production, the two badges.
#include "game/gym/stations/stations.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "game/gym/model/object_kinds.h"
#include "game/gym/stations/request_item.h"
#include "game/sprite/brellum_sprite.h"
#include "tests/game/gym/stations/station_art.h"

namespace gym_object_test {
namespace {

using StationsTest = StationTest;

std::vector<TGamePoint> Positions(const TStations& station) {
  std::vector<TGamePoint> points;
  for (const auto& item : station.GetItems()) points.push_back(item->GetPosition());
  return points;
}

TEST_F(StationsTest, KindNumbersMakeTheFourStations) {
  struct Case {
    int kind;
    TStations::StationKind station;
  } const cases[] = {{23, kStationNone},  {24, kStationWater}, {26, kStationWater},
                     {27, kStationTowel}, {29, kStationTowel}, {30, kStationJuice},
                     {32, kStationJuice}, {33, kStationSnack}, {35, kStationSnack}};
  for (const Case& c : cases) EXPECT_EQ(TStations::StationKindOf(c.kind), c.station) << c.kind;
  // Past the last station's numbers (the next kind's to take) there is none.
  int pastStations = 0;
  for (const TStationKindInfo& station : AllStationKinds()) pastStations = std::max(pastStations, station.lastNumber + 1);
  EXPECT_EQ(TStations::StationKindOf(pastStations), kStationNone);
}

TEST_F(StationsTest, StationsStandInTheRightColumnAndTakeTheirObjectKind) {
  auto water = MakeStation("Water1", 1);
  EXPECT_EQ(water->GetPosition(), (TGamePoint{680, 295}));
  EXPECT_EQ(water->GetKind(), StationKindInfo(kStationWater)->objectTag);
  EXPECT_EQ(water->GetItemRequestType(), kItemWater);
  EXPECT_EQ(water->GetStateCount(), 4);
  auto juice = MakeStation("Juice1", 3);
  EXPECT_EQ(juice->GetPosition(), (TGamePoint{700, 490}));
  EXPECT_EQ(juice->GetKind(), StationKindInfo(kStationJuice)->objectTag);
  EXPECT_EQ(MakeStation("Snack1", 2)->GetPosition(), (TGamePoint{700, 380}));
  EXPECT_EQ(MakeStation("Towel1")->GetKind(), StationKindInfo(kStationTowel)->objectTag);
  EXPECT_EQ(MakeStation("Other1")->GetKind(), kTagNone);
  EXPECT_TRUE(MakeStation("Other1")->GetItems().empty());
}

TEST_F(StationsTest, BottlesAndTowelsFollowTheirLayouts) {
  auto water = MakeStation("Water1");
  EXPECT_EQ(Positions(*water), (std::vector<TGamePoint>{{2, 45}, {68, 15}, {78, 15}, {70, 25}, {80, 25}, {90, 25}}));
  auto special = MakeStation("Water6");  // kind 26 sets its first bottle apart
  EXPECT_EQ(Positions(*special)[0], (TGamePoint{8, 37}));
  EXPECT_EQ(Positions(*special)[1], (TGamePoint{68, 15}));
  auto towels = MakeStation("Towel1");
  EXPECT_EQ(Positions(*towels),
            (std::vector<TGamePoint>{{60, 56}, {60, 52}, {60, 48}, {60, 44}, {60, 40}, {60, 36}, {60, 32}, {60, 28}}));
  for (const auto& item : towels->GetItems()) {
    EXPECT_TRUE(item->IsVisible());
    EXPECT_EQ(item->GetItemKind(), kItemTowel);
    EXPECT_EQ(item->GetEnergyValue(), 4);
    EXPECT_EQ(item->GetParent(), towels.get());
  }
}

TEST_F(StationsTest, AStationHoldsNoMoreItemsThanItsLayoutHasPlaces) {
  auto water = MakeStation("Water8");
  EXPECT_EQ(water->GetMaxItems(), 6);
  EXPECT_EQ(water->GetItems().size(), 6u);
  EXPECT_GE(LogLinesWith("holds 9 items; its layout has 6 places"), 1);
}

TEST_F(StationsTest, HitRectanglesDependOnTheKind) {
  auto water = MakeStation("Water1", 0);  // (680, 210)
  auto towel = MakeStation("Towel1", 1);  // (680, 295)
  auto juice = MakeStation("Juice1", 2);  // (700, 380)
  auto snack = MakeStation("Snack1", 3);  // (700, 490)
  struct Case {
    TStations* station;
    TGamePoint point;
    bool hit;
  } const cases[] = {
      {water.get(), {680, 210}, true},  {water.get(), {804, 299}, true},  {water.get(), {805, 250}, false},
      {water.get(), {700, 300}, false}, {towel.get(), {680, 304}, false}, {towel.get(), {680, 305}, true},
      {towel.get(), {789, 399}, true},  {towel.get(), {790, 350}, false}, {juice.get(), {700, 409}, false},
      {juice.get(), {700, 410}, true},  {juice.get(), {779, 474}, true},  {juice.get(), {780, 450}, false},
      {snack.get(), {710, 520}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.station->IsOnStation(c.point), c.hit) << c.station->GetName().c_str() << " " << c.point.x << "," << c.point.y;

  EXPECT_TRUE(water->OnMouseDown({700, 250}));
  EXPECT_TRUE(water->IsPressed());
  EXPECT_FALSE(water->OnMouseUp({10, 10}));
  EXPECT_TRUE(water->IsPressed());
  EXPECT_TRUE(water->OnMouseUp({700, 250}));
  EXPECT_FALSE(water->IsPressed());
  EXPECT_TRUE(water->OnMouseMove({700, 250}));
  EXPECT_FALSE(water->OnMouseMove({10, 10}));
  EXPECT_FALSE(snack->OnMouseDown({710, 520}));
  water->SetVisible(false);
  EXPECT_FALSE(water->OnMouseDown({700, 250}));
}

TEST_F(StationsTest, PlaceholdersAndSpecialStationsAreHidden) {
  Data("Machines.Water9 = Machines.Water1");
  auto placeholder = MakeStation("Water0");
  EXPECT_TRUE(placeholder->IsPlaceholder());
  EXPECT_FALSE(placeholder->IsVisible());
  EXPECT_EQ(placeholder->GetStateCount(), 3);
  EXPECT_FLOAT_EQ(placeholder->GetModifier(), 0.0f);
  auto special = MakeStation("Water9");
  EXPECT_TRUE(special->IsSpecial());
  EXPECT_FALSE(special->IsVisible());
  EXPECT_EQ(special->GetName(), str("Water1"));
}

TEST_F(StationsTest, TakingABottleLeavesThePopUpPending) {
  auto water = MakeStation("Water1");
  const std::shared_ptr<TRequestItem> first = water->GetItems()[0];
  EXPECT_EQ(water->TakeItem(), first);
  EXPECT_EQ(first->GetParent(), nullptr);
  EXPECT_EQ(water->GetAvailableItems(), 5);
  EXPECT_EQ(water->GetItems().size(), 5u);
  EXPECT_TRUE(water->IsPopupPending());
  EXPECT_EQ(water->GetState(), TStations::kStateRunning);
}

TEST_F(StationsTest, AnEmptyStationHandsOutNothing) {
  auto juice = MakeStation("Juice1");
  EXPECT_EQ(juice->TakeItem(), nullptr);
  EXPECT_EQ(juice->GetAvailableItems(), 0);
  EXPECT_FALSE(juice->HasItemReady());
}

TEST_F(StationsTest, AReturnedUsedBottleIsRecycledAndCountsAsCleanedUp) {
  auto water = MakeStation("Water1");
  auto bottle = water->TakeItem();
  bottle->ShowFrame(0, TRequestItem::kFrameUsed);
  Game().Model().AddCleanupCount(1);  // the customer put it down
  water->ReturnItem(bottle);
  EXPECT_EQ(Game().Model().GetCleanupCount(), 0);
  EXPECT_EQ(water->GetAvailableItems(), 6);
  EXPECT_EQ(water->GetItems().back(), bottle);
  EXPECT_EQ(bottle->GetParent(), water.get());
  EXPECT_FALSE(bottle->IsVisible());
  EXPECT_EQ(bottle->GetFrame(), TRequestItem::kFrameFresh);
}

TEST_F(StationsTest, AUsedItemAFullStationCannotTakeStillEndsItsCleanUp) {
  auto water = MakeStation("Water1");
  auto stray = TRequestItem::Create("assets/images/accessories/bottle/normal.xml", kItemWater, 504);
  stray->ShowFrame(0, TRequestItem::kFrameUsed);
  Game().Model().AddCleanupCount(1);
  water->ReturnItem(stray);
  EXPECT_EQ(water->GetAvailableItems(), 6);
  EXPECT_EQ(water->GetItems().size(), 6u);
  EXPECT_EQ(stray->GetParent(), nullptr);
  EXPECT_EQ(Game().Model().GetCleanupCount(), 0);  // else the level could never end
}

TEST_F(StationsTest, AFreshItemBroughtBackIsNoCleanUp) {
  auto towels = MakeStation("Towel1");
  auto towel = towels->TakeItem();
  Game().Model().AddCleanupCount(2);
  towels->ReturnItem(towel);
  EXPECT_EQ(Game().Model().GetCleanupCount(), 2);
  EXPECT_TRUE(towels->IsPopupPending());  // a towel station always shows its pop-up
  EXPECT_EQ(towels->GetAvailableItems(), 8);
}

// A shelf of every kind in the table, built from a definition of its own numbers: its items
// stand in its row's places (the top upgrade's in its own), it holds no more than it has
// places, and taking and handing back items pop it up as its row says.
TEST_F(StationsTest, AShelfOfEveryKindBehavesByItsRow) {
  for (const TStationKindInfo& row : AllStationKinds()) {
    if (row.style != TStationStyle::kShelf) continue;
    SCOPED_TRACE(row.name);
    const int places = static_cast<int>(row.itemPlaces.size());
    ASSERT_GT(places, 0) << "a shelf shows its items in places";
    // Upgrade 1 asks for more items than the layout has; upgrade 2 is the top number's,
    // one short of full; upgrade 3 holds one item.
    Data("Machines.Shelf1 = { sAssetPath = 'st/water1', nID = " + std::to_string(row.firstNumber) +
         ", nNumberUnit = " + std::to_string(places + 3) + " }");
    Data("Machines.Shelf2 = { sAssetPath = 'st/water1', nID = " + std::to_string(row.lastNumber) +
         ", nNumberUnit = " + std::to_string(places - 1) + " }");
    Data("Machines.Shelf3 = { sAssetPath = 'st/water1', nID = " + std::to_string(row.firstNumber) +
         ", nNumberUnit = 1 }");

    auto full = MakeStation("Shelf1");
    EXPECT_EQ(full->GetKind(), row.objectTag);
    EXPECT_EQ(full->GetItemRequestType(), row.item);
    EXPECT_EQ(full->GetMaxItems(), places);
    std::vector<TGamePoint> expected;
    for (const TItemPlace& place : row.itemPlaces) expected.push_back(TGamePoint{place.x, place.y});
    EXPECT_EQ(Positions(*full), expected);

    auto top = MakeStation("Shelf2");
    const std::span<const TItemPlace> topPlaces = row.topItemPlaces.empty() ? row.itemPlaces : row.topItemPlaces;
    for (size_t i = 0; i < top->GetItems().size(); ++i)
      EXPECT_EQ(top->GetItems()[i]->GetPosition(), (TGamePoint{topPlaces[i].x, topPlaces[i].y})) << i;

    // Handing an item back to a shelf that still has some (where taking it left no pop-up
    // pending already).
    if (!row.popupAfterTake) {
      auto item = top->TakeItem();
      ASSERT_NE(item, nullptr);
      ASSERT_FALSE(top->IsPopupPending());
      top->ReturnItem(item);
      EXPECT_EQ(top->GetAvailableItems(), places - 1);
      EXPECT_EQ(top->IsPopupPending(), row.popupAfterEveryReturn);
    }

    // Taking one of several.
    auto taken = full->TakeItem();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetItemKind(), row.item);
    EXPECT_EQ(full->IsPopupPending(), row.popupAfterTake);
    EXPECT_EQ(full->GetState() == TStations::kStateRunning, row.popupAfterTake);
    if (!row.popupAfterTake) {
      for (size_t i = 0; i < full->GetItems().size(); ++i) {
        EXPECT_TRUE(full->GetItems()[i]->IsVisible()) << i;
        EXPECT_EQ(full->GetItems()[i]->GetPosition(), expected[i]) << i;
      }
    }

    // Taking the last one leaves it empty; handing one back then always pops it up.
    auto single = MakeStation("Shelf3");
    auto last = single->TakeItem();
    EXPECT_EQ(single->GetAvailableItems(), 0);
    single->ReturnItem(last);
    EXPECT_TRUE(single->IsPopupPending());
  }
}

TEST_F(StationsTest, JuiceIsMadeOneGlassAtATimeWhileTheIndicatorFills) {
  auto juice = MakeStation("Juice1", 0, false);  // three seconds a glass
  ASSERT_NE(juice->GetUnitIndicator(), nullptr);
  EXPECT_EQ(juice->GetItemPosition(), (TGamePoint{10, 57}));
  juice->StartProduction();
  EXPECT_TRUE(juice->IsProducing());
  EXPECT_TRUE(juice->GetUnitIndicator()->IsVisible());
  std::vector<int> units;
  for (int second = 0; second < 2; ++second) {
    for (int i = 0; i < 50; ++i) juice->Update(20);
    units.push_back(juice->GetUnitsShown());
    EXPECT_EQ(juice->GetUnitIndicator()->GetFrame(), juice->GetUnitsShown());
  }
  EXPECT_EQ(units, (std::vector<int>{1, 2}));
  juice->StartProduction();  // already busy: nothing changes
  EXPECT_EQ(juice->GetUnitsShown(), 2);
  for (int i = 0; i < 49; ++i) juice->Update(20);
  EXPECT_EQ(juice->GetAvailableItems(), 0);
  juice->Update(20);
  EXPECT_EQ(juice->GetAvailableItems(), 1);
  EXPECT_FALSE(juice->IsProducing());
  EXPECT_FALSE(juice->GetUnitIndicator()->IsVisible());
  ASSERT_EQ(juice->GetItems().size(), 1u);
  const auto& glass = juice->GetItems()[0];
  EXPECT_TRUE(glass->IsVisible());
  EXPECT_EQ(glass->GetPosition(), (TGamePoint{10, 57}));
  EXPECT_EQ(glass->GetEnergyValue(), 5);
  EXPECT_EQ(glass->GetWorkoutBonus(), 2);
}

// A glass made while a request waits for it glows as soon as it stands ready, as one standing
// ready when the request comes does; one made for nobody, or for a request already met by a
// glass taken, does not.
TEST_F(StationsTest, AGlassMadeForARequestGlowsOnceItIsReady) {
  struct Case {
    const char* what;
    int requests;  // asked before the glass was started
    int taken;     // glasses taken for them meanwhile
    bool glows;
  } const cases[] = {
      {"asked for", 1, 0, true},
      {"nobody asked", 0, 0, false},
      {"the request met by a glass taken", 1, 1, false},
      {"one of two requests met", 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto juice = MakeStation("Juice2", 0, false);
    for (int i = 0; i < c.requests; ++i) juice->AddBarRequest();
    for (int i = 0; i < c.taken; ++i) {
      juice->StartProduction();
      juice->Update(20);
      ASSERT_NE(juice->TakeItem(), nullptr);
    }
    juice->StartProduction();
    juice->Update(20);
    ASSERT_EQ(juice->GetItems().size(), 1u);
    EXPECT_EQ(juice->GetItems()[0]->GetGlow()->IsVisible(), c.glows);
  }
}

TEST_F(StationsTest, AJuiceStationWithoutAnActionTimeMakesItsGlassAtOnce) {
  auto juice = MakeStation("Juice2", 0, false);
  juice->StartProduction();
  juice->Update(20);
  ASSERT_EQ(juice->GetItems().size(), 1u);
  EXPECT_EQ(juice->GetItems()[0]->GetEnergyValue(), 5);
  EXPECT_EQ(juice->GetItems()[0]->GetWorkoutBonus(), 2);
}

TEST_F(StationsTest, JuiceIsKeptForTheCustomersWhoAskedForIt) {
  auto juice = MakeStation("Juice2", 0, false);
  juice->StartProduction();
  juice->Update(20);
  const auto glass = juice->GetItems()[0];
  EXPECT_FALSE(juice->HasItemReady());  // nobody asked
  juice->AddBarRequest();
  EXPECT_EQ(juice->GetPendingBarRequests(), 1);
  EXPECT_EQ(juice->GetReservedBarItems(), 1);
  EXPECT_TRUE(glass->GetGlow()->IsVisible());
  EXPECT_TRUE(juice->HasItemReady());
  juice->ReserveBarItem();  // never more than asked for
  EXPECT_EQ(juice->GetReservedBarItems(), 1);

  juice->RemoveBarRequest();
  EXPECT_EQ(juice->GetPendingBarRequests(), 0);
  EXPECT_EQ(juice->GetReservedBarItems(), 0);
  EXPECT_FALSE(glass->GetGlow()->IsVisible());
  juice->RemoveBarRequest();
  EXPECT_EQ(juice->GetPendingBarRequests(), 0);

  EXPECT_EQ(juice->TakeItem(), glass);  // still handed out without a reservation
  EXPECT_EQ(juice->GetAvailableItems(), 0);
  EXPECT_EQ(juice->GetReservedBarItems(), 0);
}

TEST_F(StationsTest, SnacksAreMadeOnlyWhenTheStationIsEmpty) {
  auto snack = MakeStation("Snack1", 0, false);
  EXPECT_EQ(snack->GetItemPosition(), (TGamePoint{30, 40}));
  snack->StartRunning();
  EXPECT_TRUE(snack->IsProducing());
  EXPECT_EQ(snack->GetState(), TStations::kStateRunning);
  for (int i = 0; i < 50; ++i) snack->Update(20);
  EXPECT_FALSE(snack->IsProducing());
  ASSERT_EQ(snack->GetItems().size(), 1u);
  const auto& powerUp = snack->GetItems()[0];
  EXPECT_EQ(powerUp->GetItemKind(), kItemPowerUp);
  EXPECT_EQ(powerUp->GetFrame(), TRequestItem::kFrameWaiting);
  EXPECT_EQ(powerUp->GetEnergyValue(), TRequestItem::kWaitingEnergyValue);
  snack->StartRunning();  // one is there: nothing starts
  EXPECT_FALSE(snack->IsProducing());
}

TEST_F(StationsTest, TheFirstBadgeNumbersATaskAndTheSecondWaits) {
  auto water = MakeStation("Water1");  // frames 125 x 110 at (680, 210)
  TBrellumStateAnim* first = water->GetTaskBadge(0);
  TBrellumStateAnim* second = water->GetTaskBadge(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Over the station, 30 px down from its top (at its foot they would lie on the station of
  // the next row): the second 15 px in from its right edge, but whole on the 800 px screen,
  // which this station runs past; the first 55 px left of the second, room for the second's
  // number between them.
  const int width = CheckmarkWidth(*second);
  ASSERT_GT(width, 0);
  EXPECT_EQ(second->GetPosition(), (TGamePoint{800 - 4 - width - 680, 30}));
  EXPECT_EQ(first->GetPosition(), (TGamePoint{second->GetPosition().x - 55, 30}));
  EXPECT_FALSE(first->IsVisible());
  water->SetPendingTasks(1);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());
  // The number stands left of its tick: right of it the second's would leave the screen.
  ASSERT_EQ(first->GetChildren().size(), 1u);
  EXPECT_LT(first->GetChildren().front()->GetSpec().transform.At(2, 0), 0);
  water->SetPendingTasks(-2);
  EXPECT_EQ(water->GetPendingTasks(), 0);
  EXPECT_FALSE(first->IsVisible());
  EXPECT_FALSE(second->IsVisible());

  auto juice = MakeStation("Juice1");  // above the juice counter alike
  EXPECT_EQ(juice->GetTaskBadge(0)->GetPosition().y, 30);
  EXPECT_EQ(juice->GetTaskBadge(1)->GetPosition().y, 30);
}

TEST_F(StationsTest, TheLevelLearnsOfEveryItemOfItsStations) {
  auto water = MakeStation("Water1");
  water->AddItemsToParent();
  ASSERT_EQ(Game().Model().GetRequestItems().size(), 6u);
  EXPECT_EQ(Game().Model().GetRequestItems()[0], water->GetItems()[0]);
  EXPECT_EQ(water->GetItems()[0]->GetGame(), &Game().Model());
}

}  // namespace
}  // namespace gym_object_test
