// The heroine in a loaded fixture level: task badges counting down as she works, the water
// station's give and take, the upgrade screen, and what her work scores.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/app/event.h"
#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/heroine/kesh_pathfinding.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class HeroineLevelTest : public GymTest {
 protected:
  void SetUp() override {
    // The fixture's station must be a water station (kinds 24 to 26).
    const std::string data = ReadWholeFile(SupportFolder() + "/level_data/gymdata.lua");
    ASSERT_NE(data.find("waterstation1 = { sAssetPath = \"images/stations/waterstation1\", nID = 24,"), std::string::npos);
    for (const char* machine : {"bench", "bike"}) {
      for (const char* state : {"normal", "running", "broken", "dirty"})
        AddAnimation(std::string("images/machines/") + machine + "1/" + state + ".xml", 2, 120, 70, 0, 70);
      AddAnimation(std::string("images/machines/") + machine + "2/normal.xml", 2, 120, 70, 0, 70);
    }
    for (const char* state : {"normal", "running", "popup"})
      AddAnimation(std::string("images/stations/waterstation1/") + state + ".xml", 3, 100, 80, 0, 80);
    AddAnimation("images/accessories/bottle/normal.xml", 3, 12, 20, 6, 20);
    for (const char* file : {"stand/s_idle1", "stand/s_idle2", "stand/s_idle3", "walk/west1", "walk/west2",
                             "walk/west3", "walk/south1", "walk/south2", "walk/south3", "walk/north1", "walk/north2",
                             "walk/north3", "walk/east1", "walk/east2", "walk/east3", "clean/clean",
                             "advice/s_talk1", "fixing/fixing"})
      AddAnimation(std::string("images/characters/kesh/") + file + ".xml", 2, 30, 60, 15, 60);
    for (const char* state : {"normal", "running", "disaster"})
      for (const char* layer : {"_l0", "_l1"})
        AddAnimation(std::string("images/showers/shower1/") + state + layer + ".xml", 2, 80, 160);
    AddAnimation("images/backgrounds/themes/common/checkmark.xml", 1, 16, 12);
    BeforeLevel();
    game_ = &StartLevel(1, 1);
    StartPlay();
    kesh_ = game_->Model().GetKesh();
    ASSERT_NE(kesh_, nullptr);
  }
  // A test may change the fixture's data here, before the level starts.
  virtual void BeforeLevel() {}
  // The first customer, dropped as a player would on a machine of her first goal: that
  // machine, or null where none took her.
  std::shared_ptr<TMachines> SeatFirstCustomer() {
    auto customer = game_->Model().GetCustomers().front();
    std::shared_ptr<TMachines> machine;
    for (const auto& m : game_->Model().GetMachines())
      if (m->GetWorkOutType() == customer->GetGoal(0)) machine = m;
    if (!machine) return nullptr;
    const TGamePoint at = machine->GetPosition();
    if (!machine->OnMouseUpCarrying({at.x + 10, at.y + 50}, customer) || machine->GetCustomer() != customer)
      return nullptr;
    return machine;
  }
  // A used bottle lying on the floor at (x, y), waiting to be picked up.
  std::shared_ptr<TRequestItem> FloorBottle(int x, int y) {
    auto item = TRequestItem::Create("assets/images/accessories/bottle/normal.xml", kItemWater, 503);
    item->SetGame(&game_->Model());
    item->SetFrame(TRequestItem::kFrameWaiting);
    item->SetVisible(true);
    item->TBrellumStateAnim::SetPosition(static_cast<float>(x), static_cast<float>(y));
    game_->Model().AddToRoot(item);
    return item;
  }
  std::shared_ptr<TStations> WaterStation() {
    for (const auto& station : game_->Model().GetStations())
      if (station->GetKind() == StationKindInfo(kStationWater)->objectTag) return station;
    return nullptr;
  }

  TGame* game_ = nullptr;
  std::shared_ptr<TBrellumKesh> kesh_;
};

TEST_F(HeroineLevelTest, BadgesShowEachTasksPlaceAndMoveUpAsSheWorks) {
  std::vector<std::shared_ptr<TRequestItem>> items;
  for (int i = 0; i < 4; ++i) items.push_back(FloorBottle(560 - 30 * i, 320));
  for (auto& item : items) kesh_->AddTask(item.get());
  EXPECT_EQ(items[0]->GetTaskNumber(), 1);
  EXPECT_EQ(items[1]->GetTaskNumber(), 2);
  EXPECT_EQ(items[2]->GetTaskNumber(), 3);
  EXPECT_EQ(items[3]->GetTaskNumber(), 4);
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetHands().First() == items[0]; }));
  EXPECT_EQ(items[1]->GetTaskNumber(), 1);
  EXPECT_EQ(items[2]->GetTaskNumber(), 2);
  EXPECT_EQ(items[3]->GetTaskNumber(), 3);
  EXPECT_EQ(items[0]->GetPendingTasks(), 0);
}

// Each badge shows its task's place in her list: a station she was sent to twice moves up
// one place per finished task, both of its numbers alike, on its one tick.
TEST_F(HeroineLevelTest, BadgesOfATargetQueuedTwiceMoveUpOncePerFinishedTask) {
  auto station = WaterStation();
  ASSERT_NE(station, nullptr);
  auto first = FloorBottle(560, 320);
  auto bottle = FloorBottle(500, 320);
  kesh_->AddTask(first.get());
  kesh_->AddTask(station.get());
  kesh_->AddTask(bottle.get());
  kesh_->AddTask(station.get());
  ASSERT_EQ(kesh_->GetTaskCount(), 4);
  EXPECT_EQ(station->GetTaskNumber(0), 2);
  EXPECT_EQ(station->GetTaskNumber(1), 4);
  EXPECT_EQ(bottle->GetTaskNumber(), 3);

  ASSERT_TRUE(StepUntil([&] { return kesh_->GetHands().First() == first; }));
  EXPECT_EQ(station->GetTaskNumber(0), 1);
  EXPECT_EQ(station->GetTaskNumber(1), 3);
  EXPECT_TRUE(station->GetTaskBadge(0)->IsVisible());
  EXPECT_FALSE(station->GetTaskBadge(1)->IsVisible());
  EXPECT_EQ(bottle->GetTaskNumber(), 2);
}

// A machine sent to twice with other jobs between its visits shows the place of its later
// visit; once the first is done, it moves up one place with the rest of her list and keeps a
// number of its own, never the number of her last job (two ticks both showing that number).
// Its customer takes the two bottles she fetches first, one a visit, so both visits stand.
TEST_F(HeroineLevelTest, AMachineSentToTwiceKeepsItsLaterPlaceWhenItsFirstVisitIsDone) {
  auto station = WaterStation();
  ASSERT_NE(station, nullptr);
  auto customer = game_->Model().GetCustomers().front();
  const std::shared_ptr<TMachines> machine = SeatFirstCustomer();
  ASSERT_NE(machine, nullptr);
  ASSERT_NE(customer->GetEnergy(), 10) << "he takes the bottles she brings";

  auto between = FloorBottle(560, 320);
  auto last = FloorBottle(500, 320);
  kesh_->AddTask(station.get());
  kesh_->AddTask(station.get());
  kesh_->AddTask(machine.get());
  kesh_->AddTask(between.get());
  kesh_->AddTask(machine.get());
  kesh_->AddTask(last.get());
  ASSERT_EQ(kesh_->GetTaskCount(), 6);
  EXPECT_EQ(machine->GetTaskNumber(), 5);
  EXPECT_EQ(between->GetTaskNumber(), 4);
  EXPECT_EQ(last->GetTaskNumber(), 6);

  ASSERT_TRUE(StepUntil([&] { return machine->GetPendingTasks() == 1; }));
  EXPECT_TRUE(machine->GetTaskBadge()->IsVisible());
  EXPECT_EQ(between->GetTaskNumber(), 1);
  EXPECT_EQ(machine->GetTaskNumber(), 2);
  EXPECT_EQ(last->GetTaskNumber(), 3);
}

