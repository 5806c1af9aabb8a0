// Showers on their own: the stall's two layers and what hangs on its front, placeholders,
// the hit rectangle, the alert icon's three looks, the task badge, colour matches, and a
// disaster repaired.
#include "game/gym/showers/shower.h"

#include "core/sprite/text_sprite.h"
#include "game/gym/model/object_tags.h"
#include "tests/game/gym/machines/gym_object_fixture.h"

namespace gym_object_test {
namespace {

class ShowersTest : public GymObjectTest {
 protected:
  void SetUp() override {
    GymObjectTest::SetUp();
    for (const char* look : {"normal", "running", "disaster"})
      for (const char* layer : {"_l0", "_l1"}) AddArt(std::string("sh/shower1/") + look + layer, 3, 84, 140);
    Data("Machines = { Shower1 = { sAssetPath = 'sh/shower1', nID = 40, fModifierLvl = 1.5, nCost = 80,"
         " nTimeAction = 4.9 } }  Machines.Shower9 = Machines.Shower1");
  }

  std::shared_ptr<TShower> Make(const char* name, const char* schedule = "", bool withGame = true) {
    auto shower = TShower::Create(TGymObjectEntry{name, 5, 0}, schedule, TGame::kObjectLayer);
    if (withGame) shower->SetGame(&Game().Model());
    shower->Setup(TGame::kObjectLayer);
    shower->SetPosition(520, 0, kAnchorTopLeft);  // where the level puts the first shower
    return shower;
  }
};

TEST_F(ShowersTest, AStallHasAShowerLayerAndAFrontLayerInStep) {
  auto shower = Make("Shower1", "20,0.5");
  EXPECT_EQ(shower->GetKind(), kTagShower);
  EXPECT_EQ(shower->GetStateCount(), 4);
  TUnderlayerAnimSprite* front = shower->GetFrontLayer();
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->GetStateCount(), 4);
  EXPECT_EQ(front->GetLayer(), TGame::kObjectLayer + 5);
  EXPECT_EQ(front->GetParent(), shower.get());
  EXPECT_EQ(shower->GetActionTime(), 4);
  EXPECT_FLOAT_EQ(shower->GetModifier(), 1.5f);
  EXPECT_EQ(shower->GetCost(), 80);
  EXPECT_EQ(shower->GetKindNumber(), 40);
  EXPECT_EQ(shower->GetTriggerTime(), 20000);
  EXPECT_EQ(shower->GetChance(), 50);
  EXPECT_TRUE(shower->IsVisible());

  // Badge, alert and match text hang on the front layer.
  EXPECT_EQ(shower->GetTaskBadge()->GetParent(), front);
  EXPECT_EQ(shower->GetAlertIcon()->GetParent(), front);
  EXPECT_EQ(shower->GetMatchText()->GetParent(), front);
  EXPECT_EQ(shower->GetTaskBadge()->GetPosition(), (TGamePoint{84 - 16, 140}));
  EXPECT_EQ(shower->GetAlertIcon()->GetPosition(), (TGamePoint{42 - 10, 140 - 24 + 60}));
  EXPECT_FALSE(shower->GetAlertIcon()->IsVisible());
  EXPECT_FALSE(shower->GetMatchText()->IsVisible());

