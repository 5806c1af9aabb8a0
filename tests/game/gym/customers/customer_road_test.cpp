// A customer's whole road through a fixture level: it arrives and queues, is dragged onto a
// machine, works out, asks for a towel and is served, showers, joins the second line,
// walks out and pays; the same road played with the mouse alone, on a kind of the game's own
// data; and one that waits too long leaves angry.
#include <gtest/gtest.h>

#include "core/app/event.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "tests/game/gym/level/level_test_levels.h"
#include "tests/game/gym/support/gym_fixture.h"

namespace customer_test {
namespace {

using C = TBrellumCustomer;

class CustomerRoadTest : public gym_test::GymTest {
 protected:
  CustomerRoadTest() {
    for (const char* type : {"jogger", "hungrymanc"}) AddCustomerArt(type);
    for (const char* state : {"normal", "running", "broken", "dirty"})
      AddAnimation(std::string("images/machines/bike1/") + state + ".xml", 2, 120, 100);
    AddAnimation("images/machines/bike2/normal.xml", 2, 120, 100);
    for (const char* state : {"normal", "running", "broken", "dirty"})
      AddAnimation(std::string("images/machines/bench1/") + state + ".xml", 2, 120, 100);
    AddAnimation("images/machines/bench2/normal.xml", 2, 120, 100);
    AddAnimation("images/machines/locator/normal.xml", 2, 120, 20);
    for (const char* state : {"normal", "running", "disaster"})
      for (const char* layer : {"_l0", "_l1"})
        AddAnimation(std::string("images/showers/shower1/") + state + layer + ".xml", 2, 80, 200);
  }

  void AddCustomerArt(const std::string& type) {
    const std::string folder = "images/characters/customers/" + type + "/";
    for (const char* file : {"stand/idle1", "stand/angry1", "stand/panic1", "stand/idle0", "rollover/rollover1",
                             "strech/stretch1", "stand/runaway1", "stand/runaway2", "trendmill/treadmill1",
                             "trendmill/treadmill2", "trendmill/treadmill3", "bench/bench1", "bench/bench2",
                             "bench/bench3", "rowing/rowing1", "rowing/rowing2", "rowing/rowing3"})
      for (const char* layer : {"_l0", "_l1"})
        AddAnimation(folder + file + layer + ".xml", std::string(file) == "stand/runaway2" ? 8 : 4, 40, 80);
  }

