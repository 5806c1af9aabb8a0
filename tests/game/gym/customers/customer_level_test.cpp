// A customer in a level: the level's tuning drives its request and flight timers, the
// relationship and sweat events between neighbours, colour matching with its machine, and the
// spots beside it where used items are put down.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/io/string_table.h"
#include "game/gym/level/game.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/customers/customer_fixture.h"

namespace customer_test {
namespace {

using C = TBrellumCustomer;

class CustomerInLevelTest : public CustomerTest {
 protected:
  void SetUp() override {
    CustomerTest::SetUp();
    ASSERT_EQ(Run("KRBrellum_Setting = { Scoring_Define = { Request_Timer_Delay = 3000, "
                  "Heart_Lost_On_Request_Delay = 2, Flee_In_Panic_Timer_Delay = 1500, "
                  "Energy_Bonus_BodyBuilder_Women = 3, Energy_Bonus_Sweat = 2, "
                  "Energy_Bonus_ColorMatching_Machine = 2, Sweating_Timer = 1000 } }"),
              0);
    game_ = std::make_unique<TGame>();
  }
  void TearDown() override {
    game_.reset();
    CustomerTest::TearDown();
  }
  std::shared_ptr<C> InLevel(const std::string& type, const std::string& extras = "") {
    auto customer = MakeCustomer(type, extras);
    customer->SetPosition(100, 100);
    customer->SetVisible(true);
    customer->SetGame(&game_->Model());
    return customer;
  }
  std::shared_ptr<TMachines> Machine() {
    auto machine = BareMachine();
    machine->SetGame(&game_->Model());
    return machine;
  }

  std::unique_ptr<TGame> game_;
};

TEST_F(CustomerInLevelTest, APendingRequestCostsEnergyOnTheLevelsTimerInsteadOfTheWaitingOne) {
  auto customer = InLevel("Runner", "sTowelEvent = '1,'");  // energy 8, waitDecay 2000
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, Machine());
  customer->FillGoals();
  customer->CheckRequests();
  ASSERT_EQ(customer->GetRequest(), kItemTowel);
  customer->SetEnergy(8);  // the seat's colour match gave some
  Tick(*customer, 1, 2999);
  EXPECT_EQ(customer->GetEnergy(), 8);
  Tick(*customer, 1, 1);
  EXPECT_EQ(customer->GetEnergy(), 6);
  Tick(*customer, 1, 3000);
  EXPECT_EQ(customer->GetEnergy(), 4);
}

TEST_F(CustomerInLevelTest, APanickingCustomerFleesAfterTheLevelsDelayAndIsTallied) {
  auto customer = InLevel("Runner");
  customer->SetEnergy(0);
  customer->SetState(C::kStateAngry);
  Tick(*customer, 1, 20);
  ASSERT_EQ(customer->GetState(), C::kStatePanic);
  Tick(*customer, 1, 1499);
  EXPECT_EQ(customer->GetState(), C::kStatePanic);
  Tick(*customer, 1, 1);
  EXPECT_EQ(customer->GetState(), C::kStateFleeing);
  EXPECT_EQ(game_->Model().GetCustomerTally(1), 1);
}

// One who ran out of hearts on her machine has given up and is tallied as lost as she turns
// to go; she keeps her seat until she is off it. A power bar that finishes every goal, handed
// to her in those moments, must not bring her back: she would wait for the shower, shower,
// and be tallied a second time, as served (the day's card then counts more customers than
// came).
TEST_F(CustomerInLevelTest, OneWhoRanOffOutOfHeartsIsTalliedOnceWhateverReachesHerOnTheWayOut) {
  auto customer = InLevel("Runner");
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, Machine());
  ASSERT_TRUE(customer->IsWorkingOut());
  customer->SetEnergy(0);
  Tick(*customer, 1, 20);
  ASSERT_EQ(customer->GetState(), C::kStatePanic);
  Tick(*customer, 1, 1500);
  ASSERT_EQ(customer->GetState(), C::kStateFleeing);
  ASSERT_EQ(game_->Model().GetCustomerTally(1), 1);

  auto bar = TRequestItem::Create("images/accessories/powerup/normal.xml", kItemPowerUp, C::kEntryLayer);
  bar->SetEnergyValue(C::kEnergyFinishGoals);
  customer->GiveItem(bar, kItemPowerUp);
  EXPECT_TRUE(customer->IsLeaving()) << "still on her way out";
  EXPECT_FALSE(customer->AreAllGoalsDone()) << "nothing of her workout is done for one who gave up";

