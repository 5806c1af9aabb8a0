// The gym background layer: made by screen scripts under its type name, it draws nothing of
// its own, so what lies beneath shows through, and its children draw normally.
#include "core/ui/window_script.h"
#include "game/sprite/gym_background_layer.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

class GymBackgroundLayerTest : public WidgetTest {
 protected:
  void TearDown() override {
    WidgetTest::TearDown();
    RegisterMemoryFile(str("assets/gym.lua"), nullptr, 0);
  }
  std::string screen_;
};

TEST_F(GymBackgroundLayerTest, AScriptMakesItAndItShowsWhatLiesBeneathAndItsChildren) {
  RegisterGymBackgroundLayer(*script_);
  const std::string red = Art("red", 20, 20, 0xFFFF0000u);
  screen_ = "MakeDialog { BrickGymLayerWindow { name = 'floor', x = 0, y = 0, w = 200, h = 200, "
            "Bitmap { name = 'spot', x = 50, y = 50, image = '" + red + "' } } }";
  RegisterMemoryFile(str("assets/gym.lua"), screen_.data(), static_cast<uint32_t>(screen_.size()));
  ASSERT_EQ(Run("return function() DoModal( 'gym.lua' ) end"), 0);
  Advance(10);
  TWindow* floor = manager_->GetTopModal()->FindChild(str("floor"), -1);
  ASSERT_NE(floor, nullptr);
  EXPECT_STREQ(floor->GetClassName(), "BrickGymLayer");
  EXPECT_TRUE(floor->IsKindOf(ClassIdOf(&BrickGymLayer::ClassId)));
  EXPECT_TRUE(floor->IsKindOf(ClassIdOf(&TWindow::ClassId)));
  EXPECT_EQ(floor->GetWidth(), 200);
  EXPECT_STREQ(BrickGymLayer::GetCreator()()->GetClassName(), "BrickGymLayer");

  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 1, 1), nullptr);
  manager_->GetTopModal()->DrawTree();
  Renderer().EndDraw(false);
  const auto frame = BackBuffer();
  EXPECT_EQ(frame.At(10, 10) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(frame.At(60, 60) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
}  // namespace widget_test
