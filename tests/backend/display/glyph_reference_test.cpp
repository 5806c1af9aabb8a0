// Glyphs of the default font drawn by the glyph rasterizer through the renderer onto the
// software display, compared with a small reference picture beside this file, and with
// the same glyphs written in software into a target: both paths must light the same
// pixels. FH_UPDATE_REFERENCES=1 writes the picture instead of comparing.
#include <cstdlib>

#include "core/render/glyph_rasterizer.h"
#include "core/render/texture.h"
#include "core/render/vector_font.h"
#include "tests/backend/display/display_fixture.h"
#include "tests/support/file_helpers.h"

namespace display_test {
namespace {

constexpr int kFrameSize = 64;

class GlyphReferenceTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    const auto bytes = test_support::ReadWholeFile(std::string(FH_TEST_DATA_DIR) + "/../../../assets/fonts/default.mvec");
    ASSERT_TRUE(bytes.has_value());
    font_ = std::make_unique<TVecFont>(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    ASSERT_GT(font_->GetGlyphCount(), 0);
    StartDisplay(false);
    draw_ = platform_->GetGlyphRasterizer();
    ASSERT_NE(draw_, nullptr);
    // A 16-pixel em: 100 font units, 64 quarter pixels.
    draw_->scaleX = draw_->scaleY = 0.64f;
    draw_->SetColour(TQzMiniVecDraw::kTextColour, TColor(1, 0.9f, 0.5f, 1), 1.0f);
  }

  // "Ag" on the first line at a whole pixel, "W" slanted on the second at a quarter pixel.
  void DrawText(TGlyphTarget* target) {
    draw_->slant = false;
    draw_->Begin(4, 20, target);
    float pen = 0;
    for (char c : std::string("Ag")) {
      const int glyph = font_->FindGlyph(static_cast<uint8_t>(c));
      draw_->DrawGlyph(font_->GetGlyphOutline(glyph), static_cast<int>(pen * draw_->scaleX), 0);
      pen += font_->GetGlyphAdvance(glyph);
    }
    draw_->slant = true;
    draw_->Begin(20.25f, 48, target);
    draw_->DrawGlyph(font_->GetGlyphOutline(font_->FindGlyph('W')), 0, 0);
    draw_->Flush();
  }

  FrameImage DrawOnScreen() {
    EXPECT_TRUE(Renderer().BeginDraw(false));
    Renderer().PushViewport(TRect(0, 0, kFrameSize, kFrameSize));
    Renderer().FillRect(TRect(0, 0, kFrameSize, kFrameSize), TColor(0, 0, 0, 1), nullptr);
    EXPECT_TRUE(Renderer().Begin2d());
    DrawText(nullptr);
    Renderer().End2d();
    Renderer().PopViewport();
    Renderer().EndDraw(false);
    return BackBufferCorner(kFrameSize);
  }

  std::unique_ptr<TVecFont> font_;
  TQzMiniVecDraw* draw_ = nullptr;
};

TEST_F(GlyphReferenceTest, GlyphsOnTheDisplayMatchTheReference) {
  const FrameImage scene = DrawOnScreen();
  ExpectMatchesReference("glyphs", scene);
}

TEST_F(GlyphReferenceTest, MeasuredLineOffsetsCoverTheSamePixelsAsTheCalibratedOnes) {
  const FrameImage calibrated = DrawOnScreen();
  draw_->MeasureLineOffsets();
  // Not the fallback of a device whose lines could not be measured.
  EXPECT_NE(draw_->GetLineOffsets(), (std::array<float, 3>{-0.75f, -0.75f, 0.25f}));
  EXPECT_EQ(draw_->GetBatchCapacity(), TQzMiniVecDraw::kBatchVertices);
  // Cached runs are replayed with the new offsets: they apply when vertices are made.
  const FrameImage measured = DrawOnScreen();
  const FrameDifference d = CompareFrames(measured, calibrated, 0);
  EXPECT_EQ(d.differingPixels, 0) << "first difference at (" << d.firstX << ", " << d.firstY << ")";
}

TEST_F(GlyphReferenceTest, MeasuringOnADeviceThatDrawsNothingKeepsTheDefaultsWithSmallerBatches) {
  Display().Faults().Inject(soft::FaultSite::DrawPrimitive, kDisplayFail, 100000);
  draw_->MeasureLineOffsets();
  EXPECT_EQ(draw_->GetLineOffsets(), (std::array<float, 3>{-0.75f, -0.75f, 0.25f}));
  EXPECT_EQ(draw_->GetBatchCapacity(), 64);
  Display().Faults().Clear();
}

// The calibrated offsets make every run cover exactly its own columns on the display.
TEST_F(GlyphReferenceTest, DisplayAndSoftwareTargetLightTheSamePixels) {
  const FrameImage scene = DrawOnScreen();
  // The software target starts as the same opaque black and mixes like the display's
  // alpha blending.
  std::vector<uint32_t> pixels(kFrameSize * kFrameSize, 0xFF000000u);
  TGlyphTarget target;
  target.pixels = pixels.data();
  target.width = target.height = kFrameSize;
  target.pitch = kFrameSize * 4;
  DrawText(&target);
  FrameImage soft;
  soft.width = soft.height = kFrameSize;
  soft.pixels = pixels;
  int lit = 0;
  for (uint32_t p : soft.pixels) lit += (p & 0xFFFFFFu) != 0;
  EXPECT_GT(lit, 100);
  const FrameDifference d = CompareFrames(scene, soft, 2);
  EXPECT_EQ(d.differingPixels, 0) << "first difference at (" << d.firstX << ", " << d.firstY << "), largest delta "
                                  << d.largestDelta;
}

TEST_F(GlyphReferenceTest, GlyphsWrittenIntoALockedTextureAsIntoAnyTarget) {
  const std::shared_ptr<TTexture> texture = TTexture::CreateRenderTarget(kFrameSize, kFrameSize, true);
  ASSERT_TRUE(texture);
  int redraws = 0;
  draw_->SetRedrawRequest([&] { ++redraws; });
  draw_->textureCopy = true;
  // Drawing ends with Flush, which unlocks the texture: it can be locked again.
  draw_->Begin(4, 20, texture.get());
  draw_->DrawGlyph(font_->GetGlyphOutline(font_->FindGlyph('A')), 0, 0);
  draw_->Flush();
  EXPECT_EQ(redraws, 1);

  std::vector<uint32_t> expected(kFrameSize * kFrameSize, 0);
  TGlyphTarget target;
  target.pixels = expected.data();
  target.width = target.height = kFrameSize;
  target.pitch = kFrameSize * 4;
  target.copy = true;
  draw_->Begin(4, 20, &target);
  draw_->DrawGlyph(font_->GetGlyphOutline(font_->FindGlyph('A')), 0, 0);
  draw_->Flush();

  uint32_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(texture->Lock(&pixels, &pitch));
  int differing = 0, lit = 0;
  for (int y = 0; y < kFrameSize; ++y) {
    for (int x = 0; x < kFrameSize; ++x) {
      const uint32_t want = expected[static_cast<size_t>(y) * kFrameSize + x];
      lit += want != 0;
      // Untouched texture pixels may hold anything; the glyph's own pixels must match.
      if (want != 0 && pixels[static_cast<size_t>(y) * pitch + x] != want) ++differing;
    }
  }
  texture->Unlock();
  EXPECT_GT(lit, 20);
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace display_test