// What a badge's number reads on the screen; empty while it shows none.
std::string ShownNumber(TBrellumStateAnim& badge) {
  for (const auto& child : badge.GetChildren())
    if (const auto* number = dynamic_cast<const TMovingParticle*>(child.get()); number && number->GetText())
      return number->GetText()->GetString().c_str();
  return "";
}

// A customer sent for two things (water, then juice: two visits to him) shows both places on
// his machine's tick, so that the player sees both were taken; a job between them keeps its
// own number, and as she works each place moves up, the one of the visit done leaving.
TEST_F(HeroineLevelTest, AMachineSentToTwiceShowsBothPlacesOnItsTick) {
  auto station = WaterStation();
  ASSERT_NE(station, nullptr);
  const std::shared_ptr<TMachines> machine = SeatFirstCustomer();
  ASSERT_NE(machine, nullptr);
  auto between = FloorBottle(560, 320);
  kesh_->AddTask(station.get());
  kesh_->AddTask(station.get());
  kesh_->AddTask(machine.get());
  EXPECT_EQ(ShownNumber(*machine->GetTaskBadge()), "3");
  kesh_->AddTask(between.get());
  kesh_->AddTask(machine.get());
  ASSERT_EQ(kesh_->GetTaskCount(), 5);
  EXPECT_EQ(ShownNumber(*machine->GetTaskBadge()), "3,5");
  EXPECT_EQ(ShownNumber(*between->GetTaskBadge()), "4");

  ASSERT_TRUE(StepUntil([&] { return kesh_->GetHands().Count() == 1; }));
  EXPECT_EQ(ShownNumber(*machine->GetTaskBadge()), "2,4");
  ASSERT_TRUE(StepUntil([&] { return machine->GetPendingTasks() == 1; }));
  EXPECT_EQ(ShownNumber(*machine->GetTaskBadge()), "2");
  EXPECT_EQ(ShownNumber(*between->GetTaskBadge()), "1");
  ASSERT_TRUE(StepUntil([&] { return machine->GetPendingTasks() == 0; }));
  EXPECT_FALSE(machine->GetTaskBadge()->IsVisible());
  kesh_->AddTask(machine.get());
  EXPECT_EQ(ShownNumber(*machine->GetTaskBadge()), "1") << "a new visit alone, nothing of the ones done";
}

TEST_F(HeroineLevelTest, ResetTasksHidesEveryBadge) {
  std::vector<std::shared_ptr<TRequestItem>> items;
  for (int i = 0; i < 4; ++i) items.push_back(FloorBottle(100 + 100 * i, 500));
  for (auto& item : items) kesh_->AddTask(item.get());
  kesh_->ResetTasks();
  for (auto& item : items) {
    EXPECT_EQ(item->GetPendingTasks(), 0);
    EXPECT_FALSE(item->GetTaskBadge()->IsVisible());
  }
  EXPECT_EQ(kesh_->GetTargetPoint(), (TPathPoint{600, 300}));
}

TEST_F(HeroineLevelTest, WaterStationGivesABottleAndTakesTwoFreshOnesBack) {
  auto station = WaterStation();
  ASSERT_NE(station, nullptr);
  const int full = station->GetAvailableItems();
  ASSERT_GT(full, 1);
  for (int visit = 1; visit <= 2; ++visit) {
    kesh_->AddTask(station.get());
    ASSERT_TRUE(StepUntil([&] { return kesh_->GetHands().Count() == visit; })) << "visit " << visit;
    StepUntil([&] { return station->HasItemReady(); }, 3000);
  }
  EXPECT_EQ(station->GetAvailableItems(), full - 2);
  EXPECT_EQ(kesh_->GetHands().First()->GetItemKind(), kItemWater);
  kesh_->AddTask(station.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetHands().Count() == 0; }));
  StepFor(200);
  EXPECT_EQ(station->GetAvailableItems(), full) << "both went back and she took none";
  EXPECT_EQ(kesh_->GetHands().Count(), 0);
}

TEST_F(HeroineLevelTest, AnEmptyWaterStationSaysSoAndClearsHerQueue) {
  auto station = WaterStation();
  ASSERT_NE(station, nullptr);
  // Take the station empty, dropping each bottle she takes.
  while (station->GetAvailableItems() > 0) {
    const int before = station->GetAvailableItems();
    kesh_->AddTask(station.get());
    ASSERT_TRUE(StepUntil([&] { return station->GetAvailableItems() < before; }));
    StepUntil([&] { return kesh_->GetTaskCount() == 0; });
    kesh_->EmptyHand(TKeshHands::kFirst);
    kesh_->EmptyHand(TKeshHands::kSecond);
    StepUntil([&] { return station->HasItemReady() || station->GetAvailableItems() == 0; }, 3000);
  }
  const size_t texts = game_->Model().GetFloatingTexts().size();
  auto later = FloorBottle(100, 500);
  kesh_->AddTask(station.get());
  kesh_->AddTask(later.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0; }));
  EXPECT_GT(game_->Model().GetFloatingTexts().size(), texts) << "the station's empty text";
  EXPECT_EQ(kesh_->GetHands().Count(), 0) << "the queued bottle was dropped with her queue";
  EXPECT_EQ(later->GetPendingTasks(), 0);
}

TEST_F(HeroineLevelTest, TheUpgradeScreenIgnoresClicksAndHoldsHer) {
  auto bottle = FloorBottle(300, 500);
  game_->Model().SetState(kLevelUpgradeScreen);
  kesh_->AddTask(bottle.get());
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
  kesh_->GoTo(100, 100);
  for (int i = 0; i < 50; ++i) kesh_->Update(20);
  EXPECT_EQ(kesh_->GetPosition(), (TGamePoint{600, 300}));
}

