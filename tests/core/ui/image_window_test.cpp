// Image windows: size from the picture and scale, turned and mirrored drawing, opacity.
#include "core/render/texture.h"
#include "core/ui/image_window.h"
#include "tests/core/ui/widget_fixture.h"

namespace widget_test {
namespace {

class ImageWindowTest : public WidgetTest {};

TEST_F(ImageWindowTest, TheWindowTakesThePicturesSizeTimesTheScaleAndSwapsItWhenTurned) {
  const std::string bar = Art("bar", 100, 40, 0xFF336699u);
  struct Case {
    const char* keys;
    int width, height;
  } const cases[] = {
      {"scale = 1.5", 150, 60},
      {"scale = 1.5, rotate = true", 60, 150},
      {"scale = 0.333", 33, 13},                     // nearest pixel
      {"w = 20, h = 30", 20, 30},                    // explicit sizes win
      {"scale = 0/0", 100, 40},                      // NaN reads as 1
      {"scale = -2", 0, 0},                          // a negative scale shows nothing
  };
  for (const Case& c : cases) {
    auto* image = Make<TImage>("{ image = '" + bar + "', " + c.keys + " }");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), c.width) << c.keys;
    EXPECT_EQ(image->GetHeight(), c.height) << c.keys;
  }
}

TEST_F(ImageWindowTest, OpaqueOnlyAtFullAlphaWithAPictureWithoutAlpha) {
  work_.WriteFile("art/plain.jpg", test_support::EncodeFlatJpeg(4, 4, 255, 255, 255));
  auto* plain = Make<TImage>("{ image = '::art/plain.jpg' }");
  EXPECT_TRUE(plain->GetFlags() & kWindowOpaque);
  plain->SetAlpha(0.5f);
  EXPECT_FALSE(plain->GetFlags() & kWindowOpaque);
  plain->SetAlpha(1.0f);
  EXPECT_TRUE(plain->GetFlags() & kWindowOpaque);

  auto* see = Make<TImage>("{ image = '" + Art("see", 4, 4, 0x80FFFFFFu) + "', alpha = true }");
  EXPECT_FALSE(see->GetFlags() & kWindowOpaque);
  see->SetAlpha(1.0f);
  EXPECT_FALSE(see->GetFlags() & kWindowOpaque);
}

TEST_F(ImageWindowTest, AMissingPictureLeavesTheWindowEmptyWithItsSize) {
  auto* image = Make<TImage>("{ image = '::art/none.png', w = 30, h = 10 }");
  EXPECT_EQ(image->GetTexture(), nullptr);
  EXPECT_EQ(image->GetWidth(), 30);
  image->SetRotate(true);
  EXPECT_EQ(image->GetWidth(), 30);
  ASSERT_TRUE(Renderer().BeginDraw(false));
  EXPECT_TRUE(image->DrawTree());
  Renderer().EndDraw(false);
}

// A 2 x 1 picture, red then green, scaled by 10 at (100, 100): where each colour lands shows
// the mirroring and the quarter turn.
TEST_F(ImageWindowTest, MirroredAndTurnedPicturesFillTheirWindow) {
  const std::string pair = Art("pair", 2, 1, std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u});
  struct Case {
    const char* keys;
    int firstX, firstY;    // a point inside the first (red) half, relative to the window
    int secondX, secondY;  // one inside the green half
  } const cases[] = {
      {"", 5, 5, 15, 5},
      {"hflip = true", 15, 5, 5, 5},
      {"rotate = true", 5, 5, 5, 15},
  };
  for (const Case& c : cases) {
    auto* image = Make<TImage>(std::string("{ x = 100, y = 100, scale = 10, image = '") + pair + "', " + c.keys + " }");
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
    image->DrawTree();
    Renderer().EndDraw(false);
    const platform::FrameImage frame = BackBuffer();
    // Filtering blends the two halves near their border: the stronger channel tells them apart.
    auto redAt = [&](int x, int y) {
      const uint32_t p = frame.At(100 + x, 100 + y);
      return ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) < 0x40;
    };
    auto greenAt = [&](int x, int y) {
      const uint32_t p = frame.At(100 + x, 100 + y);
      return ((p >> 8) & 0xFF) > 0xC0 && ((p >> 16) & 0xFF) < 0x40;
    };
    EXPECT_TRUE(redAt(c.firstX, c.firstY)) << c.keys;
    EXPECT_TRUE(greenAt(c.secondX, c.secondY)) << c.keys;
    (void)dialog_->RemoveChild(image);
  }
}

}  // namespace
}  // namespace widget_test
