// Text drawn on the software display through the renderer, inside a viewport, compared
// with a small reference picture and with the same text written into plain pixels.
#include "core/render/glyph_rasterizer.h"
#include "core/ui/text_block.h"
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

constexpr int kWidth = 144;
constexpr int kHeight = 32;
const TRect kViewport(8, 4, 8 + 128, 4 + 24);

class TextDisplayTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    StartDisplay(false);
    block_.reset(TTextBlock::Create("Fern <b>hollow</b> <u>gym</u>", 128, 24, TTextBlock::kCenterY, "__DEFAULT", 14,
                                    TColor(1, 0.9f, 0.4f, 1)));
  }

  std::unique_ptr<TTextBlock> block_;
};

TEST_F(TextDisplayTest, TextInAViewportMatchesTheReferenceAndThePixelPath) {
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().FillRect(TRect(0, 0, kWidth, kHeight), TColor(0, 0, 0, 1), nullptr);
  Renderer().PushViewport(kViewport);
  ASSERT_TRUE(Renderer().Begin2d());
  DrawTextBlock(block_.get(), TRect(0, 0, 128, 24), 1.0f, 0, 1.0f, nullptr);
  Renderer().End2d();
  Renderer().PopViewport();
  Renderer().EndDraw(false);
  const FrameImage scene = test_support::CropFrame(BackBuffer(), kWidth, kHeight);
  ExpectMatchesReference("text_on_display", scene);

  // The same text written into opaque black pixels at the viewport's corner.
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u);
  TGlyphTarget target;
  target.pixels = pixels.data();
  target.width = kWidth;
  target.height = kHeight;
  target.pitch = kWidth * 4;
  TTextTarget destination;
  destination.pixels = &target;
  block_->DrawWith(*platform_->GetGlyphRasterizer(), destination, TTextDrawView(),
                   TVec2(static_cast<float>(kViewport.left), static_cast<float>(kViewport.top)), 24, 1.0f, 0, 1.0f);
  // The display clips to the viewport; the pixel path has no viewport.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (!kViewport.Contains(x, y)) pixels[static_cast<size_t>(y) * kWidth + x] = 0xFF000000u;
  FrameImage soft;
  soft.width = kWidth;
  soft.height = kHeight;
  soft.pixels = pixels;
  int lit = 0;
  for (uint32_t p : soft.pixels) lit += (p & 0xFFFFFFu) != 0;
  EXPECT_GT(lit, 100);
  const FrameDifference d = CompareFrames(scene, soft, 2);
  EXPECT_EQ(d.differingPixels, 0) << "first difference at (" << d.firstX << ", " << d.firstY << ")";
}

}  // namespace
}  // namespace display_test