  std::shared_ptr<C> FindCustomer(TGame& game, const char* type) {
    for (const auto& customer : game.Model().GetCustomers())
      if (customer->GetTypeName() == str(type)) return customer;
    return nullptr;
  }
  template <class Object>
  TGamePoint Centre(Object& object) {
    const TRect r = object.GetBounds(0);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Press on `from`, drag past the threshold to `to` and release there.
  void Drag(TGamePoint from, TGamePoint to) {
    Send(kEventMouseMove, from.x, from.y);
    Send(kEventLeftDown, from.x, from.y);
    Send(kEventMouseMove, (from.x + to.x) / 2, (from.y + to.y) / 2);
    Send(kEventMouseMove, to.x, to.y);
    Send(kEventLeftUp, to.x, to.y);
    Step();
  }
  // A player's click: the pointer moves there, presses and lets go.
  void ClickAt(TGamePoint at) {
    Send(kEventMouseMove, at.x, at.y);
    Send(kEventLeftDown, at.x, at.y);
    Send(kEventLeftUp, at.x, at.y);
    Step();
  }
  // A point of the station that takes clicks (its kind's hit area), or (-1, -1).
  static TGamePoint PointOn(const TStations& station) {
    const TGamePoint corner = station.GetPosition();
    for (int dy = 0; dy < 120; dy += 4)
      for (int dx = 0; dx < 120; dx += 4)
        if (station.IsOnStation(TGamePoint{corner.x + dx, corner.y + dy})) return {corner.x + dx, corner.y + dy};
    return {-1, -1};
  }
  // The game's own definition of a customer kind (assets/scripts/data.lua) as a line of the
  // bench's data: the game's file runs with a table of its own for its globals (reading the
  // bench's), so only that kind reaches the bench, and a test of it follows the game's
  // numbers as they change.
  static std::string GameCustomer(const std::string& type) {
    std::string game = "\"";
    for (const char c : gym_test::ReadWholeFile(gym_test::SupportFolder() + "/../../../../assets/scripts/data.lua")) {
      if (c == '\\' || c == '"') game += '\\';
      game += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    game += '"';
    return "do local game = setmetatable({}, { __index = _G })\n"
           "local run = assert(loadstring(" + game + ", 'data.lua'))\n"
           "setfenv(run, game) run()\n"
           "Customers." + type + " = assert(game.Customers." + type + ", 'no " + type +
           " among the customers of data.lua') end\n";
  }
};

TEST_F(CustomerRoadTest, ACustomerWalksTheWholeRoad) {
  // The jogger asks for a towel at 5 points of progress.
  std::string level = gym_test::ReadWholeFile(gym_test::SupportFolder() + "/level_data/level1.1.lua");
  const std::string noTowel = "sTowelEvent = \"\"";
  const size_t towel = level.find(noTowel);
  ASSERT_NE(towel, std::string::npos);
  level.replace(towel, noTowel.size(), "sTowelEvent = \"5,\"");
  AddFile("scripts/definitions/levels/level1.1.lua", level);
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto jogger = FindCustomer(game, "Jogger");
  ASSERT_NE(jogger, nullptr);
  StepFor(200);
  ASSERT_TRUE(jogger->IsInLine());
  EXPECT_TRUE(jogger->IsVisible());
  EXPECT_EQ(jogger->GetPosition().y, TWaitingLine::kQueueY);

  std::shared_ptr<TMachines> bike;
  for (const auto& machine : game.Model().GetMachines())
    if (machine->GetWorkOutType() == kGoalCardio) bike = machine;
  ASSERT_NE(bike, nullptr);
  Drag(Centre(*jogger), Centre(*bike));
  ASSERT_EQ(jogger->GetMachine(), bike);
  EXPECT_TRUE(jogger->IsWorkingOut());
  EXPECT_FALSE(jogger->IsInLine() && !game.Model().GetWaitingLine()->GetQueue().empty() &&
               game.Model().GetWaitingLine()->GetQueue().front() == jogger);

  // Rate 0.5: 5 points of progress after 10 seconds, and the towel request.
  StepFor(10000);
  ASSERT_EQ(jogger->GetRequest(), kItemTowel);
  EXPECT_EQ(jogger->GetState(), C::kStateWaiting);
  const float asked = jogger->GetProgress(0);
  StepFor(2000);
  EXPECT_FLOAT_EQ(jogger->GetProgress(0), asked);  // no workout while it waits
  // The heroine brings a towel: the workout goes on.
  auto item = TRequestItem::Create("images/accessories/towel/normal.xml", kItemTowel, 503);
  item->SetEnergyValue(1);
  jogger->GiveItem(item, kItemTowel);
  EXPECT_EQ(jogger->GetRequest(), C::kRequestNone);
  EXPECT_TRUE(jogger->IsWorkingOut());
  EXPECT_EQ(game.Model().GetFloorItems().back(), item);
  // The rest of the goal: 12 more points at 0.5 a second.
  StepFor(24000);
  EXPECT_TRUE(jogger->AreAllGoalsDone());
  EXPECT_EQ(jogger->GetRequest(), C::kRequestShower);

  auto shower = game.Model().GetShowers().front();
  for (int i = 0; i < 10 && !jogger->IsPickable(); ++i) Step();
  Drag(Centre(*jogger), Centre(*shower));
  EXPECT_EQ(jogger->GetState(), C::kStateInShower);
  EXPECT_FALSE(jogger->IsVisible());
  EXPECT_EQ(bike->GetCustomer(), nullptr);

  const int before = game.GetScore();
  StepFor(3000 + 2000);
  EXPECT_TRUE(jogger->HasShowered());
  StepFor(3000);
  EXPECT_TRUE(jogger->IsGone());
  EXPECT_EQ(FindCustomer(game, "Jogger"), nullptr);
  EXPECT_GT(game.GetScore(), before);
  EXPECT_EQ(game.Model().GetCustomerTally(0), 1);
}

// The whole visit as the player plays it, every step a mouse event: the game's jogger (her
// definition read from the game's data) dragged onto the bike, a towel fetched by a click on
// the towel shelf and handed over by a click on her, then dragged into the shower.
TEST_F(CustomerRoadTest, AGameKindsWholeVisitWithATowelIsPlayedWithTheMouseAlone) {
  std::string data = gym_test::ReadWholeFile(gym_test::SupportFolder() + "/level_data/gymdata.lua");
  data += GameCustomer("Jogger");
  // The bench takes all of a customer's energy for a request left unanswered 8 s; one point
  // leaves Kesh time to walk to the shelf and back.
  data += "KRBrellum_Setting.Scoring_Define.Heart_Lost_On_Request_Delay = 1\n";
  AddFile("scripts/gymdata.lua", data);
  const std::string jogger =
      "{ sName = 'Jogger', nDelaySecond = 0, sTowelEvent = '8,', sBrokenEvent = '', sSweatEvent = '', "
      "sTvEvent = '', sJuiceEvent = '', nColorMatchColor = 2 },";
  AddFile(gym_test::LevelFile(1, 3), gym_test::StoryLevel(0, 500, jogger,
                                                          "{ sName = 'bike1', nColumn = 1, nRow = 1 },"
                                                          "{ sName = 'towelstation1', nColumn = 4, nRow = 1 },"
                                                          "{ sName = 'shower1', nColumn = 5, nRow = 0 },"));
  // The towel shelf and the towel have no art on the bench: a first start names what is missing.
  StartLevel(1, 3);
  MakeUpMissingArt();
  manager_->PopModal();
  Step();
  TGame& game = StartLevel(1, 3);
  StartPlay();

  ASSERT_TRUE(StepUntil([&] { return FindCustomer(game, "Jogger") != nullptr; }));
  const auto customer = FindCustomer(game, "Jogger");
  ASSERT_TRUE(StepUntil([&] { return customer->IsInLine() && customer->IsPickable(); }));
  ASSERT_EQ(game.Model().GetMachines().size(), 1u);
  const auto bike = game.Model().GetMachines().front();
  Drag(Centre(*customer), Centre(*bike));
  ASSERT_EQ(customer->GetMachine(), bike);

  ASSERT_TRUE(StepUntil([&] { return customer->GetRequest() == kItemTowel; }));
  EXPECT_TRUE(customer->GetBubble()->IsVisible());
  EXPECT_FALSE(customer->AreAllGoalsDone());
  ASSERT_EQ(game.Model().GetStations().size(), 1u);
  const TGamePoint shelf = PointOn(*game.Model().GetStations().front());
  ASSERT_GE(shelf.x, 0) << "no point of the towel shelf takes a click";
  ClickAt(shelf);
  ClickAt(Centre(*customer));
  EXPECT_EQ(game.Model().GetTaskQueue()->GetTaskCount(), 2) << "to the shelf, then to her";
  ASSERT_TRUE(StepUntil([&] { return customer->GetRequest() != kItemTowel; }));
  EXPECT_TRUE(customer->IsWorkingOut()) << "the towel given, she works on";
  EXPECT_EQ(game.Model().GetFloorItems().size(), 1u) << "the used towel, left by the bike";

  ASSERT_TRUE(StepUntil([&] { return customer->AreAllGoalsDone(); }));
  EXPECT_EQ(customer->GetRequest(), C::kRequestShower);
  ASSERT_TRUE(StepUntil([&] { return customer->IsPickable(); }));
  const int before = game.GetScore();
  Drag(Centre(*customer), Centre(*game.Model().GetShowers().front()));
  EXPECT_EQ(customer->GetState(), C::kStateInShower);
  ASSERT_TRUE(StepUntil([&] { return customer->IsGone(); }));
  // What she pays depends on her hearts at the end; she left happy and paid something.
  EXPECT_GT(game.GetScore(), before);
  EXPECT_EQ(game.Model().GetCustomerTally(0), 1);
  EXPECT_EQ(game.Model().GetCustomerTally(1), 0);
}

// The game's Hank, done with the bench while his cardio is left, sits on it asking for his
// cardio: the word that said so floats away, his bubble shows it until he is dragged onto a
// bike, where it goes. The game's jogger beside him, one goal only, never shows a workout:
// nothing until she is done, then the shower.
TEST_F(CustomerRoadTest, HankDoneWithTheBenchShowsHisCardioUntilHeIsDraggedOntoABike) {
  std::string data = gym_test::ReadWholeFile(gym_test::SupportFolder() + "/level_data/gymdata.lua");
  data += GameCustomer("HungryManC");
  data += GameCustomer("Jogger");
  // The bench's request delay would take all of the jogger's hearts while she waits for the
  // shower, long before Hank is done with the bench.
  data += "KRBrellum_Setting.Scoring_Define.Heart_Lost_On_Request_Delay = 1\n";
  AddFile("scripts/gymdata.lua", data);
  const std::string customers =
      "{ sName = 'HungryManC', nDelaySecond = 0, sTowelEvent = '', sBrokenEvent = '', sSweatEvent = '', "
      "sTvEvent = '', sJuiceEvent = '', nColorMatchColor = 2 },"
      "{ sName = 'Jogger', nDelaySecond = 0, sTowelEvent = '', sBrokenEvent = '', sSweatEvent = '', "
      "sTvEvent = '', sJuiceEvent = '', nColorMatchColor = 3 },";
  AddFile(gym_test::LevelFile(1, 3), gym_test::StoryLevel(0, 500, customers,
                                                          "{ sName = 'bench1', nColumn = 0, nRow = 1 },"
                                                          "{ sName = 'bike1', nColumn = 1, nRow = 1 },"
                                                          "{ sName = 'bike1', nColumn = 2, nRow = 1 },"
                                                          "{ sName = 'shower1', nColumn = 5, nRow = 0 },"));
  TGame& game = StartLevel(1, 3);
  StartPlay();
  ASSERT_TRUE(StepUntil([&] {
    const auto hank = FindCustomer(game, "HungryManC");
    const auto jogger = FindCustomer(game, "Jogger");
    return hank && jogger && hank->IsInLine() && hank->IsPickable() && jogger->IsInLine() && jogger->IsPickable();
  }));
  const auto hank = FindCustomer(game, "HungryManC");
  const auto jogger = FindCustomer(game, "Jogger");
  std::shared_ptr<TMachines> bench, bikes[2];
  for (const auto& machine : game.Model().GetMachines()) {
    if (machine->GetWorkOutType() == kGoalStrength) bench = machine;
    if (machine->GetWorkOutType() == kGoalCardio) (bikes[0] ? bikes[1] : bikes[0]) = machine;
  }
  ASSERT_TRUE(bench && bikes[0] && bikes[1]);
  Drag(Centre(*hank), Centre(*bench));
  ASSERT_EQ(hank->GetMachine(), bench);
  Drag(Centre(*jogger), Centre(*bikes[1]));
  ASSERT_EQ(jogger->GetMachine(), bikes[1]);

  const auto shown = [](C& customer) { return customer.GetBubble()->GetShownIcon(); };
  const auto isWorkout = [](int icon) { return icon == TReqBubble::kCardioIcon || icon == TReqBubble::kStrengthIcon; };
  bool joggerShowedAWorkout = false;
  int joggerDoneShows = -2;  // her bubble as she is done
  const auto watchJogger = [&] {
    joggerShowedAWorkout |= isWorkout(shown(*jogger));
    if (joggerDoneShows == -2 && jogger->AreAllGoalsDone()) joggerDoneShows = shown(*jogger);
  };
  ASSERT_TRUE(StepUntil([&] {
    watchJogger();
    return hank->GetNextWorkout() != kNoGoal;
  }));
  EXPECT_EQ(hank->GetNextWorkout(), kGoalCardio);
  EXPECT_EQ(shown(*hank), TReqBubble::kCardioIcon);
  // Long after the word has gone, he still sits there asking, his bubble in sight.
  const int energy = hank->GetEnergy();
  ASSERT_TRUE(StepUntil([&] {
    watchJogger();
    return hank->GetEnergy() < energy;
  }));
  StepFor(2000);
  EXPECT_EQ(hank->GetMachine(), bench);
  EXPECT_FALSE(hank->IsWorkingOut());
  EXPECT_EQ(shown(*hank), TReqBubble::kCardioIcon);
  EXPECT_EQ(hank->GetRequest(), C::kRequestNone) << "it asks nothing of Kesh";

  ASSERT_TRUE(StepUntil([&] {
    watchJogger();
    return jogger->AreAllGoalsDone();
  }));
  EXPECT_FALSE(joggerShowedAWorkout) << "her one goal leaves nothing to wait for";
  EXPECT_EQ(joggerDoneShows, C::kRequestShower);

  ASSERT_TRUE(StepUntil([&] { return hank->IsPickable(); }));
  Drag(Centre(*hank), Centre(*bikes[0]));
  ASSERT_EQ(hank->GetMachine(), bikes[0]);
  EXPECT_TRUE(hank->IsWorkingOut());
  EXPECT_EQ(shown(*hank), -1);
  EXPECT_FALSE(hank->GetBubble()->IsVisible());
}

TEST_F(CustomerRoadTest, ACustomerLeftWaitingTooLongLeavesAngryAndCostsPoints) {
  TGame& game = StartLevel(1, 1);
  StartPlay();
  auto jogger = FindCustomer(game, "Jogger");  // energy 5, one lost every 10 s
  ASSERT_NE(jogger, nullptr);
  StepFor(200);
  ASSERT_TRUE(jogger->IsInLine());
  StepFor(40000);
  EXPECT_EQ(jogger->GetEnergy(), 1);
  EXPECT_EQ(jogger->GetState(), C::kStateAngry);
  StepFor(10000);
  EXPECT_EQ(jogger->GetState(), C::kStatePanic);
  // The flight starts after the level's delay (3 s) and takes its animation's time.
  StepFor(3000 + 1000);
  EXPECT_TRUE(jogger->IsGone());
  EXPECT_EQ(FindCustomer(game, "Jogger"), nullptr);
  EXPECT_GE(game.Model().GetCustomerTally(1), 1);
  int lostInQueue = 0;
  for (const std::string& change : states_->changes)
    if (change.find("TotalCustomersLostInQueue") != std::string::npos) ++lostInQueue;
  EXPECT_GE(lostInQueue, 1);
}

}  // namespace
}  // namespace customer_test