// The HUD panel hides the floor's bottom strip, and no part of her picture ever stands behind
// it or past the floor's edges: her grid has no walkable cell where her picture would reach
// under the panel or off the floor, and she fetches a bottle dropped under the panel, one
// just right of its edge (where her feet are clear of it but half her picture is not), or one
// by the floor's right or bottom edge, from a spot where she shows whole above the panel.
TEST_F(HeroineLevelTest, SheNeverWalksBehindTheHudPanelOrOffTheFloor) {
  const TRect panel = TScoreBoard::CoveredFloor();
  const TRect floor(0, 0, 800, 600);
  EXPECT_EQ(kesh_->GetKeptOutArea(), panel);
  ASSERT_LT(panel.top, 600);
  ASSERT_GT(panel.right, 400);
  const auto overlaps = [](const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  const auto inside = [](const TRect& inner, const TRect& outer) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
  };
  // Her picture's box around her point (the fixture's art hangs from her feet).
  const TRect bounds = kesh_->GetBounds(-1);
  const TGamePoint home = kesh_->GetPosition();
  const TRect body(bounds.left - home.x, bounds.top - home.y, bounds.right - home.x, bounds.bottom - home.y);
  ASSERT_GT(body.Width(), 0);
  ASSERT_LT(body.left, 0) << "her picture reaches left of her point";

  TKeshPathfinding& grid = kesh_->GetPathfinding();
  for (int c = 0; c < grid.GetColumnCount(); ++c)
    for (int r = 0; r < grid.GetRowCount(c); ++r) {
      const TGridCell& cell = grid.GetCell({c, r});
      const TRect there(cell.x + body.left, cell.y + body.top, cell.x + body.right, cell.y + body.bottom);
      if (cell.walkable) {
        EXPECT_FALSE(overlaps(there, panel)) << "cell at " << cell.x << ", " << cell.y;
        EXPECT_TRUE(inside(there, floor)) << "cell at " << cell.x << ", " << cell.y;
      }
    }

  for (const TGamePoint spot : {TGamePoint{410, 570}, TGamePoint{panel.right + 6, panel.top + 21},
                                TGamePoint{795, 300}, TGamePoint{panel.right + 30, 596}}) {
    auto bottle = FloorBottle(spot.x, spot.y);
    kesh_->AddTask(bottle.get());
    TRect behind;  // the first box of hers seen over the panel or past the floor's edge
    ASSERT_TRUE(StepUntil([&] {
      const TRect now = kesh_->GetBounds(-1);
      if ((overlaps(now, panel) || !inside(now, floor)) && behind.Width() == 0) behind = now;
      return kesh_->GetHands().First() == bottle;
    })) << "the bottle at " << spot.x << ", " << spot.y;
    EXPECT_EQ(behind.Width(), 0) << "fetching the bottle at " << spot.x << ", " << spot.y << " she stood at ("
                                 << behind.left << "," << behind.top << ")-(" << behind.right << ","
                                 << behind.bottom << ")";
    kesh_->EmptyHand(TKeshHands::kFirst);
  }
}

TEST_F(HeroineLevelTest, CleaningScoresAndShowsItsText) {
  std::shared_ptr<TMachines> machine;
  for (const auto& m : game_->Model().GetMachines())
    if (!m->GetCustomer()) machine = m;
  ASSERT_NE(machine, nullptr);
  machine->SetDirty(true);
  ASSERT_EQ(machine->GetState(), TMachines::kStateDirty);
  const int score = game_->GetScore();
  const size_t texts = game_->Model().GetFloatingTexts().size();
  kesh_->AddTask(machine.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->IsBusy(); }));
  EXPECT_EQ(game_->GetScore(), score + 18) << "Scoring_Clean_Manchine";
  EXPECT_GT(game_->Model().GetFloatingTexts().size(), texts);
  ASSERT_TRUE(StepUntil([&] { return !kesh_->IsBusy(); }, 2000));
  EXPECT_NE(machine->GetState(), TMachines::kStateDirty);
}

// Sent again to the machine she stands at, holding one thing in her second hand only (the
// first handed over at her last visit), she cleans it and is done: the thing moving to her
// first hand as the cleaning starts must not leave her looking about, busy for good (her list
// would stand still and the day never end for the dirt left).
TEST_F(HeroineLevelTest, CleaningWhereSheStandsWithHerSecondHandFullEnds) {
  std::shared_ptr<TMachines> machine;
  for (const auto& m : game_->Model().GetMachines())
    if (!m->GetCustomer()) machine = m;
  ASSERT_NE(machine, nullptr);
  // She cleans it once: she stands where she cleans it.
  machine->SetDirty(true);
  kesh_->AddTask(machine.get());
  ASSERT_TRUE(StepUntil([&] { return machine->GetState() != TMachines::kStateDirty && !kesh_->IsBusy(); }));
  const auto item = [&] {
    auto bottle = TRequestItem::Create(ItemKindInfo(kItemWater)->art, kItemWater, 503);
    bottle->SetGame(&game_->Model());
    bottle->SetFrame(TRequestItem::kFrameFresh);
    return bottle;
  };
  kesh_->PutInHand(TKeshHands::kFirst, item());
  kesh_->PutInHand(TKeshHands::kSecond, item());
  kesh_->EmptyHand(TKeshHands::kFirst);
  machine->SetDirty(true);
  ASSERT_EQ(kesh_->GetHands().First(), nullptr);
  kesh_->AddTask(machine.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->IsBusy(); }, 2000));
  EXPECT_TRUE(StepUntil([&] { return !kesh_->IsBusy(); }, 3000)) << "still busy, her list standing still";
  EXPECT_NE(machine->GetState(), TMachines::kStateDirty);
  EXPECT_EQ(kesh_->GetHands().Count(), 1);
  kesh_->EmptyHand(TKeshHands::kFirst);
}

// While she cleans a machine it still looks dirty (greyed, its spots shown) and refuses a
// customer with words that say it is being cleaned; once clean, it takes her, and the
// refusal said while it was dirty is gone.
TEST_F(HeroineLevelTest, AMachineSheCleansSaysSoToADropAndLooksDirtyUntilClean) {
  auto customer = game_->Model().GetCustomers().front();
  std::shared_ptr<TMachines> machine;
  for (const auto& m : game_->Model().GetMachines())
    if (!m->GetCustomer() && m->WouldSeat(customer)) machine = m;
  ASSERT_NE(machine, nullptr);
  machine->SetDirty(true);
  const auto why = [&] {
    const TDropAnswer answer = machine->AnswerDrop(customer);
    return std::string(answer.why ? answer.why : "");
  };
  const auto looksDirty = [&] {
    bool spots = true;
    for (int i = 0; i < 3; ++i) spots = spots && machine->GetDirtSpot(i) && machine->GetDirtSpot(i)->IsVisible();
    return spots && machine->GetSpec().color.r < 1.0f;
  };
  EXPECT_EQ(why(), "dirtyMachine");
  kesh_->AddTask(machine.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->IsBusy(); }));
  EXPECT_EQ(why(), "beingCleaned");
  machine->RefuseDrop(customer, nullptr, machine->GetPosition());
  ASSERT_NE(machine->GetMessageText(), nullptr);
  EXPECT_TRUE(machine->GetMessageText()->IsVisible());
  for (int ms = 0; kesh_->IsBusy() && ms < 2000; ms += TGame::kUpdatePeriodMs) {
    EXPECT_TRUE(looksDirty()) << ms << " ms into the cleaning";
    Step();
  }
  ASSERT_FALSE(kesh_->IsBusy());
  EXPECT_FALSE(looksDirty());
  EXPECT_TRUE(machine->WouldSeat(customer));
  EXPECT_FALSE(machine->GetMessageText()->IsVisible()) << "the refusal no longer holds";
}