  shower->PlayState(TShower::kStateRunning);
  EXPECT_EQ(shower->GetState(), TShower::kStateRunning);
  EXPECT_EQ(front->GetState(), TShower::kStateRunning);
  EXPECT_EQ(front->GetFrame(), 0);
}

TEST_F(ShowersTest, PlaceholderAndSpecialShowersAreHidden) {
  auto placeholder = Make("Shower0");
  EXPECT_TRUE(placeholder->IsPlaceholder());
  EXPECT_FALSE(placeholder->IsVisible());
  EXPECT_EQ(placeholder->GetStateCount(), 4);
  EXPECT_FLOAT_EQ(placeholder->GetModifier(), 0.0f);
  auto special = Make("Shower9");
  EXPECT_TRUE(special->IsSpecial());
  EXPECT_FALSE(special->IsVisible());
  EXPECT_EQ(special->GetName(), str("Shower1"));
  EXPECT_EQ(special->GetUpgradeLevel(), 1);
}

TEST_F(ShowersTest, TheHitRectangleCoversTheStall) {
  auto shower = Make("Shower1");  // at (520, 0)
  struct Case {
    TGamePoint point;
    bool hit;
  } const cases[] = {{{518, 0}, true},   {{517, 10}, false}, {{603, 139}, true},
                     {{604, 50}, false}, {{560, 140}, false}, {{560, -1}, false}};
  for (const Case& c : cases) EXPECT_EQ(shower->IsOnShower(c.point), c.hit) << c.point.x << "," << c.point.y;
  EXPECT_TRUE(shower->OnMouseDownCarrying({560, 50}, nullptr));
  EXPECT_FALSE(shower->OnMouseDownCarrying({10, 50}, nullptr));
  EXPECT_TRUE(shower->OnMouseUpCarrying({560, 50}, nullptr));  // a release without a customer
  EXPECT_FALSE(shower->OnMouseUpCarrying({10, 50}, nullptr));
  EXPECT_FALSE(shower->OnMouseDown({560, 50}));
  EXPECT_FALSE(shower->OnMouseUp({560, 50}));
  EXPECT_FALSE(shower->OnMouseMove({560, 50}));
  shower->SetVisible(false);
  EXPECT_FALSE(shower->OnMouseDownCarrying({560, 50}, nullptr));
}

TEST_F(ShowersTest, TheAlertIconTellsWhetherTheRepairIsQueuedOrThePointerIsOver) {
  auto shower = Make("Shower1");
  TBrellumStateAnim* alert = shower->GetAlertIcon();
  shower->PlayState(TShower::kStateDisaster);
  alert->SetVisible(true);
  EXPECT_TRUE(shower->OnMouseMoveCarrying({560, 50}, nullptr));
  EXPECT_EQ(alert->GetFrame(), TShower::kAlertHovered);
  EXPECT_FALSE(shower->OnMouseMoveCarrying({10, 50}, nullptr));
  EXPECT_EQ(alert->GetFrame(), TShower::kAlertShown);

  shower->SetPendingTasks(1);  // in a disaster the alert shows the queued repair, not the badge
  EXPECT_EQ(alert->GetFrame(), TShower::kAlertQueued);
  EXPECT_FALSE(shower->GetTaskBadge()->IsVisible());
  shower->OnMouseMoveCarrying({560, 50}, nullptr);
  EXPECT_EQ(alert->GetFrame(), TShower::kAlertQueued);  // only the plain alert lights up
  shower->SetPendingTasks(0);
  EXPECT_EQ(alert->GetFrame(), TShower::kAlertShown);
}

TEST_F(ShowersTest, TheTaskBadgeShowsOnAWorkingShower) {
  auto shower = Make("Shower1");
  shower->SetPendingTasks(2);
  EXPECT_TRUE(shower->GetTaskBadge()->IsVisible());
  EXPECT_EQ(shower->GetTaskBadge()->GetChildren().size(), 1u);
  shower->SetPendingTasks(-3);
  EXPECT_EQ(shower->GetPendingTasks(), 0);
  EXPECT_FALSE(shower->GetTaskBadge()->IsVisible());
}

TEST_F(ShowersTest, RepairingADisasterMakesTheShowerFreeAgain) {
  auto shower = Make("Shower1");
  shower->AvertDisaster();  // nothing to repair
  EXPECT_EQ(shower->GetState(), TShower::kStateFree);

  shower->PlayState(TShower::kStateDisaster);
  shower->SetActive(true);
  shower->GetAlertIcon()->SetVisible(true);
  shower->GetAlertIcon()->ShowFrame(0, TShower::kAlertQueued);
  shower->AvertDisaster();
  EXPECT_EQ(shower->GetState(), TShower::kStateFree);
  EXPECT_EQ(shower->GetFrontLayer()->GetState(), TShower::kStateFree);
  EXPECT_FALSE(shower->IsActive());
  EXPECT_FALSE(shower->GetAlertIcon()->IsVisible());
  EXPECT_EQ(shower->GetAlertIcon()->GetFrame(), TShower::kAlertShown);
  EXPECT_FALSE(shower->GetTaskBadge()->IsVisible());
}

TEST_F(ShowersTest, InAStoryLevelWithNobodyWaitingTheScheduleStandsStill) {
  auto shower = Make("Shower1", "1,1");
  for (int i = 0; i < 200; ++i) shower->DisasterUpdate(20);
  EXPECT_EQ(shower->GetElapsed(), 0);
  EXPECT_EQ(shower->GetState(), TShower::kStateFree);
  EXPECT_FALSE(shower->IsActive());

  auto alone = Make("Shower1", "1,1", false);  // told of no level: nothing counts either
  for (int i = 0; i < 100; ++i) alone->DisasterUpdate(20);
  EXPECT_EQ(alone->GetState(), TShower::kStateFree);
}

TEST_F(ShowersTest, ColourMatchesCountUpToSixOnTheFront) {
  auto shower = Make("Shower1");
  shower->SetMatchColor(2);
  EXPECT_EQ(shower->GetColorCode(), 2);
  EXPECT_FLOAT_EQ(shower->GetFrontLayer()->GetSpec().color.r, 0.0f);  // blue
  for (int i = 0; i < 8; ++i) shower->AddColorMatch();
  EXPECT_EQ(shower->GetMatchCount(), 6);
  EXPECT_EQ(shower->GetMatchText()->GetText(), str(" x6"));
  EXPECT_TRUE(shower->GetMatchText()->IsVisible());
  shower->ResetColorMatch();
  EXPECT_FALSE(shower->GetMatchText()->IsVisible());
}

TEST_F(ShowersTest, CastTellsShowersFromOtherSprites) {
  auto shower = Make("Shower1");
  EXPECT_EQ(TShower::Cast(shower), shower);
  EXPECT_EQ(TShower::Cast(TBrellumStateAnim::Create(0)), nullptr);
  EXPECT_STREQ(shower->GetClassName(), "TShower");
}

}  // namespace
}  // namespace gym_object_test
