// A carried customer over machines: what a drop does on each kind of machine (seat, refuse,
// send the heroine, nothing), how hovering shows the customer on the machine, and how the
// machine passes on its customer's events.
#include "game/gym/machines/machines.h"

#include "core/sprite/text_sprite.h"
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
  enum Outcome { kSeated, kRefusedBroken, kRefusedDirty, kNothing };
  struct Case {
    const char* what;
    const char* machineName;
    int state;  // machine state before the drop
    bool occupied;
    Outcome outcome;
  } const cases[] = {
      {"wanted, free and working", "Treadmill1", TMachines::kStateNormal, false, kSeated},
      {"wanted but broken", "Treadmill1", TMachines::kStateBroken, false, kRefusedBroken},
      {"wanted but dirty", "Treadmill1", TMachines::kStateDirty, false, kRefusedDirty},
      {"not wanted", "Bench1", TMachines::kStateNormal, false, kNothing},
      {"not wanted and broken", "Bench1", TMachines::kStateBroken, false, kNothing},
      {"wanted but taken", "Treadmill1", TMachines::kStateNormal, true, kNothing},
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
    const bool refused = c.outcome == kRefusedBroken || c.outcome == kRefusedDirty;
    EXPECT_EQ(machine->GetMessageText() != nullptr, refused);
    if (refused) {
      EXPECT_TRUE(machine->GetMessageText()->IsVisible());
      EXPECT_EQ(runner->GetState(), 0);
    }
    if (c.outcome == kNothing) {
      EXPECT_EQ(runner->GetState(), 5);
    }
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

  auto bench = Machine("Bench1");
  const TGamePoint before = runner->GetPosition();
  EXPECT_TRUE(bench->OnMouseMoveCarrying(kOnMachine, runner));  // not wanted: the pointer is over it all the same
  EXPECT_EQ(runner->GetPosition(), before);
  EXPECT_EQ(runner->GetState(), 5);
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
}

}  // namespace
}  // namespace gym_object_test