TEST_F(HeroineLevelTest, SheTrainsAWorkingCustomerUntilAClickBreaksItOff) {
  auto customer = game_->Model().GetCustomers().front();
  const std::shared_ptr<TMachines> bike = SeatFirstCustomer();
  ASSERT_NE(bike, nullptr);
  ASSERT_GE(customer->GetState(), 10);
  const int score = game_->GetScore();
  auto later = FloorBottle(100, 500);
  kesh_->AddTask(bike.get());
  kesh_->AddTask(later.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->IsBusy(); }));
  EXPECT_EQ(kesh_->GetState(), TBrellumKesh::kTraining);
  EXPECT_EQ(kesh_->GetServicedMachine(), bike);
  EXPECT_EQ(kesh_->GetTaskCount(), 0) << "nothing was handed over: her queue is cleared";
  EXPECT_EQ(game_->GetScore(), score + 24) << "Scoring_Personal_Training";
  bool counted = false;
  for (const std::string& change : states_->changes) counted |= change.find("PersonnalTraining") != std::string::npos;
  EXPECT_TRUE(counted);
  StepFor(200);
  EXPECT_TRUE(kesh_->IsBusy()) << "training lasts while the machine runs";
  ASSERT_FALSE(customer->IsSweating());
  kesh_->AddTask(bike.get());
  EXPECT_TRUE(kesh_->IsBusy()) << "a click on her own machine without a towel for a sweating customer is refused";
  EXPECT_EQ(kesh_->GetTaskCount(), 0);

  kesh_->AddTask(later.get());
  EXPECT_FALSE(kesh_->IsBusy());
  EXPECT_EQ(kesh_->GetServicedMachine(), nullptr);
  EXPECT_EQ(kesh_->GetTaskCount(), 1);
}

TEST_F(HeroineLevelTest, ADirtyMachineWithACustomerIsNotCleaned) {
  auto customer = game_->Model().GetCustomers().front();
  const std::shared_ptr<TMachines> bike = SeatFirstCustomer();
  ASSERT_NE(bike, nullptr);
  bike->SetDirty(true);
  ASSERT_EQ(bike->GetState(), TMachines::kStateDirty);
  kesh_->AddTask(bike.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0; }));
  StepFor(100);
  EXPECT_EQ(bike->GetState(), TMachines::kStateDirty) << "a machine in use is not cleaned";
  EXPECT_NE(kesh_->GetState(), TBrellumKesh::kCleaning);
}

TEST_F(HeroineLevelTest, SheHandsAFreshBottleToAWorkingCustomerAndKeepsHerQueue) {
  auto station = WaterStation();
  ASSERT_NE(station, nullptr);
  kesh_->AddTask(station.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetHands().Count() == 1; }));
  auto bottle = kesh_->GetHands().First();
  ASSERT_EQ(bottle->GetFrame(), TRequestItem::kFrameFresh);

  auto customer = game_->Model().GetCustomers().front();
  const std::shared_ptr<TMachines> machine = SeatFirstCustomer();
  ASSERT_NE(machine, nullptr);
  ASSERT_NE(customer->GetEnergy(), 10);

  auto later = FloorBottle(100, 500);
  kesh_->AddTask(machine.get());
  kesh_->AddTask(later.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetHands().First() != bottle; }));
  EXPECT_EQ(customer->GetWatersReceived(), 1);
  EXPECT_NE(bottle->GetParent(), kesh_.get());
  EXPECT_FALSE(kesh_->IsBusy()) << "a served customer is not trained as well";
  ASSERT_TRUE(kesh_->GetCurrentTask().has_value()) << "something was handed over: the queue goes on";
  EXPECT_EQ(kesh_->GetCurrentTask()->Live<TRequestItem>().get(), later.get());
}

// A bottle clicked again while an earlier task still heads for it: by the time she reaches the
// second click it lies in the station (when there was room) or is gone (when there was none).
// Either way that task has nothing left to pick up.
TEST_F(HeroineLevelTest, ABottleClickedTwiceIsNotPickedUpAgainOnceItWentBack) {
  auto station = WaterStation();
  ASSERT_NE(station, nullptr);
  const int full = station->GetMaxItems();
  ASSERT_EQ(station->GetAvailableItems(), full);
  struct Case {
    int takenOut;      // room made in the station before the bottles go back
    bool keptByStation;
  } const cases[] = {{0, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.takenOut);
    for (int i = 0; i < c.takenOut; ++i) ASSERT_NE(station->TakeItem(), nullptr);
    auto first = FloorBottle(560, 320);
    auto second = FloorBottle(500, 320);
    const std::weak_ptr<TRequestItem> watched = second;
    kesh_->AddTask(first.get());
    kesh_->AddTask(second.get());
    kesh_->AddTask(station.get());
    kesh_->AddTask(second.get());
    ASSERT_EQ(kesh_->GetTaskCount(), 4);
    first.reset();
    second.reset();
    ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0 && !kesh_->IsBusy(); }));
    StepFor(200);
    EXPECT_EQ(kesh_->GetHands().Count(), 0) << "nothing was taken from the station behind its back";
    EXPECT_EQ(station->GetAvailableItems(), full);
    EXPECT_EQ(!watched.expired(), c.keptByStation);
    if (auto kept = watched.lock()) {
      EXPECT_EQ(kept->GetParent(), station.get());
      EXPECT_EQ(kept->GetPendingTasks(), 0);
    }
  }
}

TEST_F(HeroineLevelTest, SheFixesAShowerInDisasterInOneSecond) {
  ASSERT_FALSE(game_->Model().GetShowers().empty());
  auto shower = game_->Model().GetShowers().front();
  shower->PlayState(TShower::kStateDisaster);
  ASSERT_TRUE(shower->IsInDisaster());
  kesh_->AddTask(shower.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->IsBusy(); }));
  EXPECT_EQ(kesh_->GetState(), TBrellumKesh::kRepairing);
  EXPECT_EQ(kesh_->GetServicedMachine(), nullptr) << "no machine is serviced";
  EXPECT_FALSE(shower->IsInDisaster()) << "the disaster is averted on arrival";
  EXPECT_EQ(kesh_->GetPosition().y, shower->GetBounds(-1).top + 140) << "she stands below the shower";
  int ms = 0;
  while (kesh_->IsBusy() && ms < 3000) {
    Step();
    ms += TGame::kUpdatePeriodMs;
  }
  EXPECT_NEAR(ms, 1000, 40);
}

