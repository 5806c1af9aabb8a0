// The energy bar's frame and anger overlay, its blink, and the needs bar.
#include <gtest/gtest.h>

#include "game/sprite/brellum_sprite.h"
#include "tests/game/gym/customers/customer_fixture.h"

namespace customer_test {
namespace {

class BarsTest : public CustomerTest {
 protected:
  std::shared_ptr<TEnergyBar> MakeEnergyBar() {
    auto bar = TEnergyBar::Create(1);
    bar->AddState("assets/images/characters/icons/goal.xml");
    bar->ShowFrame(0, 0);
    bar->InitOverlay();
    return bar;
  }
};

TEST_F(BarsTest, TheOverlayShowsBelowAQuarterOfTheMaximum) {
  struct Case {
    int energy, maxEnergy;
    bool overlay;
  } const cases[] = {
      {2, 10, true}, {3, 10, false}, {0, 8, true}, {1, 8, true}, {2, 8, false}, {0, 0, false},
  };
  for (const Case& c : cases) {
    auto bar = MakeEnergyBar();
    bar->SetValue(c.energy, c.maxEnergy);
    EXPECT_EQ(bar->GetFrame(), c.energy);
    EXPECT_EQ(bar->GetOverlay()->IsVisible(), c.overlay) << c.energy << "/" << c.maxEnergy;
    // And back: a full bar hides it again.
    bar->SetValue(c.maxEnergy, c.maxEnergy);
    EXPECT_FALSE(bar->GetOverlay()->IsVisible());
  }
}

TEST_F(BarsTest, TheOverlayIsCentredOnTheBarAndBlinksOnlyWhileShown) {
  auto bar = MakeEnergyBar();  // 30 x 6 bar, 10 x 4 overlay
  EXPECT_EQ(bar->GetOverlay()->GetLayer(), TEnergyBar::kOverlayLayer);
  EXPECT_EQ(bar->GetOverlay()->GetPosition(), (TGamePoint{10, 1}));

  bar->SetValue(5, 10);
  bar->SetBlink(false);
  EXPECT_FLOAT_EQ(bar->GetOverlay()->GetSpec().color.r, 1.0f);  // hidden: unchanged

  bar->SetValue(1, 10);
  bar->SetBlink(false);
  EXPECT_FLOAT_EQ(bar->GetOverlay()->GetSpec().color.r, 0.7f);
  EXPECT_FLOAT_EQ(bar->GetOverlay()->GetSpec().color.a, 1.0f);
  bar->SetBlink(true);
  EXPECT_FLOAT_EQ(bar->GetOverlay()->GetSpec().color.g, 1.0f);
}

TEST_F(BarsTest, ABarWithoutOverlayOnlyShowsItsFrame) {
  auto bar = TEnergyBar::Create(1);
  bar->AddState("assets/images/characters/icons/goal.xml");
  bar->SetValue(0, 10);
  bar->SetBlink(true);
  EXPECT_EQ(bar->GetOverlay(), nullptr);
  EXPECT_EQ(bar->GetFrame(), 0);
}

TEST_F(BarsTest, ANeedsBarGivenSeventeenShowsItsLastFrame) {
  auto bar = TNeedsBar::Create(1);
  bar->AddState("assets/images/characters/icons/cardio.xml");
  bar->SetValue(17);
  Advance(300);
  EXPECT_EQ(bar->GetFrame(), 17);
  EXPECT_STREQ(bar->GetClassName(), "TNeedsBar");
  EXPECT_TRUE(bar->IsKindOf(TBrellumStateAnim::ClassId()));
}

}  // namespace
}  // namespace customer_test
