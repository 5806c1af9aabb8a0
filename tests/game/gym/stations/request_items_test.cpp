// Request items and request bubbles: the item kinds' looks, the press rectangle, which
// items answer a press, the task badge, the pulsing glow; the bubble's icons.
#include "game/gym/stations/request_item.h"

#include <vector>

#include "core/render/renderer.h"
#include "game/gym/stations/req_bubble.h"
#include "game/sprite/brellum_sprite.h"
#include "tests/game/gym/stations/station_art.h"

namespace gym_object_test {
namespace {

class RequestItemsTest : public StationTest {
 protected:
  std::shared_ptr<TRequestItem> Item(int kind, const char* folder) {
    auto item = TRequestItem::Create((std::string("assets/images/accessories/") + folder + "/normal.xml").c_str(), kind, 504);
    item->SetGame(&Game().Model());
    return item;
  }
  // The item lying in a scene whose parent stands at (100, 200), shown at (10, 20).
  std::shared_ptr<TRequestItem> Lying(int kind, const char* folder) {
    auto item = Item(kind, folder);
    holder_->AddChild(item);
    item->SetPosition(10, 20);
    item->SetVisible(true);
    return item;
  }
  void SetUp() override {
    StationTest::SetUp();
    holder_ = TBrellumStateAnim::Create(0);
    holder_->SetPosition(100, 200);
  }
  // Animated sprites go before the application object that runs their scripts.
  void TearDown() override {
    holder_.reset();
    StationTest::TearDown();
  }