// What she says when a visit comes to nothing, and what the player sees of the list it lets
// go. The jogger asks for a towel as soon as it has worked out a little and sweats from then
// on; the game's own string table gives the words.
class FruitlessVisitTest : public HeroineLevelTest {
 protected:
  void BeforeLevel() override {
    std::string data = ReadWholeFile(SupportFolder() + "/level_data/gymdata.lua");
    const std::string calm = "nBrellumGoal3 = -1, nSweaty = 0, nPayment = 50, fGoalFillRate = 0.5";
    const size_t jogger = data.find(calm);
    ASSERT_NE(jogger, std::string::npos);
    data.replace(jogger, calm.size(), "nBrellumGoal3 = -1, nSweaty = 1, nPayment = 50, fGoalFillRate = 0.5");
    const std::string goals = "nBrellumGoal1 = 1, nBrellumGoal2 = -1";
    const size_t joggerGoals = data.find(goals);
    ASSERT_NE(joggerGoals, std::string::npos);
    data.replace(joggerGoals, goals.size(), std::string("nBrellumGoal1 = 1, nBrellumGoal2 = ") + secondGoal_);
    AddFile("scripts/gymdata.lua", data);
    std::string level = ReadWholeFile(SupportFolder() + "/level_data/level1.1.lua");
    const std::string plain = "sName = \"Jogger\", nDelaySecond = 0, sTowelEvent = \"\", sBrokenEvent = \"\", "
                              "sSweatEvent = \"\"";
    const size_t entry = level.find(plain);
    ASSERT_NE(entry, std::string::npos);
    level.replace(entry, plain.size(), std::string("sName = \"Jogger\", nDelaySecond = 0, sTowelEvent = \"") +
                                           towelAt_ + "\", sBrokenEvent = \"\", sSweatEvent = \"" + sweatAt_ + "\"");
    AddFile("scripts/definitions/levels/level1.1.lua", level);
    AddAnimation("images/accessories/towel/normal.xml", 3, 12, 20, 6, 20);
    AddAnimation("images/accessories/powerup/normal.xml", 3, 12, 20, 6, 20);
    const std::string strings = ReadWholeFile(SupportFolder() + "/../../../../assets/strings.xml");
    TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  }
  std::shared_ptr<TBrellumCustomer> Jogger() const {
    for (const auto& customer : game_->Model().GetCustomers())
      if (customer->GetTypeName() == str("Jogger")) return customer;
    return nullptr;
  }
  // The jogger on the bike, working out.
  std::shared_ptr<TMachines> SeatJogger() {
    auto jogger = Jogger();
    if (!jogger) {
      ADD_FAILURE() << "no jogger";
      return nullptr;
    }
    for (const auto& m : game_->Model().GetMachines())
      if (m->GetWorkOutType() == jogger->GetGoal(0)) {
        const TGamePoint at = m->GetPosition();
        EXPECT_TRUE(m->OnMouseUpCarrying({at.x + 10, at.y + 50}, jogger));
        EXPECT_EQ(m->GetCustomer(), jogger);
        return m;
      }
    ADD_FAILURE() << "no machine for the jogger";
    return nullptr;
  }
  std::shared_ptr<TRequestItem> Held(int kind, int frame) {
    auto item = TRequestItem::Create(ItemKindInfo(kind)->art, kind, 503);
    item->SetGame(&game_->Model());
    item->SetFrame(frame);
    item->SetVisible(true);
    return item;
  }
  // The floating texts now shown that read `word`.
  int Said(const std::string& word) const {
    int count = 0;
    for (const auto& text : game_->Model().GetFloatingTexts())
      if (text->GetText() && std::string(text->GetText()->GetString().c_str()).find(word) != std::string::npos) ++count;
    return count;
  }
  // The faded copies of dropped ticks now shown (floating texts with no text of their own).
  std::vector<std::shared_ptr<TMovingParticle>> FadingTicks() const {
    std::vector<std::shared_ptr<TMovingParticle>> ticks;
    for (const auto& text : game_->Model().GetFloatingTexts())
      if (!text->GetText()) ticks.push_back(text);
    return ticks;
  }

  // Kesh, holding a used towel (and a clean one), visits the customer on `machine`.
  struct UsedTowelCase {
    const char* what;
    bool cleanToo;  // a clean towel in her other hand
    const char* word;
  };
  void BringUsedTowel(const std::shared_ptr<TMachines>& machine, const UsedTowelCase& c) {
    auto used = Held(kItemTowel, TRequestItem::kFrameUsed);
    kesh_->PutInHand(TKeshHands::kFirst, used);
    auto clean = Held(kItemTowel, TRequestItem::kFrameFresh);
    if (c.cleanToo) kesh_->PutInHand(TKeshHands::kSecond, clean);
    // Beside the machine: the visit comes before the workout ends.
    const TRect seat = machine->GetBounds(-1);
    kesh_->Place(seat.left + machine->GetWidth(), seat.bottom);
    kesh_->AddTask(machine.get());
    ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0 && !kesh_->IsBusy(); }));
    EXPECT_EQ(kesh_->GetHands().First(), used) << "the used towel stays with her";
    EXPECT_EQ(kesh_->GetHands().Second(), nullptr) << "the clean towel is handed over";
    EXPECT_EQ(Said(c.word), 1) << c.word;
    EXPECT_EQ(Said("Wants a towel!"), 0);
    kesh_->EmptyHand(TKeshHands::kFirst);
  }

  const char* towelAt_ = "1,";
  const char* sweatAt_ = "";
  // The jogger's workout after the bike, if any.
  const char* secondGoal_ = "-1";
};

// The rule stays: a visit that hands nothing over lets the rest of her list go. But she says at
// once, over her, why, and the ticks of the dropped tasks fade out where they stood instead of
// vanishing from one frame to the next.
TEST_F(FruitlessVisitTest, AVisitThatHandsNothingSaysWhyAndTheDroppedTicksFadeOut) {
  struct Case {
    const char* what;
    bool broken;  // a free broken machine, she without the toolbox (else: the jogger asks for a towel)
    const char* word;
  } const cases[] = {
      {"the customer asks for a towel she has not got", false, "Wants a towel!"},
      {"a broken machine and no toolbox", true, "Needs the toolbox!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<TMachines> machine;
    if (c.broken) {
      for (const auto& m : game_->Model().GetMachines())
        if (!m->GetCustomer() && m->GetWorkOutType() != kWorkoutMat) machine = m;
      ASSERT_NE(machine, nullptr);
      machine->SetBroken(true);
    } else {
      machine = SeatJogger();
      ASSERT_TRUE(StepUntil([&] { return machine->GetCustomer()->GetRequest() == kItemTowel; }));
    }
    auto first = FloorBottle(100, 500);
    auto second = FloorBottle(160, 500);
    kesh_->AddTask(machine.get());
    kesh_->AddTask(first.get());
    kesh_->AddTask(second.get());
    ASSERT_TRUE(first->GetTaskBadge()->IsVisible());
    ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0; }));

    EXPECT_EQ(Said(c.word), 1) << "said once, over her";
    EXPECT_EQ(kesh_->GetHands().Count(), 0) << "the rest of her list was dropped";
    for (const auto& item : {first, second}) {
      EXPECT_EQ(item->GetPendingTasks(), 0);
      EXPECT_FALSE(item->GetTaskBadge()->IsVisible());
    }
    auto ticks = FadingTicks();
    ASSERT_EQ(ticks.size(), 2u) << "the two dropped ticks fade out";
    const TBrellumStateAnim* badge = first->GetTaskBadge();
    const float x = ticks[0]->GetSpec().transform.At(2, 0) + ticks[0]->GetChildren().front()->GetSpec().transform.At(2, 0);
    const float y = ticks[0]->GetSpec().transform.At(2, 1) + ticks[0]->GetChildren().front()->GetSpec().transform.At(2, 1);
    EXPECT_FLOAT_EQ(x, first->GetSpec().transform.At(2, 0) + badge->GetSpec().transform.At(2, 0)) << "where it stood";
    EXPECT_FLOAT_EQ(y, first->GetSpec().transform.At(2, 1) + badge->GetSpec().transform.At(2, 1));
    const float before = ticks[0]->GetSpec().alpha;
    StepFor(400);
    EXPECT_LT(ticks[0]->GetSpec().alpha, before);
    EXPECT_GT(ticks[0]->GetSpec().alpha, 0.0f);
    StepFor(1000);
    EXPECT_TRUE(FadingTicks().empty()) << "gone within a second";

    // Back to a calm gym for the next case.
    first->SetVisible(false);
    second->SetVisible(false);
    if (c.broken) machine->PlayLoop(0);
  }
}