  // The player takes whoever can be taken to the shower; the day plays on until she is gone.
  for (int tick = 0; tick < 500 && !customer->IsGone(); ++tick) {
    if (customer->IsPickable() && !customer->HasShowered() && customer->GetState() != C::kStateInShower)
      customer->UseShower(true, nullptr);
    Tick(*customer, 1, 20);
  }
  EXPECT_TRUE(customer->IsGone());
  EXPECT_EQ(game_->Model().GetCustomerTally(1), 1);
  EXPECT_EQ(game_->Model().GetCustomerTally(0), 0) << "one customer, tallied once";
}

// Out of hearts and waving, a customer turns to go whatever comes next: a cheer reaching him
// then paid and gave a heart to one walking out a moment later ("Cheered on" beside "Bye!").
TEST_F(CustomerInLevelTest, ACustomerOutOfHeartsTakesNoCheer) {
  auto customer = InLevel("Double");
  customer->SeatOnMachine(kGoalStrength, 1.0f, 0, Machine());
  customer->SetEnergy(0);
  Tick(*customer, 1, 20);
  ASSERT_EQ(customer->GetState(), C::kStatePanic);
  const int cash = game_->Model().GetScoreBoard() ? game_->Model().GetScoreBoard()->GetScore() : 0;
  customer->OnRelationshipBonus(0, 0, C::kEventFromBodyBuilder);
  EXPECT_EQ(customer->GetEnergy(), 0);
  EXPECT_EQ(game_->Model().GetScoreBoard() ? game_->Model().GetScoreBoard()->GetScore() : 0, cash);
  Tick(*customer, 1, 1500);
  EXPECT_EQ(customer->GetState(), C::kStateFleeing);
}

TEST_F(CustomerInLevelTest, RelationshipBonusesReachOnlyTheOtherGroup) {
  struct Case {
    const char* type;
    int code;
    int energy;
  } const cases[] = {
      {"Double", C::kEventFromBodyBuilder, 8},  // id 7 takes 2001
      {"Double", C::kEventFromSportsWoman, 5},
      {"Pair", C::kEventFromSportsWoman, 8},    // id 1 takes 2002
      {"Pair", C::kEventFromBodyBuilder, 5},
      {"Runner", C::kEventFromSportsWoman, 8},  // id 3
  };
  for (const Case& c : cases) {
    auto customer = InLevel(c.type);
    customer->SetEnergy(5);
    customer->OnRelationshipBonus(0, 0, c.code);
    EXPECT_EQ(customer->GetEnergy(), c.energy) << c.type << " " << c.code;
  }
}

// A sweating neighbour costs the customer hearts, and the screen tells whom and why: a sad
// face flies from the sweating neighbour (the event's point) to the customer, and a word
// over her names the cause.
TEST_F(CustomerInLevelTest, ASweatingNeighbourCostsEnergyAndShowsFromWhomToWhom) {
  const std::string strings =
      R"(<?xml version="1.0"?><Workbook xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"><Worksheet><Table>)"
      R"(<Row><Cell><Data ss:Type="String">sweatyNeighbour</Data></Cell><Cell><Data ss:Type="String">Sweaty!</Data></Cell></Row>)"
      R"(</Table></Worksheet></Workbook>)";
  TStringTable* table = platform_->GetStringTable();
  table->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  struct ForgetStrings {
    TStringTable* table;
    ~ForgetStrings() { table->Clear(); }
  } forget{table};
  auto customer = InLevel("Runner");
  const size_t texts = game_->Model().GetFloatingTexts().size();
  customer->OnSweatPenalty(400, 110);
  EXPECT_EQ(customer->GetEnergy(), 6);
  const auto& shown = game_->Model().GetFloatingTexts();
  ASSERT_EQ(shown.size(), texts + 2);
  std::shared_ptr<TMovingParticle> face, word;
  for (size_t i = texts; i < shown.size(); ++i) (shown[i]->GetText() ? word : face) = shown[i];
  ASSERT_TRUE(face && word);
  EXPECT_EQ(face->GetPosition(), (TGamePoint{400, 110})) << "it starts at the sweating neighbour";
  EXPECT_EQ(face->GetTarget(), customer->GetPosition()) << "it lands on the customer losing hearts";
  EXPECT_NE(std::string(word->GetText()->GetString().c_str()).find("Sweaty!"), std::string::npos);
  const TRect frame = customer->GetBounds(0);
  EXPECT_GE(word->GetPosition().x, frame.left) << "the word is over her";
  EXPECT_LE(word->GetPosition().x, frame.right) << "the word is over her";
}

