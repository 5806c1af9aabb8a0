// Machines on their own: names with upgrade digits, states, placement on the grid, the
// locator and the obstacle the heroine walks around, hit rectangles, dirt and repair, the
// colour-match counter, the task badge and the timed decorations.
#include "game/gym/machines/machines.h"

#include "core/sprite/text_sprite.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/model/object_tags.h"
#include "game/sprite/moving_particle.h"
#include "tests/game/gym/machines/gym_object_fixture.h"

namespace gym_object_test {
namespace {

class MachinesTest : public GymObjectTest {
 protected:
  void SetUp() override {
    GymObjectTest::SetUp();
    // A treadmill (120 x 100 frames) and a stretching mat (80 x 60), with the second and
    // third looks their folders' siblings hold.
    for (const char* look : {"normal", "running", "broken", "dirty"}) AddArt(std::string("tm/treadmill1/") + look, 3, 120, 100);
    AddArt("tm/treadmill2/normal", 1, 120, 100);
    AddArt("mat/mat1/normal", 2, 80, 60);
    AddArt("mat/mat2/normal", 1, 80, 60);
    AddArt("mat/mat3/normal", 1, 70, 50);
    Data("Machines = {"
         " Treadmill1 = { sAssetPath = 'tm/treadmill1', nID = 1, nWorkOutType = 1, fModifierLvl = 1.5, nCost = 100 },"
         " Mat1 = { sAssetPath = 'mat/mat1', nID = 21, nWorkOutType = 4, fModifierLvl = 2, nCost = 50 },"
         " Odd1 = { sAssetPath = 'tm/treadmill1', nID = 5, nWorkOutType = 2 } }");
  }