// The list a fruitless visit lets go is never lost in silence: under her word, as its second
// line, she says the other jobs were dropped, exactly when some were still queued (not when
// the list was empty).
TEST_F(FruitlessVisitTest, SheSaysOtherJobsWereDroppedOnlyWhenSomeWere) {
  struct Case {
    const char* what;
    int queuedAfter;  // bottles on the floor queued after the visit
  } const cases[] = {
      {"two jobs queued after the visit", 2},
      {"nothing queued after the visit", 0},
  };
  auto machine = SeatJogger();
  ASSERT_TRUE(StepUntil([&] { return machine->GetCustomer()->GetRequest() == kItemTowel; }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::shared_ptr<TRequestItem>> bottles;
    for (int i = 0; i < c.queuedAfter; ++i) bottles.push_back(FloorBottle(100 + 60 * i, 500));
    kesh_->AddTask(machine.get());
    for (const auto& bottle : bottles) kesh_->AddTask(bottle.get());
    ASSERT_TRUE(StepUntil([&] { return Said("Wants a towel!") == 1; }));
    EXPECT_EQ(Said("Other jobs dropped"), c.queuedAfter > 0 ? 1 : 0);
    if (c.queuedAfter > 0) {
      // The second line of her word, under it: the two read together wherever the word has to
      // stand in a crowded gym.
      int together = 0;
      for (const auto& text : game_->Model().GetFloatingTexts()) {
        if (!text->GetText()) continue;
        const std::string words = text->GetText()->GetString().c_str();
        const size_t why = words.find("Wants a towel!"), dropped = words.find("Other jobs dropped");
        if (why != std::string::npos && dropped != std::string::npos) {
          ++together;
          EXPECT_LT(why, dropped) << "under her word: " << words;
          EXPECT_NE(words.find("<br>", why), std::string::npos) << "on a line of its own: " << words;
        }
      }
      EXPECT_EQ(together, 1) << "one text of the two lines";
    }
    StepFor(TLevelModel::kLongestFloatingTextMs + 100);  // her words of this case are gone
    for (const auto& bottle : bottles) bottle->SetVisible(false);
  }
}

// Holding a towel and a power-up, she comes to a sweating customer: the towel goes first (it
// dries the sweat, before any power-up is thought of) and she says so; the power-up stays in her
// hand for the next one.
class SweatingJoggerTest : public FruitlessVisitTest {
 protected:
  SweatingJoggerTest() {
    towelAt_ = "";
    sweatAt_ = "1,";
  }
};

TEST_F(SweatingJoggerTest, ATowelGoesToASweatingCustomerFirstAndSheSaysSo) {
  auto machine = SeatJogger();
  auto jogger = machine->GetCustomer();
  ASSERT_TRUE(StepUntil([&] { return jogger->IsSweating(); }));
  auto towel = Held(kItemTowel, TRequestItem::kFrameFresh);
  auto powerUp = Held(kItemPowerUp, TRequestItem::kFrameWaiting);
  kesh_->PutInHand(TKeshHands::kFirst, towel);
  kesh_->PutInHand(TKeshHands::kSecond, powerUp);
  kesh_->AddTask(machine.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetHands().Count() == 1; }));
  EXPECT_EQ(kesh_->GetHands().First(), powerUp);
  EXPECT_FALSE(jogger->IsSweating());
  EXPECT_EQ(Said("Towel for the sweat"), 1);
}

// A used towel picked up from the floor goes back to its station, never to a customer. Brought
// to one who asks for a towel, it stays in her hand and she says why ("Wants a towel!" read as
// if what she held were no towel); with a clean one in her other hand, the clean one goes (the
// used one in her first hand stood in its way), also to one who sweats.
TEST_F(FruitlessVisitTest, AUsedTowelBroughtToACustomerWhoAsksForOneStaysAndSheSaysWhy) {
  auto machine = SeatJogger();
  ASSERT_TRUE(StepUntil([&] { return machine->GetCustomer()->GetRequest() == kItemTowel; }));
  BringUsedTowel(machine, {"a used towel alone", false, "A used towel: fetch a clean one!"});
  EXPECT_EQ(machine->GetCustomer()->GetRequest(), kItemTowel) << "she still asks";
  BringUsedTowel(machine, {"a used towel and a clean one", true, "Towel"});
  EXPECT_NE(machine->GetCustomer()->GetRequest(), kItemTowel) << "the clean towel answered her";
}

TEST_F(SweatingJoggerTest, AUsedTowelInHerFirstHandLeavesTheCleanOneForTheSweat) {
  auto machine = SeatJogger();
  ASSERT_TRUE(StepUntil([&] { return machine->GetCustomer()->IsSweating(); }));
  BringUsedTowel(machine, {"a used towel and a clean one", true, "Towel for the sweat"});
  EXPECT_FALSE(machine->GetCustomer()->IsSweating()) << "the clean towel dried her";
}

// Dropping a carried customer is no click: on a machine someone else works out on, it sends her
// nowhere and says the machine is taken; a click there (nobody carried) still sends her.
class CalmJoggerTest : public FruitlessVisitTest {
 protected:
  CalmJoggerTest() { towelAt_ = ""; }
  // A table's next case on a fresh day 1.1: the day of the case before is left.
  void PlayAgain() {
    manager_->PopModal();
    Step();
    game_ = &StartLevel(1, 1);
    StartPlay();
    kesh_ = game_->Model().GetKesh();
    ASSERT_NE(kesh_, nullptr);
  }
};

TEST_F(CalmJoggerTest, ADropOnATakenMachineQueuesNothingButAClickDoes) {
  auto machine = SeatJogger();
  std::shared_ptr<TBrellumCustomer> other;
  for (const auto& customer : game_->Model().GetCustomers())
    if (customer != machine->GetCustomer()) other = customer;
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(StepUntil([&] { return other->IsVisible() && other->GetState() <= 1; }, 10000));
  other->SetState(5);
  const TGamePoint at = machine->GetPosition();
  EXPECT_TRUE(machine->OnMouseUpCarrying({at.x + 10, at.y + 50}, other));
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
  EXPECT_EQ(machine->GetPendingTasks(), 0);
  ASSERT_NE(machine->GetMessageText(), nullptr);
  EXPECT_NE(std::string(machine->GetMessageText()->GetText()->GetString().c_str()).find("Someone's on it!"),
            std::string::npos);

  EXPECT_TRUE(machine->OnMouseUpCarrying({at.x + 10, at.y + 50}, nullptr));
  EXPECT_EQ(kesh_->GetTaskCount(), 1) << "a click sends her to train the customer";
}


// Sent with a power bar to a customer who then runs out of hearts, she finds her running off:
// the bar stays in her hand (it would finish the workout of one who gave up, bring her back
// and have her tallied twice); she says why and waits for her to be off the machine, then
// cleans what she left dirty. The customer runs off all the same and is tallied once, as lost.
TEST_F(CalmJoggerTest, APowerBarIsNotHandedToACustomerRunningOff) {
  auto machine = SeatJogger();
  auto jogger = machine->GetCustomer();
  ASSERT_TRUE(StepUntil([&] { return jogger->IsWorkingOut(); }));
  jogger->SetEnergy(0);
  ASSERT_TRUE(StepUntil([&] { return jogger->GetState() == TBrellumCustomer::kStateFleeing; }));
  ASSERT_EQ(game_->Model().GetCustomerTally(1), 1);
  ASSERT_EQ(machine->GetCustomer(), jogger) << "she keeps her seat until she is off it";

  auto bar = Held(kItemPowerUp, TRequestItem::kFrameWaiting);
  bar->SetEnergyValue(TBrellumCustomer::kEnergyFinishGoals);
  kesh_->PutInHand(TKeshHands::kFirst, bar);
  const TRect seat = machine->GetBounds(-1);
  kesh_->Place(seat.left + machine->GetWidth(), seat.bottom);
  // The job was given before she gave up (a click now finds no job there).
  kesh_->AddTask(machine.get());
  int saidWhy = 0;  // the most shown at once
  ASSERT_TRUE(StepUntil([&] {
    saidWhy = std::max(saidWhy, Said("Out of hearts!"));
    return kesh_->GetTaskCount() == 0 && !kesh_->IsBusy();
  }));
  EXPECT_EQ(kesh_->GetHands().First(), bar) << "the power bar stays with her";
  EXPECT_EQ(saidWhy, 1);
  EXPECT_NE(machine->GetCustomer(), jogger) << "she waited for her to be off the machine";
  EXPECT_FALSE(machine->IsDirty()) << "and cleaned what she left dirty";
  EXPECT_EQ(machine->GetPendingTasks(), 0);
  EXPECT_FALSE(jogger->AreAllGoalsDone());
  ASSERT_TRUE(StepUntil([&] { return jogger->IsGone(); }));
  EXPECT_EQ(game_->Model().GetCustomerTally(0), 0);
  EXPECT_EQ(game_->Model().GetCustomerTally(1), 1);
  kesh_->EmptyHand(TKeshHands::kFirst);
}