TEST_F(CustomerInLevelTest, AMatchingColourGivesEnergyOnceAndADifferentOneIsTakenOver) {
  auto customer = InLevel("Runner", "nColorMatchColor = 2");
  customer->SetEnergy(4);
  auto machine = Machine();
  machine->SetMatchColor(2);
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, machine);
  EXPECT_EQ(customer->GetEnergy(), 6);
  EXPECT_EQ(machine->GetMatchCount(), 1);
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, machine);  // resumed on its own machine
  EXPECT_EQ(customer->GetEnergy(), 6);
  EXPECT_EQ(machine->GetMatchCount(), 1);

  auto other = Machine();
  other->SetMatchColor(3);
  customer->SeatOnMachine(kGoalCardio, 1.0f, 0, other);
  EXPECT_EQ(other->GetColorCode(), 2);
  EXPECT_EQ(other->GetMatchCount(), 0);
  EXPECT_EQ(customer->GetEnergy(), 6);
}

// Her machine done with its part while another kind of goal is left, a customer says so and
// what she needs next: the bar that went and her hearts running down would not tell the
// player where she goes now. The word floats away; her bubble keeps showing the workout she
// needs. With every goal done, the shower's bubble says it instead.
TEST_F(CustomerInLevelTest, AMachineDoneWithHerWhileGoalsAreLeftSaysWhatSheNeedsNext) {
  const std::string strings =
      R"(<?xml version="1.0"?><Workbook xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet"><Worksheet><Table>)"
      R"(<Row><Cell><Data ss:Type="String">cardioDone</Data></Cell><Cell><Data ss:Type="String">Cardio done!</Data></Cell></Row>)"
      R"(<Row><Cell><Data ss:Type="String">strengthDone</Data></Cell><Cell><Data ss:Type="String">Strength done!</Data></Cell></Row>)"
      R"(<Row><Cell><Data ss:Type="String">dropNeedsCardio</Data></Cell><Cell><Data ss:Type="String">Needs cardio</Data></Cell></Row>)"
      R"(<Row><Cell><Data ss:Type="String">dropNeedsStrength</Data></Cell><Cell><Data ss:Type="String">Needs strength</Data></Cell></Row>)"
      R"(</Table></Worksheet></Workbook>)";
  TStringTable* table = platform_->GetStringTable();
  table->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  struct ForgetStrings {
    TStringTable* table;
    ~ForgetStrings() { table->Clear(); }
  } forget{table};
  struct Case {
    const char* what;
    const char* type;
    int kind, number;
    std::string word;  // empty: none said
    int bubble;        // the icon her bubble shows once the machine is done with her
  } const cases[] = {
      {"strength done, cardio left", "Pair", kGoalStrength, 9, "Strength done!<br>Needs cardio", TReqBubble::kCardioIcon},
      {"cardio done, strength left", "Pair", kGoalCardio, 0, "Cardio done!<br>Needs strength", TReqBubble::kStrengthIcon},
      {"her only goal done", "Runner", kGoalCardio, 0, "", C::kRequestShower},
  };
  // The words said since `from`, without the outline they are drawn with.
  const auto saidSince = [&](size_t from) {
    std::vector<std::string> said;
    const auto& texts = game_->Model().GetFloatingTexts();
    for (size_t i = from; i < texts.size(); ++i) {
      if (!texts[i]->GetText()) continue;
      std::string text = texts[i]->GetText()->GetString().c_str();
      const std::string outline = C::kTextOutline;
      if (text.rfind(outline, 0) == 0) text = text.substr(outline.size());
      if (text.size() >= 10 && text.substr(text.size() - 10) == "</outline>") text.resize(text.size() - 10);
      said.push_back(text);
    }
    return said;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto customer = InLevel(c.type);
    customer->SeatOnMachine(c.kind, 1.0f, c.number, Machine());
    const size_t before = game_->Model().GetFloatingTexts().size();
    for (int tick = 0; tick < 16; ++tick) customer->FillGoals();
    EXPECT_TRUE(saidSince(before).empty()) << "nothing said before the goal is done";
    EXPECT_EQ(customer->GetBubble()->GetShownIcon(), -1) << "no bubble while she works out";
    customer->FillGoals();
    EXPECT_EQ(customer->GetBubble()->GetShownIcon(), c.bubble);
    const std::vector<std::string> said = saidSince(before);
    if (c.word.empty()) {
      EXPECT_TRUE(said.empty());
      EXPECT_EQ(customer->GetRequest(), C::kRequestShower);
    } else {
      EXPECT_EQ(said, std::vector<std::string>{c.word});
      EXPECT_EQ(customer->GetRequest(), C::kRequestNone);
    }
  }
}

