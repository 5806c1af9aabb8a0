// The level with its real gym objects and made-up art: machine rows drawn around the
// heroine, the clean-up guidance pointing at the next job, and neighbour events.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace gym_test {
namespace {

class GymObjectsLevelTest : public GymTest {};

TEST_F(GymObjectsLevelTest, TheRowAboveTheHeroineIsDrawnBehindHerAndHerOwnRowInFront) {
  TGame& game = PlayWithArt();
  ASSERT_EQ(game.Model().CountMachines(), 2);
  auto upper = game.Model().GetMachines()[0];
  auto lower = game.Model().GetMachines()[1];
  if (upper->GetObstacleRect().top > lower->GetObstacleRect().top) std::swap(upper, lower);
  ASSERT_LT(upper->GetObstacleRect().top, lower->GetObstacleRect().top);
  // She stands exactly on the lower row's line: that row counts as in front of her.
  game.Model().GetKesh()->SetPosition(400, static_cast<float>(lower->GetObstacleRect().top));
  std::vector<const TSprite*> drawn;
  game.SetDrawObserver([&](const TSprite* sprite) { drawn.push_back(sprite); });
  DrawLevel(&game);
  game.SetDrawObserver(nullptr);
  const auto at = [&](const TSprite* sprite) { return std::find(drawn.begin(), drawn.end(), sprite) - drawn.begin(); };
  EXPECT_LT(at(upper.get()), at(game.Model().GetKesh().get()));
  EXPECT_GT(at(lower.get()), at(game.Model().GetKesh().get()));
}

// A machine of the bottom row is cleaned from just behind its line, where by depth it would
// hide all of her but her hair: while she cleans or mends it, it is drawn behind her. Any
// other machine keeps its place by depth, and so does that one once she is done.
TEST_F(GymObjectsLevelTest, TheMachineSheCleansOrMendsIsDrawnBehindHer) {
  struct Case {
    const char* what;
    TMachines::State state;  // of the lower machine as she arrives; normal: she only passes by
    bool lowerBehindHer;
  };
  const Case cases[] = {
      {"passing by", TMachines::kStateNormal, false},
      {"cleaning it", TMachines::kStateDirty, true},
      {"mending it", TMachines::kStateBroken, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGame& game = PlayWithArt();
    ASSERT_EQ(game.Model().CountMachines(), 2);
    auto upper = game.Model().GetMachines()[0];
    auto lower = game.Model().GetMachines()[1];
    if (upper->GetObstacleRect().top > lower->GetObstacleRect().top) std::swap(upper, lower);
    const auto kesh = game.Model().GetKesh();
    if (c.state == TMachines::kStateDirty) lower->SetDirty(true);
    if (c.state == TMachines::kStateBroken) {
      lower->SetBroken(true);
      kesh->PutInHand(TKeshHands::kFirst, TRequestItem::Create("images/items/none.xml", kItemToolbox, 503));
    }
    if (c.state != TMachines::kStateNormal) {
      kesh->ArriveMachine(lower.get());
      ASSERT_EQ(kesh->GetServicedMachine(), lower);
    }
    kesh->SetPosition(400, static_cast<float>(lower->GetObstacleRect().top - 10));
    const auto order = [&] {
      std::vector<const TSprite*> drawn;
      game.SetDrawObserver([&](const TSprite* sprite) { drawn.push_back(sprite); });
      DrawLevel(&game);
      game.SetDrawObserver(nullptr);
      return drawn;
    };
    std::vector<const TSprite*> drawn = order();
    const auto at = [&](const TSprite* sprite) {
      return std::find(drawn.begin(), drawn.end(), sprite) - drawn.begin();
    };
    EXPECT_LT(at(upper.get()), at(kesh.get()));
    EXPECT_EQ(at(lower.get()) < at(kesh.get()), c.lowerBehindHer);
    // Done with it, she is drawn by depth again.
    StepFor(2 * TBrellumKesh::kActionMs);
    kesh->SetPosition(400, static_cast<float>(lower->GetObstacleRect().top - 10));
    drawn = order();
    EXPECT_GT(at(lower.get()), at(kesh.get())) << "after the work";
  }
}

TEST_F(GymObjectsLevelTest, TheCleanUpGuidancePointsAtTheDirtyMachineUntilItIsClean) {
  TGame& game = PlayWithArt();
  auto machine = game.Model().GetMachines()[1];
  machine->SetDirty(true);
  EXPECT_EQ(game.Model().GetCleanupCount(), 1);
  EmptyTheGym(game);
  StepFor(100);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_TRUE(game.Model().IsCleanupHintOn());
  KRTutorialManager* tutorial = game.GetTutorialManager();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->GetLeftArrowTarget(), machine);
  EXPECT_TRUE(tutorial->AreArrowsEnabled());

  machine->SetDirty(false);
  EXPECT_EQ(game.Model().GetCleanupCount(), 0);
  Step();
  EXPECT_EQ(game.Model().GetState(), kLevelInterlude);
}

// What the arrows show, by either arrow: one that would stand off the screen (beside a
// station at the right wall, over an item in the top corner) gives its target to the other.
std::shared_ptr<TBrellumStateAnim> PointedAt(const KRTutorialManager& tutorial) {
  return tutorial.GetLeftArrowTarget() ? tutorial.GetLeftArrowTarget() : tutorial.GetDownArrowTarget();
}

TEST_F(GymObjectsLevelTest, AnItemOnTheFloorIsShownThenTheStationItGoesBackTo) {
  TGame& game = PlayWithArt();
  auto bottle = TRequestItem::Create("assets/images/accessories/bottle/normal.xml", kItemWater, 503);
  game.Model().AddToRoot(bottle);
  game.Model().AddFloorItem(bottle);
  game.Model().AddCleanupCount(1);
  EmptyTheGym(game);
  Step();
  KRTutorialManager* tutorial = game.GetTutorialManager();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(PointedAt(*tutorial), bottle);

  // Once she carries it, the arrows show the water station.
  game.Model().GetKesh()->PutInHand(TKeshHands::kFirst, bottle);
  Step();
  ASSERT_EQ(game.Model().CountStations(), 1);
  EXPECT_EQ(PointedAt(*tutorial), game.Model().GetStations()[0]);
}

// With both hands full of fresh bottles (taken for customers who left), a floor bottle could
// not be picked up: a click on it only says "Hands full!". The arrows show the station where a
// hand is freed first, then the bottle once she can take it.
TEST_F(GymObjectsLevelTest, WithBothHandsFullTheGuidanceShowsWhereAHandIsFreedFirst) {
  TGame& game = PlayWithArt();
  const auto bottle = [&](int frame) {
    auto item = TRequestItem::Create("assets/images/accessories/bottle/normal.xml", kItemWater, 503);
    item->SetGame(&game.Model());
    item->SetFrame(frame);
    return item;
  };
  auto floorBottle = bottle(TRequestItem::kFrameUsed);
  game.Model().AddToRoot(floorBottle);
  game.Model().AddFloorItem(floorBottle);
  game.Model().AddCleanupCount(1);
  const auto kesh = game.Model().GetKesh();
  kesh->PutInHand(TKeshHands::kFirst, bottle(TRequestItem::kFrameFresh));
  kesh->PutInHand(TKeshHands::kSecond, bottle(TRequestItem::kFrameFresh));
  ASSERT_EQ(game.Model().CountStations(), 1);
  const std::shared_ptr<TStations> water = game.Model().GetStations()[0];
  EmptyTheGym(game);
  Step();
  KRTutorialManager* tutorial = game.GetTutorialManager();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->AreArrowsEnabled());
  EXPECT_EQ(PointedAt(*tutorial), water) << "the fresh bottles go back first";
  EXPECT_NE(PointedAt(*tutorial), floorBottle);
  StepFor(200);
  EXPECT_EQ(PointedAt(*tutorial), water) << "and it stays there while her hands are full";