// The customer a job was given for goes before Kesh gets there: he runs off out of hearts (she
// waits for him to be off the machine), or has gone. That job ends at her visit (she cleans
// the machine he left dirty, or says why there is nothing to do), and the job given after it,
// cleaning the bench, is still done: the
// player's later clicks are not lost, and no "Other jobs dropped" is said. (One the player
// carries off: CarriedJoggerTest.)
TEST_F(CalmJoggerTest, AJobWhoseCustomerWentEndsAloneAndTheJobsAfterItGoOn) {
  enum class Moment { kRunsOffAsSheComes, kGoneBeforeSheComes, kGoneWhileQueued, kGoneBetweenTwoVisits };
  struct Case {
    const char* what;
    Moment moment;
    const char* word;  // said at the visit for him
  } const cases[] = {
      {"her current job's customer runs off out of hearts as she comes", Moment::kRunsOffAsSheComes, "Sparkling"},
      {"her current job's customer has gone before she comes", Moment::kGoneBeforeSheComes, "Sparkling"},
      {"a queued job's customer has gone before she comes", Moment::kGoneWhileQueued, "Sparkling"},
      {"he has gone between her two visits to him", Moment::kGoneBetweenTwoVisits, "Nothing to do here"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) ASSERT_NO_FATAL_FAILURE(PlayAgain());
    first = false;
    const auto bike = SeatJogger();
    ASSERT_NE(bike, nullptr);
    const auto jogger = bike->GetCustomer();
    std::shared_ptr<TMachines> bench;
    for (const auto& m : game_->Model().GetMachines())
      if (m != bike && m->GetWorkOutType() != kWorkoutMat) bench = m;
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(StepUntil([&] { return jogger->IsWorkingOut(); }));
    bench->SetDirty(true);
    const TRect seat = bike->GetBounds(-1);
    const float speed = kesh_->GetSpeed();
    // He gives up and goes while she stands still, far off.
    const auto goes = [&] {
      kesh_->SetSpeed(0);
      jogger->SetEnergy(0);
      ASSERT_TRUE(StepUntil([&] { return jogger->IsGone(); }));
      kesh_->SetSpeed(speed);
    };
    std::shared_ptr<TRequestItem> before;
    switch (c.moment) {
      case Moment::kRunsOffAsSheComes:
        jogger->SetEnergy(0);
        ASSERT_TRUE(StepUntil([&] { return jogger->GetState() == TBrellumCustomer::kStateFleeing; }));
        kesh_->Place(seat.left + bike->GetWidth(), seat.bottom);
        // The jobs were given before he gave up (a click now finds no job there).
        kesh_->AddTask(bike.get());
        kesh_->AddTask(bench.get());
        break;
      case Moment::kGoneBeforeSheComes:
        kesh_->AddTask(bike.get());
        kesh_->AddTask(bench.get());
        goes();
        break;
      case Moment::kGoneWhileQueued:
        before = FloorBottle(100, 500);
        kesh_->AddTask(before.get());
        kesh_->AddTask(bike.get());
        kesh_->AddTask(bench.get());
        goes();
        break;
      case Moment::kGoneBetweenTwoVisits:
        // Two power bars for him: a visit hands over one, so he is sent to twice.
        for (const TKeshHands::Hand hand : {TKeshHands::kFirst, TKeshHands::kSecond})
          kesh_->PutInHand(hand, Held(kItemPowerUp, TRequestItem::kFrameWaiting));
        kesh_->AddTask(bike.get());
        kesh_->AddTask(bike.get());
        ASSERT_EQ(kesh_->GetTaskCount(), 2);
        kesh_->AddTask(bench.get());
        goes();
        break;
    }
    // Every word said on the way, noted as it shows: a short one is gone before she is done.
    std::string said;
    ASSERT_TRUE(StepUntil([&] {
      for (const auto& text : game_->Model().GetFloatingTexts())
        if (text->GetText()) said += std::string(text->GetText()->GetString().c_str()) + "|";
      return kesh_->GetTaskCount() == 0 && !kesh_->IsBusy();
    }));

    EXPECT_NE(said.find(c.word), std::string::npos) << said;
    EXPECT_EQ(said.find("Other jobs dropped"), std::string::npos) << said;
    EXPECT_FALSE(bench->IsDirty()) << "the job given after his was done";
    EXPECT_EQ(bench->GetPendingTasks(), 0);
    EXPECT_EQ(bike->GetPendingTasks(), 0);
    if (before) EXPECT_TRUE(kesh_->GetHands().Holds(before.get())) << "the job before his was done";
    if (c.moment == Moment::kGoneBetweenTwoVisits)
      EXPECT_EQ(kesh_->GetHands().CountKind(kItemPowerUp), 2) << "the power bars stay with her";
  }
}

// The jogger has the bench still to do after the bike: done with the bike, he waits there, and
// the player may carry him off.
class CarriedJoggerTest : public CalmJoggerTest {
 protected:
  CarriedJoggerTest() { secondGoal_ = "2"; }
  void BeforeLevel() override {
    CalmJoggerTest::BeforeLevel();
    // His pictures: the player's press finds him where he is drawn.
    const std::string folder = "images/characters/customers/jogger/";
    for (const char* file : {"stand/idle1", "stand/angry1", "stand/panic1", "stand/idle0", "rollover/rollover1",
                             "stand/runaway1", "stand/runaway2", "trendmill/treadmill1", "trendmill/treadmill2",
                             "trendmill/treadmill3", "bench/bench1", "bench/bench2", "bench/bench3"})
      for (const char* layer : {"_l0", "_l1"}) AddAnimation(folder + file + layer + ".xml", 4, 40, 80);
  }
};

