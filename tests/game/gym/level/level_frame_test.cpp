// A drawn level frame on the software display, compared with a reference picture: the
// floor items lie behind and in front of the heroine by her height, and a carried customer
// is drawn above them all. FH_UPDATE_REFERENCES=1 writes the picture instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/render/texture.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/stations/request_item.h"
#include "tests/game/gym/support/gym_display_fixture.h"
#include "tests/support/reference_image.h"

namespace gym_test {
namespace {

class LevelFrameTest : public GymDisplayTest {
 protected:
  // A plain square picture of one colour (0xAARRGGBB).
  std::shared_ptr<TTexture> Square(int size, uint32_t colour) {
    return display_test::TextureFromPixels(size, size, true, std::vector<uint32_t>(size * size, colour));
  }
};

// A card's button that takes no press yet is drawn faint, face and label alike, and whole
// once it looks ready: drawn over black, everything it shows scales by the faint alpha.
TEST_F(LevelFrameTest, ACardsButtonIsDrawnFaintUntilItLooksReady) {
  TGame& game = StartLevel();
  TLevelDialog* card = game.GetLevelDialog();
  ASSERT_TRUE(StepUntil([&] { return card->HasArrived(); }, 3000)) << "the intro card comes to rest";
  TImageButton* button = card->GetWorkoutButton();
  ASSERT_NE(button, nullptr);
  auto drawnLight = [&] {
    TRenderer* renderer = TRenderer::GetInstance();
    EXPECT_TRUE(renderer->BeginDraw(false));
    renderer->FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
    button->DrawTree();
    renderer->EndDraw(false);
    const platform::FrameImage frame = BackBuffer();
    const TRect rect = button->GetScreenRect();
    double light = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, frame.height); ++y)
      for (int x = std::max(rect.left, 0); x < std::min(rect.right, frame.width); ++x) {
        const uint32_t p = frame.At(x, y);
        light += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
      }
    return light;
  };
  button->ShowReady(true);
  const double whole = drawnLight();
  ASSERT_GT(whole, 0.0) << "the button draws its face";
  button->ShowReady(false);
  EXPECT_NEAR(drawnLight() / whole, TButton::kFaintAlpha, 0.02);
  button->ShowReady(true);
  EXPECT_EQ(drawnLight(), whole);
}

TEST_F(LevelFrameTest, TheSceneIsDrawnInDepthOrderAroundTheHeroine) {
  TGame& game = StartLevel();
  StartPlay();
  // The heroine (a square centred on her point) stands at y 100; one item lies above her
  // line, one on it.
  auto heroine = game.Model().GetKesh();
  ASSERT_NE(heroine, nullptr);
  heroine->SetTexture(Square(32, 0xFF20C020));
  heroine->SetPosition(40, 100);
  // Used items lie on the floor showing frame 2 of their animation, here frames of one
  // colour hanging from their corners.
  AddAnimation("images/items/red.xml", 3, 32, 32, 0, 0, 0xFFE02020);
  AddAnimation("images/items/blue.xml", 3, 32, 32, 0, 0, 0xFF2020E0);
  auto behind = TRequestItem::Create("assets/images/items/red.xml", kItemWater, 503);
  auto before = TRequestItem::Create("assets/images/items/blue.xml", kItemTowel, 503);
  for (const auto& item : {behind, before}) {
    if (item->GetStateCount() == 0) item->AddState(item->GetAnimationPath());
    item->ShowFrame(0, 2);
    item->SetVisible(true);
  }
  behind->SetPosition(12, 72);
  before->SetPosition(44, 100);
  game.Model().AddToRoot(behind);
  game.Model().AddToRoot(before);
  game.Model().AddFloorItem(before);
  game.Model().AddFloorItem(behind);
  // A carried customer over all of them.
  ASSERT_FALSE(game.Model().GetCustomers().empty());
  auto customer = game.Model().GetCustomers()[0];
  customer->SetTexture(Square(16, 0xFFF0F020));
  customer->SetPosition(48, 96);
  customer->SetVisible(true);
  game.Model().SetSelectedCustomer(customer);

  Step();  // the animations show their frames
  const platform::FrameImage frame = DrawFrame();
  ASSERT_EQ(frame.width, 800);
  ExpectMatchesReference("depth_order", test_support::CropFrame(frame, 128, 160));
}

}  // namespace
}  // namespace gym_test