  // Back at the station she puts the fresh bottles down: now the floor bottle can be taken.
  kesh->ArriveStation(water.get());
  ASSERT_FALSE(kesh->GetHands().IsFull());
  Step();
  EXPECT_TRUE(tutorial->AreArrowsEnabled());
  EXPECT_EQ(PointedAt(*tutorial), floorBottle);

  // One fresh item in hand leaves a hand free: the floor bottle is shown at once.
  kesh->PutInHand(TKeshHands::kFirst, bottle(TRequestItem::kFrameFresh));
  StepFor(100);
  EXPECT_EQ(PointedAt(*tutorial), floorBottle);

  // Holding the floor bottle itself, she is shown its station, as before.
  kesh->PutInHand(TKeshHands::kSecond, floorBottle);
  Step();
  EXPECT_EQ(PointedAt(*tutorial), water);
}

// A customer on the mat loses no energy, so one forgotten there holds the level open: once
// everybody left rests on the mat for a while, a reminder and the arrows point at it.
TEST_F(GymObjectsLevelTest, ACustomerLeftOnTheMatIsPointedOutUntilItIsMoved) {
  TGame& game = PlayWithArt();
  ASSERT_FALSE(game.Model().IsTutorialRunning());
  ASSERT_FALSE(game.Model().GetCustomers().empty());
  const std::shared_ptr<TBrellumCustomer> resting = game.Model().GetCustomers().front();
  for (const auto& customer : TGame::CustomerList(game.Model().GetCustomers()))
    if (customer != resting) game.Model().RemoveCustomer(customer);
  resting->SetVisible(true);
  auto mat = game.Model().GetMachines()[0];
  auto other = game.Model().GetMachines()[1];
  resting->SeatOnMachine(kWorkoutMat, 1.0f, 21, mat);
  ASSERT_TRUE(resting->IsStretching());

  StepFor(TLevelModel::kMatReminderDelayMs - 100);
  EXPECT_FALSE(game.Model().IsMatReminderOn()) << "a short rest on the mat is no cause for a reminder";
  StepFor(200);
  EXPECT_EQ(game.Model().GetState(), kLevelPlay);
  EXPECT_TRUE(game.Model().IsMatReminderOn());
  KRTutorialManager* tutorial = game.GetTutorialManager();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_TRUE(tutorial->AreArrowsEnabled());
  EXPECT_EQ(tutorial->GetLeftArrowTarget(), mat);
  EXPECT_TRUE(tutorial->GetLeftArrow()->IsVisible());

  // Seated on a machine, the customer is busy again.
  resting->SeatOnMachine(other->GetWorkOutType(), 1.0f, other->GetKindNumber(), other);
  Step();
  EXPECT_FALSE(game.Model().IsMatReminderOn());
  EXPECT_FALSE(tutorial->AreArrowsEnabled());
  EXPECT_FALSE(tutorial->GetLeftArrow()->IsVisible()) << "no arrow is left behind for a later hint to show";
}

