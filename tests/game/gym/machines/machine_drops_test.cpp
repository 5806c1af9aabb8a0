// A carried customer over machines: what a drop does on each kind of machine (seat, refuse,
// send the heroine, nothing), how hovering shows the customer on the machine, which of two
// overlapping machines the pointer answers to, and how the machine passes on its customer's
// events.
#include "game/gym/machines/machines.h"

#include <fstream>
#include <sstream>

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/sprite/text_sprite.h"
#include "game/gym/machines/machine_under_pointer.h"
#include "game/gym/model/level_model.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/machines/customer_bench.h"

namespace gym_object_test {
namespace {

class MachineDropsTest : public CustomerBenchTest {
 protected:
  void SetUp() override {
    CustomerBenchTest::SetUp();
    for (const char* look : {"normal", "running", "broken", "dirty"}) {
      AddArt(std::string("tm/treadmill1/") + look, 3, 120, 100);
      AddArt(std::string("bn/bench1/") + look, 3, 120, 100);
    }
    AddArt("tm/treadmill2/normal", 1, 120, 100);
    AddArt("bn/bench2/normal", 1, 120, 100);
    Data("Machines = {"
         " Treadmill1 = { sAssetPath = 'tm/treadmill1', nID = 1, nWorkOutType = 1, fModifierLvl = 1.5 },"
         " Bench1 = { sAssetPath = 'bn/bench1', nID = 10, nWorkOutType = 2, fModifierLvl = 1 } }");
  }
  // The game's own words, so that a test reads what the player reads.
  void LoadGameStrings() {
    std::ifstream file(std::string(FH_TEST_DATA_DIR) + "/../../../../assets/strings.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string strings = text.str();
    ASSERT_FALSE(strings.empty());
    TPlatform::GetInstance()->GetStringTable()->LoadFromMemory(strings.data(), strings.size(), "strings.xml");
  }
  // What the machine's message says now; empty without one.
  static std::string MessageOf(const TMachines& machine) {
    const TMovingParticle* message = machine.GetMessageText();
    if (!message || !message->IsVisible() || !message->GetText()) return "";
    return message->GetText()->GetString().c_str();
  }
  std::shared_ptr<TMachines> Machine(const char* name) {
    auto machine = TMachines::Create(TGymObjectEntry{name, 0, 0}, TGame::kObjectLayer);
    machine->SetGame(&Game().Model());
    machine->Setup(TGame::kObjectLayer);
    machines_.push_back(machine);
    return machine;  // at (60, 170): (100, 200) is on it
  }
  void TearDown() override {
    machines_.clear();
    CustomerBenchTest::TearDown();
  }

  std::vector<std::shared_ptr<TMachines>> machines_;
};

constexpr TGamePoint kOnMachine{100, 200};
constexpr TGamePoint kOffMachine{400, 500};

TEST_F(MachineDropsTest, EachKindOfDropHasItsOutcome) {
  LoadGameStrings();
  enum Outcome { kSeated, kRefused, kTakenBack };
  struct Case {
    const char* what;
    const char* machineName;
    int state;  // machine state before the drop
    bool occupied;
    Outcome outcome;
    const char* message;  // what the machine says; "" for nothing
  } const cases[] = {
      {"wanted, free and working", "Treadmill1", TMachines::kStateNormal, false, kSeated, ""},
      {"wanted but broken", "Treadmill1", TMachines::kStateBroken, false, kRefused, "Broken!"},
      {"wanted but dirty", "Treadmill1", TMachines::kStateDirty, false, kRefused, "Too dirty!"},
      // The customer goes back where it was picked up, and the player learns why.
      {"not wanted", "Bench1", TMachines::kStateNormal, false, kTakenBack, "Needs cardio"},
      {"not wanted and broken", "Bench1", TMachines::kStateBroken, false, kTakenBack, "Needs cardio"},
      {"wanted but taken", "Treadmill1", TMachines::kStateNormal, true, kTakenBack, "Someone's on it!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto machine = Machine(c.machineName);
    std::shared_ptr<TBrellumCustomer> other;
    if (c.occupied) {
      other = Customer("Runner");
      other->SetState(5);
      ASSERT_TRUE(machine->OnMouseUpCarrying(kOnMachine, other));
    }
    if (c.state == TMachines::kStateBroken) machine->SetBroken(true);
    if (c.state == TMachines::kStateDirty) machine->SetDirty(true);
    auto runner = Carried("Runner");

    EXPECT_FALSE(machine->OnMouseUpCarrying(kOffMachine, runner));
    EXPECT_TRUE(machine->OnMouseUpCarrying(kOnMachine, runner));

    const bool seated = c.outcome == kSeated;
    EXPECT_EQ(machine->GetCustomer() == runner, seated);
    EXPECT_EQ(runner->GetMachine() == machine, seated);
    if (seated) {
      EXPECT_EQ(machine->GetState(), TMachines::kStateRunning);
      EXPECT_EQ(runner->GetPosition(), machine->GetPosition());
      EXPECT_EQ(runner->GetHome(), machine->GetPosition());
    }
    EXPECT_NE(MessageOf(*machine).find(c.message), std::string::npos) << MessageOf(*machine);
    EXPECT_EQ(MessageOf(*machine).empty(), std::string(c.message).empty()) << MessageOf(*machine);
    if (c.outcome == kRefused) EXPECT_EQ(runner->GetState(), 0);
    if (c.outcome == kTakenBack) EXPECT_EQ(runner->GetState(), 5) << "its own release takes it back";
  }
}

// What a drop a free working machine does not take says: what the customer needs instead.
TEST_F(MachineDropsTest, ADropTheMachineDoesNotTakeSaysWhatTheCustomerNeeds) {
  LoadGameStrings();
  struct Case {
    const char* what;
    const char* customer;
    const char* machineName;
    bool cardioDone;  // the customer's goal worked off first
    const char* message;
  } const cases[] = {
      {"a runner on a bench", "Runner", "Bench1", false, "Needs cardio"},
      {"a lifter on a treadmill", "Lifter", "Treadmill1", false, "Needs strength"},
      {"a runner done with cardio", "Runner", "Treadmill1", true, "Wants a shower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto customer = Carried(c.customer);
    if (c.cardioDone) {
      auto treadmill = Machine("Treadmill1");
      ASSERT_TRUE(treadmill->OnMouseUpCarrying(kOnMachine, customer));
      for (int tick = 0; tick < 20; ++tick) customer->FillGoals();
      ASSERT_TRUE(customer->AreAllGoalsDone());
      customer->SetState(5);
    }
    auto machine = Machine(c.machineName);
    EXPECT_TRUE(machine->OnMouseUpCarrying(kOnMachine, customer));
    EXPECT_NE(machine->GetCustomer(), customer);
    EXPECT_NE(MessageOf(*machine).find(c.message), std::string::npos) << MessageOf(*machine);
  }
}

// A refused drop's word stands clear of the pointer's hand, wherever on the machine the
// customer was let go, and still over the machine refused: over the machine's middle, the
// hand covered the word of a drop on the machine's upper half. A drop that leaves it where it
// was (low on the machine, or beside the word) does not move it.
TEST_F(MachineDropsTest, ARefusedDropsWordStandsClearOfThePointersHand) {
  LoadGameStrings();
  struct Case {
    TGamePoint drop;
    bool moves;
  } const cases[] = {
      {{100, 191}, true}, {{120, 205}, true}, {{150, 200}, true},  {{100, 230}, false},
      {{100, 278}, false}, {{62, 200}, false}, {{178, 200}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "let go at " << c.drop.x << "," << c.drop.y);
    auto machine = Machine("Treadmill1");
    machine->SetDirty(true);
    ASSERT_TRUE(machine->IsOnMachine(c.drop));
    ASSERT_TRUE(machine->OnMouseUpCarrying(c.drop, Carried("Runner")));
    ASSERT_NE(MessageOf(*machine).find("Too dirty!"), std::string::npos);
    const TMovingParticle& word = *machine->GetMessageText();
    const TGamePoint at = machine->GetPosition();
    const TDrawSpec onScreen(TVec2{static_cast<float>(at.x), static_cast<float>(at.y)}, 1.0f, 1.0f, 0);
    const TRect lines = word.GetText()->GetDrawnLinesBounds(TDrawSpec::Combine(word.GetSpec(), onScreen));
    ASSERT_LT(lines.top, lines.bottom);
    const TRect hand = TLevelModel::PointerHandAt(c.drop);
    const std::string where = "the word at (" + std::to_string(lines.left) + "," + std::to_string(lines.top) + ")-(" +
                              std::to_string(lines.right) + "," + std::to_string(lines.bottom) + ")";
    EXPECT_FALSE(lines.Overlaps(hand)) << where;
    const TRect bounds = machine->GetBounds(0);
    EXPECT_TRUE(bounds.left <= lines.left && lines.right <= bounds.right && bounds.top <= lines.top &&
                lines.bottom <= bounds.bottom)
        << where << " is not over the machine";
    EXPECT_EQ(word.GetTarget() != (TGamePoint{bounds.Width() / 2, bounds.Height() / 2}), c.moves) << where;
  }
}

TEST_F(MachineDropsTest, ARefusalMessageNamesWhatIsWrong) {
  auto broken = Machine("Treadmill1");
  broken->SetBroken(true);
  broken->OnMouseUpCarrying(kOnMachine, Carried("Runner"));
  auto dirty = Machine("Treadmill1");
  dirty->SetDirty(true);
  dirty->OnMouseUpCarrying(kOnMachine, Carried("Runner"));
  // The string table of the bench has no texts: the labels show through its look-up.
  EXPECT_GE(LogLinesWith("brokenMachine"), 1);
  EXPECT_GE(LogLinesWith("dirtyMachine"), 1);
}

// The message's two seconds restart on a refusal and when they run out; a "full of water"
// message shown meanwhile goes with the time left.
TEST_F(MachineDropsTest, OnlyARefusalRestartsTheMessagesTwoSeconds) {
  const auto visibleAfter = [](TMachines& machine, int ms) {
    for (int spent = 0; spent < ms; spent += 20) machine.Update(20);
    return machine.GetMessageText() && machine.GetMessageText()->IsVisible();
  };
  struct Case {
    const char* what;
    bool refusalFirst;   // the first message is a refusal (else "full of water")
    bool refusalSecond;  // likewise the message shown 1.5 s later
    bool visibleLater;   // visible 1 s after the second message
  } const cases[] = {
      {"full of water twice", false, false, false},
      {"a refusal, then full of water", true, false, false},
      {"full of water, then a refusal", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto machine = Machine("Treadmill1");
    machine->SetDirty(true);
    const auto show = [&](bool refusal) {
      if (refusal)
        ASSERT_TRUE(machine->OnMouseUpCarrying(kOnMachine, Carried("Runner")));
      else
        machine->ShowFullOfWater();
    };
    show(c.refusalFirst);
    EXPECT_TRUE(visibleAfter(*machine, 1500));
    show(c.refusalSecond);
    EXPECT_EQ(visibleAfter(*machine, 1000), c.visibleLater);
    // Once run out, the next message has its whole two seconds again.
    EXPECT_FALSE(visibleAfter(*machine, 2000));
    machine->ShowFullOfWater();
    EXPECT_TRUE(visibleAfter(*machine, 1980));
    EXPECT_FALSE(visibleAfter(*machine, 20));
  }
}

// A definition whose workout is not its kind's (a bench written down as cardio) would seat
// runners the bench cannot train, whichever data file it comes from: it is logged, and the
// machine goes by its kind. A number of no kind (1000: kinds take ranges below the stations')
// is logged too.
TEST_F(MachineDropsTest, ADefinitionWhoseWorkoutIsNotItsKindsIsLoggedAndTheKindHolds) {
  Data("Machines.Mixed1 = { sAssetPath = 'bn/bench1', nID = 10, nWorkOutType = 1, fModifierLvl = 1 }"
       " Machines.Stray1 = { sAssetPath = 'bn/bench1', nID = 1000, nWorkOutType = 1, fModifierLvl = 1 }");
  auto machine = Machine("Mixed1");
  EXPECT_EQ(LogLinesWith("\"Mixed1\" has nWorkOutType 1, but its nID 10 makes it a bench, whose workout is 2"), 1);
  EXPECT_EQ(machine->GetWorkOutType(), kGoalStrength);

  auto runner = Carried("Runner");
  EXPECT_TRUE(machine->OnMouseUpCarrying(kOnMachine, runner));
  EXPECT_FALSE(machine->GetCustomer()) << "a runner has nothing to do on a bench";
  auto lifter = Carried("Lifter");
  EXPECT_TRUE(machine->OnMouseUpCarrying(kOnMachine, lifter));
  ASSERT_TRUE(machine->GetCustomer() == lifter) << "a lifter is what a bench is for";
  EXPECT_EQ(lifter->GetState(), TBrellumCustomer::FirstWorkoutState(10));
  lifter->FillGoals();
  EXPECT_GT(lifter->GetProgress(0), 0.0f) << "its strength goal fills";

  EXPECT_EQ(Machine("Stray1")->GetWorkOutType(), kGoalCardio);
  EXPECT_EQ(LogLinesWith("\"Stray1\" has nID 1000, which is in no machine kind's range"), 1);
  Machine("Treadmill1");
  EXPECT_EQ(LogLinesWith("\"Treadmill1\" has"), 0) << "a definition that fits its kind is not logged";
}

TEST_F(MachineDropsTest, HoveringShowsTheCustomerOnAMachineItWants) {
  auto machine = Machine("Treadmill1");
  auto runner = Carried("Runner");
  const int pose = TBrellumCustomer::FirstWorkoutState(machine->GetKindNumber());
  EXPECT_TRUE(machine->OnMouseMoveCarrying(kOnMachine, runner));
  EXPECT_EQ(runner->GetPosition(), machine->GetPosition());
  EXPECT_EQ(runner->GetState(), pose);
  EXPECT_EQ(machine->GetLocator()->GetFrame(), 0);  // highlighted

  EXPECT_FALSE(machine->OnMouseMoveCarrying(kOffMachine, runner));
  EXPECT_EQ(runner->GetState(), 5);  // carried again
  EXPECT_EQ(machine->GetLocator()->GetFrame(), 1);
}

// Over a machine that would not take the carried customer, the customer stays in its carried
// pose and the ring under the machine does not light: nothing there looks like a good place.
TEST_F(MachineDropsTest, HoveringOverAMachineThatWouldNotTakeTheCustomerLightsNothing) {
  struct Case {
    const char* what;
    const char* machineName;
    int state;
    bool occupied;
  } const cases[] = {
      {"not wanted", "Bench1", TMachines::kStateNormal, false},
      {"wanted but broken", "Treadmill1", TMachines::kStateBroken, false},
      {"wanted but dirty", "Treadmill1", TMachines::kStateDirty, false},
      {"wanted but taken", "Treadmill1", TMachines::kStateNormal, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto machine = Machine(c.machineName);
    if (c.occupied) {
      auto other = Carried("Runner");
      ASSERT_TRUE(machine->OnMouseUpCarrying(kOnMachine, other));
    }
    if (c.state == TMachines::kStateBroken) machine->SetBroken(true);
    if (c.state == TMachines::kStateDirty) machine->SetDirty(true);
    auto runner = Carried("Runner");
    const TGamePoint before = runner->GetPosition();
    EXPECT_TRUE(machine->OnMouseMoveCarrying(kOnMachine, runner)) << "the pointer is over it all the same";
    EXPECT_EQ(runner->GetPosition(), before);
    EXPECT_EQ(runner->GetState(), 5);
    EXPECT_EQ(machine->GetLocator()->GetFrame(), 1) << "the ring stays plain";
  }
}

// Where two machines' drop areas overlap, the pointer answers to one of them: the first in
// list order that would seat the carried customer, or else the first. Only that one shows
// her on it and lights its ring, and it is the one her drop goes to.
TEST_F(MachineDropsTest, WhereTwoMachinesOverlapThePointerAnswersToOne) {
  struct Case {
    const char* what;
    const char* first;
    const char* second;
    const char* carried;  // nobody when null
    size_t answering;     // 0 the first, 1 the second
    bool shown;           // she is shown on the answering machine
  } const cases[] = {
      {"both take her", "Treadmill1", "Treadmill1", "Runner", 0, true},
      {"only the first takes her", "Treadmill1", "Bench1", "Runner", 0, true},
      {"only the second takes her", "Bench1", "Treadmill1", "Runner", 1, true},
      {"neither takes her", "Bench1", "Bench1", "Runner", 0, false},
      {"nobody is carried", "Bench1", "Treadmill1", nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both on the same cell: they overlap wholly.
    const TMachineList machines{Machine(c.first), Machine(c.second)};
    const std::shared_ptr<TBrellumCustomer> carried = c.carried ? Carried(c.carried) : nullptr;
    const TMachines& answering = *machines[c.answering];
    const TMachines& other = *machines[1 - c.answering];
    EXPECT_EQ(MachineUnderPointer(machines, kOnMachine, carried).get(), &answering);
    EXPECT_EQ(MachineUnderPointer(machines, kOffMachine, carried), nullptr);

    MovePointerOverMachines(machines, kOnMachine, carried);
    if (carried) {
      const int pose = TBrellumCustomer::FirstWorkoutState(answering.GetKindNumber());
      EXPECT_EQ(carried->GetState() == pose && carried->GetPosition() == answering.GetPosition(), c.shown);
    }
    EXPECT_EQ(answering.GetLocator()->GetFrame(), c.shown || !carried ? 0 : 1);
    EXPECT_EQ(other.GetLocator()->GetFrame(), 1) << "the other ring stays plain";

    MovePointerOverMachines(machines, kOffMachine, carried);
    if (carried) EXPECT_EQ(carried->GetState(), 5) << "carried again";
    EXPECT_EQ(answering.GetLocator()->GetFrame(), 1);
  }
}

TEST_F(MachineDropsTest, OnTheUpgradeScreenLeavingAMachineChangesNothing) {
  auto machine = Machine("Treadmill1");
  auto runner = Carried("Runner");
  machine->OnMouseMoveCarrying(kOnMachine, runner);
  Game().Model().SetState(kLevelUpgradeScreen);
  EXPECT_FALSE(machine->OnMouseMoveCarrying(kOffMachine, runner));
  EXPECT_EQ(machine->GetLocator()->GetFrame(), 0);
  EXPECT_NE(runner->GetState(), 5);
}

TEST_F(MachineDropsTest, ASeatedCustomerLeavesItsMachineDirty) {
  auto machine = Machine("Treadmill1");
  auto runner = Carried("Runner");
  machine->OnMouseUpCarrying(kOnMachine, runner);
  machine->ReleaseCustomer();
  EXPECT_EQ(machine->GetCustomer(), nullptr);
  EXPECT_TRUE(machine->IsDirty());
  EXPECT_EQ(Game().Model().GetCleanupCount(), 1);
}

TEST_F(MachineDropsTest, TrainingNeedsTheSeatedCustomerEveryFrame) {
  auto machine = Machine("Treadmill1");
  auto runner = Carried("Runner");
  machine->OnMouseUpCarrying(kOnMachine, runner);
  EXPECT_TRUE(machine->ShowTrainingEffect(2.0f));
  EXPECT_FLOAT_EQ(runner->GetTrainingFactor(), 2.0f);
  EXPECT_TRUE(machine->GetTrainingEffect()->IsVisible());
  machine->Update(20);
  EXPECT_TRUE(machine->GetTrainingEffect()->IsVisible());  // asked for this frame
  machine->Update(20);
  EXPECT_FALSE(machine->GetTrainingEffect()->IsVisible());
}

TEST_F(MachineDropsTest, ARepairGivesTheSeatedCustomerItsBonus) {
  Data("KRBrellum_Setting = { Scoring_Define = { Energy_Bonus_Repair = 1.9 } }");
  game_.reset();  // the level reads its tuning when made
  auto machine = Machine("Treadmill1");
  auto runner = Carried("Runner");
  machine->OnMouseUpCarrying(kOnMachine, runner);
  const int energy = runner->GetEnergy();
  machine->SetBroken(true);
  machine->PlayLoop(TMachines::kStateNormal);
  machine->FinishRepair();
  EXPECT_EQ(runner->GetEnergy(), energy + 1);
  EXPECT_EQ(machine->GetState(), TMachines::kStateRunning);  // the workout goes on
}

TEST_F(MachineDropsTest, SeatingCustomersOfTheMachinesColourPaysAGrowingBonus) {
  Data("KRBrellum_Setting = { Scoring_Define = { Energy_Bonus_ColorMatching_Machine = 1 } }");
  game_.reset();  // the level reads its tuning when made
  auto machine = Machine("Treadmill1");
  machine->SetMatchColor(2);

  auto first = Carried("Runner", 2);  // energy 8 of 10
  machine->OnMouseUpCarrying(kOnMachine, first);
  EXPECT_EQ(machine->GetMatchCount(), 1);
  EXPECT_EQ(first->GetEnergy(), 9);
  EXPECT_EQ(machine->GetMatchText()->GetText(), str(" x2"));  // what the next match pays

  machine->ReleaseCustomer();
  machine->SetDirty(false);
  auto second = Carried("Runner", 2);
  machine->OnMouseUpCarrying(kOnMachine, second);
  EXPECT_EQ(machine->GetMatchCount(), 2);
  EXPECT_EQ(second->GetEnergy(), 9);

  machine->ReleaseCustomer();
  machine->SetDirty(false);
  auto other = Carried("Runner", 3);  // another colour: the machine takes it and starts again
  machine->OnMouseUpCarrying(kOnMachine, other);
  EXPECT_EQ(machine->GetColorCode(), 3);
  EXPECT_EQ(machine->GetMatchCount(), 0);
  EXPECT_FALSE(machine->GetMatchText()->IsVisible());
  EXPECT_EQ(other->GetEnergy(), 8);
}

TEST_F(MachineDropsTest, NeighbourEventsReachTheSeatedCustomer) {
  Data("KRBrellum_Setting = { Scoring_Define = { Energy_Bonus_Sweat = 2, Energy_Bonus_BodyBuilder_Women = 1 } }");
  game_.reset();
  auto machine = Machine("Treadmill1");
  machine->OnCustomerEvent(TMachines::kEventSweat, 10, 10);  // free: nobody to reach
  auto runner = Carried("Runner");  // id 3: a relationship bonus of the second kind reaches it
  machine->OnMouseUpCarrying(kOnMachine, runner);
  struct Case {
    int code;
    int change;
  } const cases[] = {{TMachines::kEventSweat, -2}, {TMachines::kEventRelationship2, 1},
                     {TMachines::kEventRelationship1, 0}, {1234, 0}};
  for (const Case& c : cases) {
    const int energy = runner->GetEnergy();
    machine->OnCustomerEvent(c.code, 400, 170);
    EXPECT_EQ(runner->GetEnergy(), energy + c.change) << c.code;
  }
  // Walking off her machine (out of hearts, or done), she is no neighbour any more: no cheer
  // and no sweat reaches her, nor their words and points.
  for (const int leaving : {TBrellumCustomer::kStateFleeing, TBrellumCustomer::kStateLeaving}) {
    runner->SetState(leaving);
    ASSERT_TRUE(runner->IsLeaving());
    ASSERT_EQ(machine->GetCustomer(), runner);
    for (const Case& c : cases) {
      const int energy = runner->GetEnergy();
      machine->OnCustomerEvent(c.code, 400, 170);
      EXPECT_EQ(runner->GetEnergy(), energy) << "leaving state " << leaving << ", event " << c.code;
    }
  }
}

}  // namespace
}  // namespace gym_object_test
