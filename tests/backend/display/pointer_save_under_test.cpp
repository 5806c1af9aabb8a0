// The software pointer's save-under drawing on real display surfaces: the pointer shows
// over the screen, moving it leaves no trace, clipping keeps it inside, and hiding gives
// back the screen exactly as it was.
#include "backend/display/pointer_save_under.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/headless/headless_display.h"

namespace {

using namespace platform;

constexpr int kScreen = 24;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kMagentaPixel = 0xFFFF00FF;

class PointerSaveUnderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(kDisplayOk, display_.CreateDriver(nullptr, &driver_));
    SurfaceRequest request;
    request.width = kScreen;
    request.height = kScreen;
    request.hasFormat = true;
    request.format = pixel_formats::kX8R8G8B8;
    ASSERT_EQ(kDisplayOk, driver_->CreateSurface(request, &screen_));
    // Every screen pixel different, so a misplaced copy shows.
    std::vector<uint32_t> pattern(kScreen * kScreen);
    for (int i = 0; i < kScreen * kScreen; ++i) pattern[i] = 0x00010203u * static_cast<uint32_t>(i + 1) & 0x00FFFFFF;
    Write(pattern);
    background_ = Read();

    // A 4 x 3 white pointer with a transparent top-left pixel.
    std::vector<uint32_t> picture(4 * 3, 0xFFFFFFFF);
    picture[0] = kMagentaPixel;
    runs_.BuildColorKeyed(picture.data(), 4, 3, 4, pixel_formats::kX8R8G8B8);
    ASSERT_EQ(kDisplayOk, pointer_.Create(*driver_, 4, 3, pixel_formats::kX8R8G8B8));
  }

  std::vector<uint32_t> Read() {
    LockedArea locked;
    EXPECT_EQ(kDisplayOk, screen_->Lock(nullptr, &locked));
    std::vector<uint32_t> pixels(kScreen * kScreen);
    for (int y = 0; y < kScreen; ++y)
      std::memcpy(&pixels[y * kScreen], static_cast<uint8_t*>(locked.bits) + y * locked.pitch, kScreen * 4);
    screen_->Unlock();
    for (uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
    return pixels;
  }
  void Write(const std::vector<uint32_t>& pixels) {
    LockedArea locked;
    ASSERT_EQ(kDisplayOk, screen_->Lock(nullptr, &locked));
    for (int y = 0; y < kScreen; ++y)
      std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, &pixels[y * kScreen], kScreen * 4);
    screen_->Unlock();
  }

  // The background with the pointer drawn with its corner at (x, y), clipped to `clip`.
  std::vector<uint32_t> Expected(int x, int y, SurfaceRect clip = {0, 0, kScreen, kScreen}) {
    std::vector<uint32_t> pixels = background_;
    for (int py = 0; py < 3; ++py)
      for (int px = 0; px < 4; ++px) {
        const int sx = x + px, sy = y + py;
        if ((px == 0 && py == 0) || sx < clip.left || sy < clip.top || sx >= clip.right || sy >= clip.bottom)
          continue;
        pixels[sy * kScreen + sx] = kWhite;
      }
    return pixels;
  }

  HeadlessDisplay display_;
  DisplayDriverPtr driver_;
  SurfacePtr screen_;
  std::vector<uint32_t> background_;
  TPointerRunList runs_;
  TPointerSaveUnder pointer_;
  const SurfaceRect whole_{0, 0, kScreen, kScreen};
};

TEST_F(PointerSaveUnderTest, MovesWithoutTraceAndHidesToTheOriginalScreen) {
  struct Step {
    int x, y;
  } const steps[] = {{5, 5}, {6, 5}, {7, 7}, {7, 7}, {20, 2}, {4, 6}, {2, 4}};
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
    ASSERT_EQ(kDisplayOk, pointer_.Draw(screen_, whole_, step.x, step.y, runs_));
    EXPECT_TRUE(pointer_.IsShown());
    EXPECT_EQ(Expected(step.x, step.y), Read());
  }
  ASSERT_EQ(kDisplayOk, pointer_.Hide());
  EXPECT_FALSE(pointer_.IsShown());
  EXPECT_EQ(background_, Read());
}

TEST_F(PointerSaveUnderTest, ClipsToTheGivenRectangle) {
  const SurfaceRect clip{0, 0, 22, 20};
  ASSERT_EQ(kDisplayOk, pointer_.Draw(screen_, clip, 20, 18, runs_));
  EXPECT_EQ(Expected(20, 18, clip), Read());
  EXPECT_EQ((SurfaceRect{20, 18, 22, 20}), pointer_.LastRect());
  // From a clipped place to one overlapping it.
  ASSERT_EQ(kDisplayOk, pointer_.Draw(screen_, clip, 19, 17, runs_));
  EXPECT_EQ(Expected(19, 17, clip), Read());
  // Wholly outside: the pointer goes away.
  ASSERT_EQ(kDisplayOk, pointer_.Draw(screen_, clip, 22, 1, runs_));
  EXPECT_FALSE(pointer_.IsShown());
  EXPECT_EQ(background_, Read());
}

TEST_F(PointerSaveUnderTest, ForgetLeavesTheScreenAndStartsAfresh) {
  ASSERT_EQ(kDisplayOk, pointer_.Draw(screen_, whole_, 3, 3, runs_));
  // The screen is redrawn from scratch: the pointer there is gone with it.
  Write(background_);
  pointer_.Forget();
  ASSERT_EQ(kDisplayOk, pointer_.Draw(screen_, whole_, 4, 3, runs_));
  EXPECT_EQ(Expected(4, 3), Read());
  ASSERT_EQ(kDisplayOk, pointer_.Hide());
  EXPECT_EQ(background_, Read());
}

TEST_F(PointerSaveUnderTest, WithoutSurfacesNothingIsDrawn) {
  pointer_.Release();
  EXPECT_EQ(kDisplayOk, pointer_.Draw(screen_, whole_, 3, 3, runs_));
  EXPECT_FALSE(pointer_.IsShown());
  EXPECT_EQ(background_, Read());
}

}  // namespace