// The mat spares a customer the hearts that waiting costs, not a sweaty neighbour's: the
// nuisance from the machine next to it reaches the mat as it reaches a machine, and shows
// there alike, as hearts lost and a sad face flying off the customer.
TEST_F(GymObjectsLevelTest, ASweatyNeighbourCostsHeartsOnTheMatAsOnAMachine) {
  AddFile("scripts/gymdata.lua", ReadWholeFile(SupportFolder() + "/level_data/gymdata.lua") +
                                     "Machines.stretchingmat1 = { sAssetPath = 'images/machines/mat1', nID = 21, "
                                     "nWorkOutType = 4, fModifierLvl = 1, nCost = 100 }\n");
  // The sweaty customer's bench at (1, 0) has the mat on its left and a bike below it.
  AddFile(LevelFile(1, 3), StoryLevel(100, 500, CustomerEntry("Jogger") + CustomerEntry("Jogger") +
                                                     CustomerEntry("HungryManS"),
                                      "{ sName = 'stretchingmat1', nColumn = 0, nRow = 0 },"
                                      "{ sName = 'bench1', nColumn = 1, nRow = 0 },"
                                      "{ sName = 'bike1', nColumn = 1, nRow = 1 },"));
  StartLevel(1, 3);
  MakeUpMissingArt();
  manager_->PopModal();
  Step();
  TGame& game = StartLevel(1, 3);
  StartPlay();
  const auto machines = game.Model().GetMachines();
  ASSERT_EQ(machines.size(), 3u);
  const auto& mat = machines[0];
  const auto& bench = machines[1];
  const auto& bike = machines[2];
  ASSERT_EQ(mat->GetWorkOutType(), kWorkoutMat);
  const auto& queue = game.Model().GetWaitingLine()->GetQueue();
  ASSERT_TRUE(StepUntil([&] { return queue.size() >= 2; }, 5000));
  std::vector<std::shared_ptr<TBrellumCustomer>> joggers;
  for (const auto& waiting : queue)
    if (joggers.size() < 2) joggers.push_back(waiting.lock());
  struct Seat {
    const char* where;
    std::shared_ptr<TBrellumCustomer> customer;
    std::shared_ptr<TMachines> machine;
  } const watchers[] = {{"on the mat", joggers[0], mat}, {"on a machine", joggers[1], bike}};
  for (const Seat& seat : watchers) {
    // Dropped there as the player drops them.
    seat.customer->SetState(TBrellumCustomer::kStateCarried);
    const TGamePoint at = seat.machine->GetPosition();
    ASSERT_TRUE(seat.machine->OnMouseUpCarrying(TGamePoint{at.x + 30, at.y + 30}, seat.customer)) << seat.where;
    ASSERT_EQ(seat.machine->GetCustomer(), seat.customer) << seat.where;
    seat.customer->SetEnergy(4);
  }
  ASSERT_TRUE(joggers[0]->IsStretching());

  const size_t flying = game.Model().GetFloatingTexts().size();
  const TGamePoint sweaty = bench->GetGridPosition();
  game.SendEventToNeighbourMachines(sweaty.x, sweaty.y, TBrellumCustomer::kEventSweat);
  EXPECT_EQ(game.Model().GetFloatingTexts().size(), flying + 4) << "a sad face and a word for each neighbour";
  for (const Seat& seat : watchers) {
    SCOPED_TRACE(seat.where);
    EXPECT_EQ(seat.customer->GetEnergy(), 3);
  }
  // No hearts go while they rest there, nuisance or not.
  StepFor(3000);
  EXPECT_EQ(joggers[0]->GetEnergy(), 3);
}

}  // namespace
}  // namespace gym_test