// The workout a customer waits for stays in her bubble while she is anywhere but on a machine
// that works it: carried, back on her own machine, parked on the mat. It goes once she is
// seated where she can work it (a rowing machine works both), when her hearts run out and she
// turns to go, and when a power bar finishes her goals (the shower's bubble then). It asks
// nothing of Kesh: her hearts run down at the waiting pace, as they did without it.
TEST_F(CustomerInLevelTest, TheWorkoutSheWaitsForStaysInHerBubbleUntilSheIsWhereSheCanWorkIt) {
  constexpr int kBench = 9, kTreadmill = 0, kRowing = 15, kMat = 21;
  // Pair: a cardio and a strength goal; the bench done with her, she waits for cardio.
  const auto waiting = [&] {
    auto customer = InLevel("Pair");
    auto bench = Machine();
    customer->SeatOnMachine(kGoalStrength, 1.0f, kBench, bench);
    for (int tick = 0; tick < 17; ++tick) customer->FillGoals();
    EXPECT_EQ(customer->GetNextWorkout(), kGoalCardio);
    EXPECT_EQ(customer->GetBubble()->GetShownIcon(), TReqBubble::kCardioIcon);
    return std::pair{customer, bench};
  };
  const auto shown = [](C& customer) { return customer.GetBubble()->GetShownIcon(); };
  {
    SCOPED_TRACE("waiting on the bench: the waiting pace, not a request's");
    auto [customer, bench] = waiting();
    customer->SetEnergy(8);
    customer->SetState(C::kStateWaiting);
    customer->ResetWaitTimer();
    Tick(*customer, 3, 2000);  // Pair loses a point every 2 s waiting; a request 2 every 3 s
    EXPECT_EQ(customer->GetEnergy(), 5);
    EXPECT_EQ(shown(*customer), TReqBubble::kCardioIcon);
  }
  struct Move {
    const char* what;
    int kind, number;
    int bubble;  // the icon shown after
  } const moves[] = {
      {"back on her own bench", kGoalStrength, kBench, TReqBubble::kCardioIcon},
      {"parked on the mat", kWorkoutMat, kMat, TReqBubble::kCardioIcon},
      {"on a treadmill", kGoalCardio, kTreadmill, -1},
      {"on a rowing machine", kWorkoutBoth, kRowing, -1},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    auto [customer, bench] = waiting();
    customer->SeatOnMachine(move.kind, 1.0f, move.number, move.number == kBench ? bench : Machine());
    EXPECT_EQ(shown(*customer), move.bubble);
    if (move.bubble == -1) EXPECT_TRUE(customer->IsWorkingOut());
  }
  {
    SCOPED_TRACE("a power bar finishes her goals");
    auto [customer, bench] = waiting();
    auto bar = TRequestItem::Create("images/accessories/powerup/normal.xml", kItemPowerUp, 503);
    bar->SetEnergyValue(C::kEnergyFinishGoals);
    customer->GiveItem(bar, kItemPowerUp);
    EXPECT_EQ(customer->GetRequest(), C::kRequestShower);
    EXPECT_EQ(shown(*customer), C::kRequestShower);
  }
  {
    SCOPED_TRACE("out of hearts, she turns to go");
    auto [customer, bench] = waiting();
    customer->SetEnergy(0);
    customer->SetState(C::kStateAngry);
    Tick(*customer, 1, 20);
    ASSERT_EQ(customer->GetState(), C::kStatePanic);
    // Out of hearts she can no longer be taken to a machine: what she needed goes with her.
    EXPECT_EQ(shown(*customer), -1) << "gone as she turns to go";
    Tick(*customer, 1, 1500);
    ASSERT_EQ(customer->GetState(), C::kStateFleeing);
    EXPECT_EQ(shown(*customer), -1);
    EXPECT_EQ(customer->GetNextWorkout(), kNoGoal);
  }
}