  std::shared_ptr<TMachines> Make(const char* name, int column = 0, int row = 0, bool withGame = true) {
    auto machine = TMachines::Create(TGymObjectEntry{name, column, row}, TGame::kObjectLayer);
    if (withGame) machine->SetGame(&Game().Model());
    machine->Setup(TGame::kObjectLayer);
    return machine;
  }
};

TEST_F(MachinesTest, ANormalMachineHasFiveStatesAndStandsOnItsGridCell) {
  auto machine = Make("Treadmill1", 1, 2);
  EXPECT_EQ(machine->GetStateCount(), 5);
  EXPECT_EQ(machine->GetKind(), kTagMachine);
  EXPECT_EQ(machine->GetKindNumber(), 1);
  EXPECT_EQ(machine->GetWorkOutType(), 1);
  EXPECT_FLOAT_EQ(machine->GetModifier(), 1.5f);
  EXPECT_EQ(machine->GetCost(), 100);
  EXPECT_EQ(machine->GetUpgradeLevel(), 1);
  EXPECT_TRUE(machine->IsVisible());
  EXPECT_FALSE(machine->IsPlaceholder());
  // The frame's bottom edge lies on the row's line.
  EXPECT_EQ(machine->GetPosition(), (TGamePoint{260, 490 - 100}));
  EXPECT_EQ(machine->GetBounds(-1).bottom, 490);
  EXPECT_EQ(machine->GetGridPosition(), (TGamePoint{1, 2}));
}

TEST_F(MachinesTest, GridColumnsAndRowsAreUnevenlySpaced) {
  struct Case {
    int column, row;
    TGamePoint at;
  } const cases[] = {{0, 0, {60, 170}}, {2, 1, {460, 280}}, {3, 3, {500, 430}}};
  for (const Case& c : cases) EXPECT_EQ(Make("Treadmill1", c.column, c.row)->GetPosition(), c.at);
}

TEST_F(MachinesTest, ACellOffTheGridIsClampedAndLogged) {
  EXPECT_EQ(Make("Treadmill1", 7, -1)->GetPosition(), (TGamePoint{500, 170}));
  EXPECT_GE(LogLinesWith("column 7 is off the grid"), 1);
  EXPECT_GE(LogLinesWith("row -1 is off the grid"), 1);
}

TEST_F(MachinesTest, AMatStandsLowerAndHasNoWorkLooksAndNoLocator) {
  auto mat = Make("Mat1", 0, 1);
  EXPECT_EQ(mat->GetStateCount(), 3);
  EXPECT_EQ(mat->GetLocator(), nullptr);
  EXPECT_EQ(mat->GetDirtSpot(0), nullptr);
  EXPECT_EQ(mat->GetPosition(), (TGamePoint{60, 380 - 60 + 25}));
}

TEST_F(MachinesTest, NamesEndingInZeroAndNineMakeHiddenMachines) {
  auto placeholder = Make("Treadmill0");
  EXPECT_TRUE(placeholder->IsPlaceholder());
  EXPECT_FALSE(placeholder->IsVisible());
  EXPECT_EQ(placeholder->GetStateCount(), 1);
  EXPECT_EQ(placeholder->GetFrame(), 0);
  EXPECT_FLOAT_EQ(placeholder->GetModifier(), 0.0f);
  EXPECT_EQ(placeholder->GetKindNumber(), 1);  // the definition of Treadmill1

  auto matPlaceholder = Make("Mat0");
  EXPECT_EQ(matPlaceholder->GetWidth(), 70);  // the third look of the mat

  auto special = Make("Treadmill9");
  EXPECT_TRUE(special->IsSpecial());
  EXPECT_FALSE(special->IsVisible());
  EXPECT_EQ(special->GetUpgradeLevel(), 1);
  EXPECT_EQ(special->GetName(), str("Treadmill1"));
  EXPECT_EQ(special->GetStateCount(), 5);
}

TEST_F(MachinesTest, TheLocatorLiesCentredUnderTheMachineAndIsTheHeroinesObstacle) {
  auto machine = Make("Treadmill1", 0, 0);  // at (60, 170), 120 x 100
  TUnderlayerAnimSprite* locator = machine->GetLocator();
  ASSERT_NE(locator, nullptr);
  EXPECT_EQ(locator->GetLayer(), TGame::kObjectLayer - 1000);
  EXPECT_EQ(locator->GetFrame(), 1);
  // x: 60 + 120 / 2 - 100 / 2 - 60 - 13; y: 270 - 20 / 2 - 20 / 5 - 170.
  EXPECT_EQ(locator->GetPosition(), (TGamePoint{-3, 86}));
  machine->UpdateHitRect();
  EXPECT_EQ(machine->GetObstacleRect(), TRect(57, 256, 157, 276));

  auto mat = Make("Mat1", 1, 0);  // at (260, 235), 80 x 60
  mat->UpdateHitRect();
  EXPECT_EQ(mat->GetObstacleRect(), TRect(240, 220, 340, 295));
}

TEST_F(MachinesTest, HitRectanglesDependOnTheWorkoutType) {
  auto machine = Make("Treadmill1", 0, 0);  // (60, 170)
  auto mat = Make("Mat1", 1, 0);            // (260, 235)
  struct Case {
    TMachines* target;
    TGamePoint point;
    bool hit;
  } const cases[] = {
      {machine.get(), {60, 190}, true},  {machine.get(), {59, 190}, false}, {machine.get(), {179, 279}, true},
      {machine.get(), {180, 200}, false}, {machine.get(), {100, 189}, false}, {machine.get(), {100, 280}, false},
      {mat.get(), {248, 247}, true},      {mat.get(), {247, 247}, false},    {mat.get(), {351, 346}, true},
      {mat.get(), {352, 300}, false},     {mat.get(), {300, 246}, false},    {mat.get(), {300, 347}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.target->IsOnMachine(c.point), c.hit) << c.target->GetName().c_str() << " " << c.point.x << "," << c.point.y;
  machine->SetVisible(false);
  EXPECT_FALSE(machine->IsOnMachine({100, 200}));
  EXPECT_FALSE(machine->OnMouseDownCarrying({100, 200}, nullptr));
  machine->SetVisible(true);
  EXPECT_TRUE(machine->OnMouseDownCarrying({100, 200}, nullptr));
  EXPECT_FALSE(machine->OnMouseDown({100, 200}));
  EXPECT_FALSE(machine->OnMouseUp({100, 200}));
  EXPECT_FALSE(machine->OnMouseMove({100, 200}));
}

// The first four kinds' numbers pick their group sounds; every other number, a new kind's
// too, picks none.
TEST_F(MachinesTest, SoundGroupsCoverFourRangesOfKindNumbers) {
  struct Range {
    int first, last, group;
  } const grouped[] = {{0, 2, 0}, {9, 11, 3}, {15, 17, 5}, {21, 23, 7}};
  for (int number = -1; number <= 60; ++number) {
    int group = -1;
    for (const Range& range : grouped)
      if (number >= range.first && number <= range.last) group = range.group;
    const TMachineKindInfo* kind = MachineKindOfNumber(number);
    EXPECT_EQ(TMachines::MachineGroupOfKind(number), group)
        << "nID " << number << (kind ? std::string(" (machine kind \"") + kind->name + "\")" : std::string())
        << (group < 0 ? ": only the first four kinds have a group sound; give a new kind soundGroup = -1 in "
                        "game/gym/model/object_kinds.cpp (game/gym/README.md, \"Adding a machine kind\")"
                      : "");
  }
}

TEST_F(MachinesTest, DirtDarkensTheMachineAndCountsAsCleanUpOnce) {
  auto machine = Make("Treadmill1");
  machine->SetDirty(true);
  EXPECT_TRUE(machine->IsDirty());
  EXPECT_EQ(Game().Model().GetCleanupCount(), 1);
  EXPECT_FLOAT_EQ(machine->GetSpec().color.r, 0.5f);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(machine->GetDirtSpot(i)->IsVisible()) << i;
  machine->SetDirty(true);  // dirt is not counted twice
  EXPECT_EQ(Game().Model().GetCleanupCount(), 1);

  machine->SetDirty(false);
  EXPECT_EQ(machine->GetState(), TMachines::kStateNormal);
  EXPECT_EQ(Game().Model().GetCleanupCount(), 0);
  EXPECT_FLOAT_EQ(machine->GetSpec().color.r, 1.0f);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(machine->GetDirtSpot(i)->IsVisible()) << i;

  Game().Model().AddCleanupCount(2);
  machine->SetDirty(false);  // cleaning a clean machine takes back no one else's clean-up
  EXPECT_EQ(Game().Model().GetCleanupCount(), 2);
}

TEST_F(MachinesTest, ABrokenMachineGetsDirtyOnlyAfterItsRepair) {
  Game().Model().AddCleanupCount(3);
  auto machine = Make("Treadmill1");
  machine->SetBroken(true);
  EXPECT_TRUE(machine->IsBroken());
  machine->ReleaseCustomer();  // the customer leaves while it is broken
  EXPECT_TRUE(machine->IsBroken());
  EXPECT_TRUE(machine->IsDirtPending());
  EXPECT_EQ(Game().Model().GetCleanupCount(), 3);

  machine->PlayLoop(TMachines::kStateNormal);  // the heroine's repair
  machine->FinishRepair();
  EXPECT_TRUE(machine->IsDirty());
  EXPECT_EQ(Game().Model().GetCleanupCount(), 4);
  machine->SetBroken(false);  // false does nothing
  EXPECT_TRUE(machine->IsDirty());
}

TEST_F(MachinesTest, ReleasingAClearMatLeavesItClean) {
  auto mat = Make("Mat1");
  mat->ReleaseCustomer();
  EXPECT_EQ(mat->GetState(), TMachines::kStateNormal);
  EXPECT_EQ(Game().Model().GetCleanupCount(), 0);
  auto machine = Make("Treadmill1");
  machine->ReleaseCustomer();
  EXPECT_TRUE(machine->IsDirty());
  EXPECT_EQ(Game().Model().GetCleanupCount(), 1);
}

TEST_F(MachinesTest, DirtSpotsPulseOneStepPerUpdateWhileDirty) {
  auto machine = Make("Treadmill1");
  const float before = machine->GetDirtSpot(1)->GetSpec().alpha;
  machine->Update(20);
  EXPECT_FLOAT_EQ(machine->GetDirtSpot(1)->GetSpec().alpha, before);  // clean: no pulse
  machine->SetDirty(true);
  machine->Update(20);
  EXPECT_FLOAT_EQ(machine->GetDirtSpot(0)->GetSpec().alpha, 0.98f);
  EXPECT_FLOAT_EQ(machine->GetDirtSpot(1)->GetSpec().alpha, 0.02f);
  EXPECT_FLOAT_EQ(machine->GetDirtSpot(2)->GetSpec().alpha, 0.52f);
  // The rising spot turns at full strength and falls again.
  int updates = 1;
  while (machine->GetDirtSpot(1)->GetSpec().alpha < 1.0f && updates < 100) machine->Update(20), ++updates;
  EXPECT_GE(updates, 50);
  EXPECT_LE(updates, 51);
  machine->Update(20);
  EXPECT_LT(machine->GetDirtSpot(1)->GetSpec().alpha, 1.0f);
}

TEST_F(MachinesTest, TheColourMatchCounterStopsAtSix) {
  auto machine = Make("Treadmill1");
  machine->AddColorMatch();
  EXPECT_EQ(machine->GetMatchCount(), 1);
  EXPECT_TRUE(machine->GetMatchText()->IsVisible());
  EXPECT_EQ(machine->GetMatchText()->GetText(), str(" x2"));
  for (int i = 0; i < 6; ++i) machine->AddColorMatch();
  EXPECT_EQ(machine->GetMatchCount(), 6);
  EXPECT_EQ(machine->GetMatchText()->GetText(), str(" x6"));
  machine->ResetColorMatch();
  EXPECT_EQ(machine->GetMatchCount(), 0);
  EXPECT_FALSE(machine->GetMatchText()->IsVisible());
}

TEST_F(MachinesTest, TheMatchColourTintsTheLocatorOrTheMatItself) {
  auto machine = Make("Treadmill1");
  machine->SetMatchColor(3);
  EXPECT_EQ(machine->GetColorCode(), 3);
  EXPECT_FLOAT_EQ(machine->GetLocator()->GetSpec().color.g, 0.0f);  // red
  EXPECT_FLOAT_EQ(machine->GetSpec().color.g, 1.0f);
  auto mat = Make("Mat1");
  mat->SetMatchColor(3);
  EXPECT_FLOAT_EQ(mat->GetSpec().color.g, 0.0f);
}

TEST_F(MachinesTest, TheTaskBadgeShowsOnlyWhileTasksArePending) {
  auto machine = Make("Treadmill1");
  TBrellumStateAnim* badge = machine->GetTaskBadge();
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->IsVisible());
  // At the bottom-right corner of the 120 x 100 frame.
  EXPECT_EQ(badge->GetPosition(), (TGamePoint{120, 100}));
  machine->SetPendingTasks(2);
  EXPECT_TRUE(badge->IsVisible());
  EXPECT_EQ(machine->GetPendingTasks(), 2);
  ASSERT_EQ(badge->GetChildren().size(), 1u);
  auto* number = dynamic_cast<TMovingParticle*>(badge->GetChildren()[0].get());
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetLayer(), badge->GetLayer() + 2);
  // Right beside the 16 x 12 tick and level with it: the number's 200-wide box hangs centred
  // on its point and starts a few pixels after the tick; its middle lies within the tick's
  // height.
  const int boxLeft = number->GetTarget().x - 200 / 2;
  EXPECT_GE(boxLeft, 16 + 1);
  EXPECT_LE(boxLeft, 16 + 6);
  EXPECT_GE(number->GetTarget().y, 0);
  EXPECT_LE(number->GetTarget().y, 12);