  std::shared_ptr<TBrellumStateAnim> holder_;
};

TEST_F(RequestItemsTest, EachKindStartsWithItsFrameAndGlow) {
  struct Case {
    int kind;
    const char* folder;
    int frame;
    bool glow;
    bool glowShown;
    float glowScale;
  } const cases[] = {
      {kItemWater, "bottle", 0, false, false, 0},
      {kItemTowel, "towel", 0, false, false, 0},
      {kItemToolbox, "bottle", 2, true, false, 2.0f},
      {kItemJuice, "juiceglace", 0, true, false, 1.0f},
      {kItemPowerUp, "powerup", 0, true, true, 2.0f},
  };
  for (const Case& c : cases) {
    auto item = Item(c.kind, c.folder);
    EXPECT_EQ(item->GetKind(), c.kind);
    EXPECT_FALSE(item->IsVisible()) << c.kind;
    EXPECT_EQ(item->GetFrame(), c.frame) << c.kind;
    ASSERT_EQ(item->GetGlow() != nullptr, c.glow) << c.kind;
    if (!c.glow) continue;
    EXPECT_EQ(item->GetGlow()->IsVisible(), c.glowShown) << c.kind;
    EXPECT_EQ(item->GetGlow()->GetLayer(), -10);
    EXPECT_FLOAT_EQ(item->GetGlow()->GetSpec().transform.At(0, 0), c.glowScale) << c.kind;
  }
}

TEST_F(RequestItemsTest, TheGlowIsCentredOnTheItem) {
  auto juice = Item(kItemJuice, "juiceglace");  // 12 x 16 item, 20 x 20 glow
  EXPECT_EQ(juice->GetGlow()->GetPosition(), (TGamePoint{6 - 10, 8 - 10}));
  auto powerUp = Item(kItemPowerUp, "powerup");  // 16 x 16 item, glow 40 x 40
  EXPECT_EQ(powerUp->GetGlow()->GetPosition(), (TGamePoint{8 - 20, 8 - 20}));
}

TEST_F(RequestItemsTest, TheBadgeHangsAtTheFramesCornerAndHidesWithoutTasks) {
  auto towel = Item(kItemTowel, "towel");
  ASSERT_NE(towel->GetTaskBadge(), nullptr);
  EXPECT_EQ(towel->GetTaskBadge()->GetPosition(), (TGamePoint{30, 6}));
  EXPECT_FALSE(towel->GetTaskBadge()->IsVisible());
  towel->SetPendingTasks(1);
  EXPECT_TRUE(towel->GetTaskBadge()->IsVisible());
  towel->SetPendingTasks(-3);
  EXPECT_EQ(towel->GetPendingTasks(), 0);
  EXPECT_FALSE(towel->GetTaskBadge()->IsVisible());
  towel->AdvanceTaskNumber();  // no number to lower
  EXPECT_EQ(towel->GetTaskNumber(), 0);
}

// The job number stands right of the tick, or left of it where the right would run past the
// 800-pixel screen: an item lying in the game's space as one on a holder (the snack cart).
TEST_F(RequestItemsTest, TheBadgesNumberStandsOnTheSideThatStaysOnTheScreen) {
  struct Case {
    const char* what;
    int holderX;  // -1: lying in the game's space, no holder
    int itemX;
    bool left;
  } const cases[] = {
      {"lying mid-floor", -1, 400, false},
      {"lying by the right edge", -1, 740, true},
      {"on a holder mid-floor", 100, 10, false},
      {"on a holder by the right edge", 700, 40, true},
  };
  for (const Case& c : cases) {
    auto item = Item(kItemTowel, "towel");  // its tick 30 px right of its position
    if (c.holderX >= 0) {
      holder_->SetPosition(static_cast<float>(c.holderX), 200);
      holder_->AddChild(item);
    }
    item->SetPosition(static_cast<float>(c.itemX), 20);
    item->SetPendingTasks(1);
    TBrellumStateAnim* tick = item->GetTaskBadge();
    ASSERT_EQ(tick->GetChildren().size(), 1u) << c.what;
    const TDrawSpec& number = tick->GetChildren().front()->GetSpec();
    EXPECT_EQ(number.transform.At(2, 0) < 0, c.left) << c.what << ": the number at " << number.transform.At(2, 0);
    if (c.holderX >= 0) holder_->RemoveChild(item);
  }
}

TEST_F(RequestItemsTest, AWaitingItemCarriesTheFinishingEnergy) {
  auto bottle = Item(kItemWater, "bottle");
  bottle->SetFrame(TRequestItem::kFrameUsed);
  EXPECT_EQ(bottle->GetFrame(), 1);
  EXPECT_EQ(bottle->GetEnergyValue(), 0);
  bottle->SetFrame(TRequestItem::kFrameWaiting);
  EXPECT_EQ(bottle->GetFrame(), 2);
  EXPECT_EQ(bottle->GetEnergyValue(), 668);
}

TEST_F(RequestItemsTest, APressReachesTenPixelsAroundTheItem) {
  auto bottle = Lying(kItemWater, "bottle");  // 10 x 20 at (110, 220) in the game
  bottle->SetFrame(TRequestItem::kFrameWaiting);
  struct Case {
    TGamePoint point;
    bool hit;
  } const cases[] = {{{100, 210}, true}, {{99, 230}, false}, {{129, 249}, true},
                     {{130, 230}, false}, {{115, 209}, false}, {{115, 250}, false}};
  for (const Case& c : cases) EXPECT_EQ(bottle->IsOnItem(c.point), c.hit) << c.point.x << "," << c.point.y;
  EXPECT_TRUE(bottle->OnMouseDown({100, 230}));
  EXPECT_TRUE(bottle->OnMouseUp({0, 0}));  // the press is remembered once
  EXPECT_FALSE(bottle->OnMouseUp({0, 0}));
  EXPECT_FALSE(bottle->OnMouseMove({110, 230}));
}

TEST_F(RequestItemsTest, OnlyWaitingItemsSendTheHeroine) {
  auto fresh = Lying(kItemTowel, "towel");
  EXPECT_FALSE(fresh->OnMouseDown({115, 222}));
  EXPECT_TRUE(fresh->IsPressed());  // the press is still its own
  fresh->SetFrame(TRequestItem::kFrameWaiting);
  EXPECT_TRUE(fresh->OnMouseDown({115, 222}));

  auto toolbox = Lying(kItemToolbox, "bottle");
  EXPECT_FALSE(toolbox->OnMouseDown({115, 222}));  // no machine is broken

  auto hidden = Lying(kItemWater, "bottle");
  hidden->SetFrame(TRequestItem::kFrameWaiting);
  hidden->SetVisible(false);
  EXPECT_FALSE(hidden->OnMouseDown({115, 222}));
  auto away = Item(kItemWater, "bottle");  // in no scene
  away->SetVisible(true);
  away->SetFrame(TRequestItem::kFrameWaiting);
  EXPECT_FALSE(away->OnMouseDown({5, 5}));
}

TEST_F(RequestItemsTest, TheGlowFadesOutAndInOverTwentyDrawnFramesEach) {
  auto powerUp = Lying(kItemPowerUp, "powerup");
  TBrellumSprite* glow = powerUp->GetGlow();
  const TDrawSpec spec;
  int frames = 0;
  while (powerUp->GetGlowAlpha() > 0.0f && frames < 100) powerUp->Draw(spec), ++frames;
  EXPECT_EQ(frames, 20);
  EXPECT_FLOAT_EQ(glow->GetSpec().alpha, 0.0f);
  frames = 0;
  while (powerUp->GetGlowAlpha() < 1.0f && frames < 100) powerUp->Draw(spec), ++frames;
  EXPECT_EQ(frames, 20);

  auto juice = Lying(kItemJuice, "juiceglace");  // its glow is hidden: no pulse
  juice->Draw(spec);
  EXPECT_FLOAT_EQ(juice->GetGlowAlpha(), 1.0f);
  juice->ShowWithGlow();
  EXPECT_TRUE(juice->GetGlow()->IsVisible());
  juice->Draw(spec);
  EXPECT_FLOAT_EQ(juice->GetGlowAlpha(), 0.95f);
}

TEST_F(RequestItemsTest, TheBubbleShowsOneIconInItsPlace) {
  AddArt("assets/images/characters/icons/bubble", 1, 40, 30);
  AddArt("assets/images/characters/icons/bubble_icons", 7, 16, 16);
  auto bubble = TReqBubble::Create(600);
  ASSERT_NE(bubble->GetIcon(), nullptr);
  EXPECT_FALSE(bubble->IsVisible());
  EXPECT_EQ(bubble->GetIcon()->GetLayer(), 601);
  EXPECT_EQ(bubble->GetIcon()->GetPosition(), (TGamePoint{17, 10}));
  struct Case {
    int icon;
    TGamePoint at;
  } const cases[] = {{0, {17, 10}}, {1, {8, 5}}, {2, {12, 5}}, {3, {12, 5}}, {4, {12, 5}}, {5, {5, 5}}, {6, {10, 4}}};
  for (const Case& c : cases) {
    bubble->ShowRequest(c.icon);
    EXPECT_TRUE(bubble->IsVisible()) << c.icon;
    EXPECT_EQ(bubble->GetIcon()->GetFrame(), c.icon);
    EXPECT_EQ(bubble->GetIcon()->GetPosition(), c.at) << c.icon;
  }
  bubble->ShowRequest(-1);
  EXPECT_FALSE(bubble->IsVisible());
  bubble->ShowRequest(9);  // no such icon: shown where the last one was, and logged
  EXPECT_EQ(bubble->GetIcon()->GetPosition(), (TGamePoint{10, 4}));
  EXPECT_GE(LogLinesWith("no place for icon 9"), 1);
}

// Where an item put down on the floor lies: the nearest spot to the one it was meant for where
// its frame is on the floor, off the covered panel and a gap away from everything taken.
TEST(FreeFloorSpotTest, TheNearestSpotWhereTheItemLiesWholeAndApart) {
  const TRect frame(0, 0, 32, 32);
  const TRect floor(0, 0, 800, 600);
  const TRect panel(0, 500, 600, 600);
  constexpr int kGap = TRequestItem::kFloorGap;
  struct Case {
    const char* what;
    TGamePoint wanted;
    std::vector<TRect> taken;
    TGamePoint lies;
  } const cases[] = {
      {"free: where it was meant", {300, 300}, {}, {300, 300}},
      {"an item just above: below it, a gap away", {300, 300}, {TRect(300, 280, 332, 312)}, {300, 312 + kGap}},
      {"an item just left: right of it", {300, 300}, {TRect(280, 290, 312, 340)}, {312 + kGap, 300}},
      {"a gap away already: where it was meant", {300, 300}, {TRect(300, 300 - kGap - 32, 332, 300 - kGap)},
       {300, 300}},
      {"past the right edge: onto the floor", {790, 300}, {}, {768, 300}},
      {"over the panel: above it", {100, 490}, {}, {100, 468}},
      {"the whole floor taken: on the floor all the same", {900, 300}, {TRect(0, 0, 800, 600)}, {768, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TRequestItem::FreeFloorSpot(c.wanted, frame, floor, panel, c.taken), c.lies);
  }
}

}  // namespace
}  // namespace gym_object_test