// Customers one after another on one machine put their used towels down beside it: each on a
// row of its own while the rows last, never on an item still lying there (it would hide it);
// a row tidied up is taken again.
TEST_F(CustomerInLevelTest, UsedItemsPutDownBesideAMachineNeverLieOnEachOther) {
  auto machine = Machine();
  const auto leaveATowel = [&] {
    auto customer = InLevel("Runner");
    customer->SeatOnMachine(kGoalCardio, 1.0f, 0, machine);
    auto towel = TRequestItem::Create("assets/images/accessories/towel/normal.xml", kItemTowel, C::kEntryLayer);
    customer->GiveItem(towel, kItemTowel);
    return towel;
  };
  std::vector<std::shared_ptr<TRequestItem>> towels;
  for (int i = 0; i < 3; ++i) towels.push_back(leaveATowel());
  for (size_t a = 0; a < towels.size(); ++a)
    for (size_t b = a + 1; b < towels.size(); ++b)
      EXPECT_NE(towels[a]->GetPosition(), towels[b]->GetPosition()) << "towels " << a << " and " << b;
  EXPECT_EQ(game_->Model().GetFloorItems().size(), 3u);

  const TGamePoint tidied = towels[1]->GetPosition();
  game_->Model().RemoveFloorItem(towels[1]);
  EXPECT_EQ(leaveATowel()->GetPosition(), tidied);
}

// Nobody tidies up: towels and empty bottles left beside one machine each still show. With its
// three rows taken, the next ones lie lower down beside it, clear of the HUD's panel; none is
// put down on one that lies there.
TEST_F(CustomerInLevelTest, UsedItemsLeftUntidiedBesideAMachineEachStillShow) {
  constexpr int kApart = 25;  // closer than this both ways, the later item hides the other
  struct Case {
    const char* what;
    int machineY;
    size_t items;
  } const cases[] = {
      {"mid-floor", 300, 5},
      // The second lower row would reach under the panel: the fifth lies half an item aside.
      {"just above the panel", 400, 5},
  };
  const struct {
    const char* picture;
    int kind;
  } kinds[] = {{"assets/images/accessories/towel/normal.xml", kItemTowel},
               {"assets/images/accessories/bottle/normal.xml", kItemWater}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto machine = BareMachine(300, c.machineY);
    machine->SetGame(&game_->Model());
    machine->AddState(AddSizedAnimation("seat", 1, 120, 110, 0, 0, "assets/images/machines/").c_str());
    machine->ShowFrame(0, 0);
    std::vector<std::shared_ptr<TRequestItem>> left;
    for (size_t i = 0; i < c.items; ++i) {
      auto customer = InLevel("Runner");
      customer->SeatOnMachine(kGoalCardio, 1.0f, 0, machine);
      const auto& kind = kinds[i % 2];
      auto item = TRequestItem::Create(kind.picture, kind.kind, C::kEntryLayer);
      customer->GiveItem(item, kind.kind);
      left.push_back(item);
    }
    ASSERT_EQ(game_->Model().GetFloorItems().size(), c.items);
    const TRect hud = TScoreBoard::CoveredFloor();
    for (size_t a = 0; a < left.size(); ++a) {
      const TGamePoint at = left[a]->GetPosition();
      EXPECT_FALSE(TRect(at.x, at.y, at.x + 32, at.y + 32).Overlaps(hud)) << "item " << a << " under the panel";
      for (size_t b = 0; b < a; ++b) {
        const TGamePoint other = left[b]->GetPosition();
        EXPECT_FALSE(std::abs(at.x - other.x) < kApart / 2 && std::abs(at.y - other.y) < kApart)
            << "item " << a << " at " << at.x << "," << at.y << " lies on item " << b << " at " << other.x << ","
            << other.y;
      }
    }
    for (const auto& item : left) game_->Model().RemoveFloorItem(item);
  }
}

}  // namespace
}  // namespace customer_test