  machine->SetPendingTasks(-3);
  EXPECT_EQ(machine->GetPendingTasks(), 0);
  EXPECT_FALSE(badge->IsVisible());
  EXPECT_TRUE(badge->GetChildren().empty());
}

TEST_F(MachinesTest, AnExhaustedTaskNumberStaysAtZero) {
  auto machine = Make("Treadmill1");
  machine->SetPendingTasks(1);
  EXPECT_EQ(machine->GetTaskNumber(), 0);  // no heroine: she has no tasks to count
  machine->AdvanceTaskNumber();
  EXPECT_EQ(machine->GetTaskNumber(), 0);
}

TEST_F(MachinesTest, TheTrainingEffectNeedsACustomer) {
  auto machine = Make("Treadmill1");
  EXPECT_FALSE(machine->ShowTrainingEffect(1.5f));
  EXPECT_FALSE(machine->GetTrainingEffect()->IsVisible());
  EXPECT_EQ(machine->GetTrainingEffect()->GetLayer(), TGame::kObjectLayer - 5);
}

TEST_F(MachinesTest, AMessageShowsForTwoSecondsOverTheMachine) {
  auto machine = Make("Treadmill1");
  machine->ShowFullOfWater();
  TMovingParticle* message = machine->GetMessageText();
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->IsVisible());
  EXPECT_EQ(message->GetLayer(), TGame::kObjectLayer + 2);
  EXPECT_EQ(message->GetTarget(), (TGamePoint{60, 50}));
  for (int i = 0; i < 99; ++i) machine->Update(20);
  EXPECT_TRUE(message->IsVisible());
  machine->Update(20);
  EXPECT_FALSE(message->IsVisible());
  // A second message replaces the first rather than stacking on it.
  machine->ShowFullOfWater();
  machine->ShowFullOfWater();
  int messages = 0;
  for (const auto& child : machine->GetChildren()) messages += dynamic_cast<TMovingParticle*>(child.get()) ? 1 : 0;
  EXPECT_EQ(messages, 1);
}

TEST_F(MachinesTest, CastTellsMachinesFromOtherSprites) {
  auto machine = Make("Treadmill1");
  EXPECT_EQ(TMachines::Cast(machine), machine);
  EXPECT_EQ(TMachines::Cast(TBrellumStateAnim::Create(0)), nullptr);
  EXPECT_EQ(TMachines::Cast(nullptr), nullptr);
  EXPECT_STREQ(machine->GetClassName(), "TMachines");
  EXPECT_TRUE(machine->IsKindOf(TBrellumStateAnim::ClassId()));
  EXPECT_TRUE(machine->IsKindOf(TSprite::ClassId()));
}

}  // namespace
}  // namespace gym_object_test