// Kesh is sent to the jogger on the bike and the player carries him off before she is done
// with him. Where the hand lets go decides her visit, however long he is held: seated on the
// bench, he leaves the bike dirty and she cleans it; let go over the floor, he is back on the
// bike and she answers him as at any visit; run out of hearts in the hand, he runs off the bike
// and she cleans it once he is off it. Every
// way, she says or does something the player sees, her tick leaves the bike, and the job
// given after his is done unless the visit to him was a fruitless one of its own.
TEST_F(CarriedJoggerTest, AVisitToACustomerCarriedOffEndsInWhatTheHandDidWithHim) {
  enum class Hand { kSeatedBeforeSheComes, kSeatedWhileSheStands, kPutBackWhileSheStands, kOutOfHeartsInHand };
  struct Case {
    const char* what;
    Hand hand;
    const char* word;  // the word she says at the visit
    bool cleansBike;
    bool jobAfterDone;
  } const cases[] = {
      {"seated on the bench before she comes", Hand::kSeatedBeforeSheComes, "Sparkling", true, true},
      {"in the hand as she comes, then seated on the bench", Hand::kSeatedWhileSheStands, "Sparkling", true, true},
      {"in the hand as she comes, then let go over the floor", Hand::kPutBackWhileSheStands, "Needs strength", false,
       false},
      {"in the hand as she comes, and out of hearts there", Hand::kOutOfHeartsInHand, "Sparkling", true, true},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) ASSERT_NO_FATAL_FAILURE(PlayAgain());
    first = false;
    const auto bike = SeatJogger();
    ASSERT_NE(bike, nullptr);
    const auto jogger = bike->GetCustomer();
    std::shared_ptr<TMachines> bench;
    for (const auto& m : game_->Model().GetMachines())
      if (m->GetWorkOutType() == kGoalStrength) bench = m;
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(StepUntil([&] { return jogger->IsPickable() && jogger->GetNextWorkout() == kGoalStrength; }, 60000));
    ASSERT_FALSE(bike->IsDirty());

    // Sent to him beside the bike, and to a bottle on the floor after him.
    const TRect seat = bike->GetBounds(-1);
    kesh_->Place(seat.left + bike->GetWidth(), seat.bottom);
    const float speed = kesh_->GetSpeed();
    if (c.hand == Hand::kSeatedBeforeSheComes) kesh_->SetSpeed(0);
    const auto bottle = FloorBottle(100, 500);
    kesh_->AddTask(bike.get());
    kesh_->AddTask(bottle.get());

    const TGamePoint from = jogger->GetMiddle();
    const TRect onBench = bench->GetPressArea();
    const TGamePoint to{(onBench.left + onBench.right) / 2, (onBench.top + onBench.bottom) / 2};
    const TGamePoint floor{from.x + 60, from.y + 160};
    Send(kEventMouseMove, from.x, from.y);
    Send(kEventLeftDown, from.x, from.y);
    Send(kEventMouseMove, floor.x, floor.y);
    ASSERT_EQ(game_->Model().GetSelectedCustomer(), jogger) << "in the player's hand";
    if (c.hand == Hand::kSeatedBeforeSheComes) {
      Send(kEventMouseMove, to.x, to.y);
      Send(kEventLeftUp, to.x, to.y);
      ASSERT_EQ(bench->GetCustomer(), jogger);
      kesh_->SetSpeed(speed);
    } else {
      // She is at the bike long before the hand lets go.
      StepFor(1500);
      EXPECT_EQ(game_->Model().GetSelectedCustomer(), jogger);
      switch (c.hand) {
        case Hand::kSeatedWhileSheStands:
          Send(kEventMouseMove, to.x, to.y);
          Send(kEventLeftUp, to.x, to.y);
          ASSERT_EQ(bench->GetCustomer(), jogger);
          break;
        case Hand::kPutBackWhileSheStands:
          Send(kEventLeftUp, floor.x, floor.y);
          ASSERT_EQ(bike->GetCustomer(), jogger);
          break;
        default:
          jogger->SetEnergy(0);
          break;
      }
    }
    // Her words, noted as they show: a short one is gone before she is done.
    std::string said;
    ASSERT_TRUE(StepUntil([&] {
      for (const auto& text : game_->Model().GetFloatingTexts()) {
        const auto places = game_->Model().PlacesOfWord(*text);
        if (text->GetText() && places && places->speaker == kesh_.get())
          said += std::string(text->GetText()->GetString().c_str()) + "|";
      }
      return kesh_->GetTaskCount() == 0 && !kesh_->IsBusy();
    }));
    EXPECT_EQ(game_->Model().GetSelectedCustomer(), nullptr);

    EXPECT_NE(said.find(c.word), std::string::npos) << said;
    EXPECT_EQ(bike->GetPendingTasks(), 0) << "her tick has left the bike";
    if (c.cleansBike) EXPECT_FALSE(bike->IsDirty()) << "the bike he left was cleaned";
    EXPECT_EQ(kesh_->GetHands().Holds(bottle.get()), c.jobAfterDone) << said;
    EXPECT_EQ(said.find("Other jobs dropped") != std::string::npos, !c.jobAfterDone) << said;
  }
}

// A dropped tick fades where it stood; the player who at once sends her to the same place
// again sees the new tick alone there, not the new number over the fading old one.
TEST_F(FruitlessVisitTest, ATargetQueuedAgainShowsItsNewTickAloneWhereTheOldOneFades) {
  auto machine = SeatJogger();
  ASSERT_TRUE(StepUntil([&] { return machine->GetCustomer()->GetRequest() == kItemTowel; }));
  auto first = FloorBottle(100, 500);
  auto second = FloorBottle(160, 500);
  kesh_->AddTask(machine.get());
  kesh_->AddTask(first.get());
  kesh_->AddTask(second.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 0; }));
  ASSERT_EQ(FadingTicks().size(), 2u);

  kesh_->AddTask(second.get());
  ASSERT_TRUE(second->GetTaskBadge()->IsVisible());
  EXPECT_EQ(FadingTicks().size(), 1u) << "the old tick of the bottle queued again still fades under its new one";
}


// A click she refuses says so over what was clicked, once: her list is full, or she already
// trains the customer on that machine. Nothing is queued and no tick shows.
TEST_F(CalmJoggerTest, AClickSheRefusesSaysWhyWhereItWasClicked) {
  std::vector<std::shared_ptr<TRequestItem>> bottles;
  for (int i = 0; i < 13; ++i) bottles.push_back(FloorBottle(100 + 20 * i, 500));
  for (const auto& bottle : bottles) kesh_->AddTask(bottle.get());
  const int queued = kesh_->GetTaskCount();
  EXPECT_FALSE(bottles.back()->GetTaskBadge()->IsVisible());
  EXPECT_EQ(Said("Too many jobs!"), 1) << "the click after the current task and eleven queued";
  for (const auto& bottle : bottles) bottle->SetVisible(false);
  kesh_->ResetTasks();

  auto machine = SeatJogger();
  kesh_->AddTask(machine.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->IsBusy() && kesh_->GetState() == TBrellumKesh::kTraining; }));
  kesh_->AddTask(machine.get());
  EXPECT_TRUE(kesh_->IsBusy());
  EXPECT_EQ(kesh_->GetTaskCount(), 0);
  EXPECT_EQ(Said("Already training!"), 1) << "a click on the machine she trains at";
  EXPECT_GT(queued, 0);
}


// A shower that works takes a click all the same: she walks there, finds nothing to mend and
// says so, and goes on with her list.
TEST_F(CalmJoggerTest, AVisitToAWorkingShowerSaysThereIsNothingToDo) {
  ASSERT_FALSE(game_->Model().GetShowers().empty());
  auto shower = game_->Model().GetShowers().front();
  ASSERT_FALSE(shower->IsInDisaster());
  auto later = FloorBottle(100, 500);
  kesh_->AddTask(shower.get());
  kesh_->AddTask(later.get());
  ASSERT_TRUE(StepUntil([&] { return kesh_->GetTaskCount() == 1; }));
  EXPECT_EQ(Said("Nothing to do here"), 1);
  EXPECT_TRUE(later->GetTaskBadge()->IsVisible()) << "the rest of her list stays";
}

}  // namespace
}  // namespace gym_test
