// The glyph rasterizer drawing in software into a target: coverage per pixel, the
// anti-aliasing levels, fill and stroke order, clipping, and the run cache.
#include "core/render/glyph_rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "tests/core/render/mvc4_writer.h"

using test_fonts::OutlineWriter;

namespace {

constexpr int kStored = 128;  // stored units per font unit

// A copy-mode target: every pixel ends up as exactly the palette entry of its run.
class SoftTarget {
 public:
  SoftTarget(int width, int height, bool copy = true) : pixels_(static_cast<size_t>(width) * height, 0) {
    target_.pixels = pixels_.data();
    target_.width = width;
    target_.height = height;
    target_.pitch = width * 4;
    target_.copy = copy;
  }
  TGlyphTarget* Get() { return &target_; }
  uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * target_.width + x]; }
  int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }
  void Fill(uint32_t argb) { std::fill(pixels_.begin(), pixels_.end(), argb); }

 private:
  std::vector<uint32_t> pixels_;
  TGlyphTarget target_;
};

// One font unit is one pixel: four quarter pixels per unit.
class GlyphRasterizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    draw_.scaleX = draw_.scaleY = 4.0f;
    draw_.SetColour(TQzMiniVecDraw::kTextColour, TColor(1, 0, 0, 1), 1.0f);
  }
  void Draw(const std::vector<uint8_t>& outline, SoftTarget& target, float x = 0, float y = 0, int qx = 0, int qy = 0) {
    draw_.Begin(x, y, target.Get());
    draw_.DrawGlyph(outline.data(), qx, qy);
    draw_.Flush();
  }
  TQzMiniVecDraw draw_;
};

std::vector<uint8_t> Square(double x0, double y0, double x1, double y1) {
  auto s = [](double v) { return static_cast<int>(v * kStored); };
  return OutlineWriter().Fill(1).Rect(s(x0), s(y0), s(x1), s(y1)).End().Bytes();
}

TEST_F(GlyphRasterizerTest, CoverageLevelsOfWholeAndPartialPixels) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    int probeX, probeY, alpha;
  };
  const Case cases[] = {
      {"inside", 1, 1, 5, 5, 2, 2, 255},
      {"outside", 1, 1, 5, 5, 5, 2, 0},
      {"left half", 1.5, 1, 5, 5, 1, 2, 127},         // 8 of 16 samples: level 7
      {"top quarter", 1, 1.75, 5, 5, 2, 1, 63},       // 4 samples: level 3
      {"corner quarter", 1.5, 1.5, 5, 5, 1, 1, 63},   // 2 x 2 samples
      {"three quarters", 1.25, 1, 5, 5, 1, 2, 191},   // 12 samples
  };
  for (const Case& c : cases) {
    SoftTarget target(8, 8);
    Draw(Square(c.x0, c.y0, c.x1, c.y1), target);
    EXPECT_EQ(target.Alpha(c.probeX, c.probeY), c.alpha) << c.name;
  }
}

TEST_F(GlyphRasterizerTest, ColourAlphaScalesEveryLevel) {
  draw_.SetColour(TQzMiniVecDraw::kTextColour, TColor(0, 1, 0, 1), 0.5f);  // A = 127
  SoftTarget target(8, 8);
  Draw(Square(1.5, 1, 5, 5), target);
  EXPECT_EQ(target.At(2, 2), 0x7F00FF00u);
  EXPECT_EQ(target.Alpha(1, 2), (128 * 127) >> 8);
}

TEST_F(GlyphRasterizerTest, QuarterOffsetsMoveCoverageBySubColumns) {
  SoftTarget plain(8, 8), shifted(8, 8), begunShifted(8, 8);
  Draw(Square(1, 1, 5, 5), plain);
  Draw(Square(1, 1, 5, 5), shifted, 0, 0, 1, 0);
  Draw(Square(1, 1, 5, 5), begunShifted, 0.25f, 0);
  EXPECT_EQ(plain.Alpha(1, 2), 255);
  EXPECT_EQ(shifted.Alpha(1, 2), 191);
  EXPECT_EQ(shifted.Alpha(5, 2), 63);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(shifted.At(x, 2), begunShifted.At(x, 2)) << x;
}

TEST_F(GlyphRasterizerTest, EvenOddFillCutsHoles) {
  const auto ring = OutlineWriter().Fill(1).Rect(0, 0, 6 * kStored, 6 * kStored).Rect(2 * kStored, 2 * kStored,
                                                                                      4 * kStored, 4 * kStored)
                        .End()
                        .Bytes();
  SoftTarget target(8, 8);
  Draw(ring, target);
  EXPECT_EQ(target.Alpha(1, 1), 255);
  EXPECT_EQ(target.Alpha(3, 3), 0);
  EXPECT_EQ(target.Alpha(4, 4), 255);
}

TEST_F(GlyphRasterizerTest, CurvesAreFilled) {
  // A bowl: flat top edge from (0, 0) to (8, 0), curve back down through (4, 8).
  const auto bowl =
      OutlineWriter().Fill(1).Move(0, 0).Line(8 * kStored, 0).Quad(4 * kStored, 8 * kStored, 0, 0).End().Bytes();
  SoftTarget target(10, 10);
  Draw(bowl, target);
  EXPECT_EQ(target.Alpha(4, 1), 255);
  EXPECT_EQ(target.Alpha(4, 6), 0);
  EXPECT_EQ(target.Alpha(0, 3), 0);
}

TEST_F(GlyphRasterizerTest, FillIsDrawnAboveItsStroke) {
  draw_.SetColour(TQzMiniVecDraw::kFirstStroke, TColor(0, 0, 1, 1), 1.0f);
  draw_.strokeWidths = {1.0f, 0.0f};  // one pixel either side of the outline
  SoftTarget target(16, 16);
  Draw(Square(4, 4, 12, 12), target);
  EXPECT_EQ(target.At(8, 8), 0xFFFF0000u) << "fill inside";
  EXPECT_EQ(target.At(8, 3), 0xFF0000FFu) << "stroke outside the top edge";
  EXPECT_EQ(target.At(3, 8), 0xFF0000FFu) << "stroke outside the left edge";
  EXPECT_EQ(target.At(4, 8), 0xFFFF0000u) << "fill over the stroke inside the edge";
  EXPECT_EQ(target.Alpha(8, 1), 0) << "nothing beyond the stroke";
}

TEST_F(GlyphRasterizerTest, OutlineColoursAndUnknownBytes) {
  // Each path defines its colour after the path starts: fill 1 is that path's first colour.
  const auto coloured = OutlineWriter()
                            .NewPath().Colour(0, 255, 0).Fill(1).Rect(0, 0, 4 * kStored, 4 * kStored)
                            .NewPath().Colour(0, 0, 255).Fill(1).Rect(4 * kStored, 0, 8 * kStored, 4 * kStored)
                            .End()
                            .Bytes();
  SoftTarget target(8, 8);
  Draw(coloured, target);
  EXPECT_EQ(target.At(1, 1), 0xFF00FF00u);
  EXPECT_EQ(target.At(5, 1), 0xFF0000FFu);

  // A byte that is no command ends the outline: nothing after it is drawn, and no crash.
  auto cut = OutlineWriter().Fill(1).Move(0, 0).Bytes();
  cut.push_back(0x42);
  const auto rest = Square(0, 0, 4, 4);
  cut.insert(cut.end(), rest.begin(), rest.end());
  SoftTarget empty(8, 8);
  Draw(cut, empty);
  EXPECT_EQ(empty.Alpha(1, 1), 0);
}

TEST_F(GlyphRasterizerTest, SoftwareTargetModes) {
  struct Case {
    const char* name;
    bool blend, copy;
    uint32_t dst;
    float alpha;
    uint32_t expected;
  };
  // The run colour is red at alpha round(255 x alpha).
  const Case cases[] = {
      {"copy", false, true, 0xFF00FF00, 0.5f, 0x7FFF0000},
      {"blend over opaque", true, false, 0xFF00FF00, 1.0f, 0xFF7F7F00},
      {"blend nothing keeps the pixel", true, false, 0x8000FF00, 0.0f, 0x8000FF00},
      {"blend into empty", true, false, 0x00000000, 0.5f, 0x7FFF0000},
      {"plain keeps alpha", false, false, 0x4000FF00, 0.5f, 0x407F8000},
  };
  for (const Case& c : cases) {
    SoftTarget target(4, 4);
    target.Get()->blend = c.blend;
    target.Get()->copy = c.copy;
    target.Fill(c.dst);
    draw_.SetColour(TQzMiniVecDraw::kTextColour, TColor(1, 0, 0, 1), c.alpha);
    Draw(Square(0, 0, 4, 4), target);
    EXPECT_EQ(target.At(1, 1), c.expected) << c.name;
  }
}

TEST_F(GlyphRasterizerTest, RunsOutsideTheTargetOrTheLineWindowAreClipped) {
  SoftTarget target(8, 8);
  // Far left and far right of the 3200-column window (a unit is 100 pixels wide here),
  // and partly off the target.
  draw_.scaleX = 400.0f;
  Draw(Square(-20, 1, 20, 2), target);
  EXPECT_EQ(target.Alpha(3, 1), 255);
  Draw(Square(-30, 3, -18, 4), target);
  Draw(Square(18, 5, 30, 6), target);
  draw_.scaleX = 4.0f;
  Draw(Square(-2, -2, 2, 2), target, 0, 0);
  Draw(Square(0, 0, 4, 4), target, 6, 6);
  EXPECT_EQ(target.Alpha(7, 7), 255);
  EXPECT_EQ(target.Alpha(0, 3), 0);
  EXPECT_EQ(target.Alpha(0, 5), 0);
}

TEST_F(GlyphRasterizerTest, CacheReplaysWholePixelMovesAndConvertsNewKeysAgain) {
  const auto glyph = Square(1, 1, 3.5, 3.5);
  SoftTarget first(16, 16), moved(16, 16);
  Draw(glyph, first, 2, 3);
  const size_t runs = draw_.GetCachedRunCount();
  Draw(glyph, moved, 7, 5);
  EXPECT_EQ(draw_.GetScanConversionCount(), 1);
  EXPECT_EQ(draw_.GetCachedRunCount(), runs);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(first.At(x + 2, y + 3), moved.At(x + 7, y + 5)) << x << "," << y;

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"quarter pixel", [&] { Draw(glyph, moved, 7.25f, 5); }},
      {"scale", [&] { draw_.scaleX = 5.0f, Draw(glyph, moved); }},
      {"stroke", [&] { draw_.strokeWidths[0] = 1.0f, Draw(glyph, moved); }},
      {"rotation", [&] { draw_.cosine = 0.0f, draw_.sine = 1.0f, Draw(glyph, moved); }},
      {"slant", [&] { draw_.slant = true, Draw(glyph, moved); }},
  };
  int expected = 1;
  for (const Change& change : changes) {
    change.apply();
    EXPECT_EQ(draw_.GetScanConversionCount(), ++expected) << change.name;
  }
}

TEST_F(GlyphRasterizerTest, NewContentAtAReusedAddressIsNotReplayed) {
  std::vector<uint8_t> buffer = Square(0, 0, 2, 2);
  SoftTarget small(8, 8), large(8, 8);
  Draw(buffer, small);
  const std::vector<uint8_t> other = Square(0, 0, 5, 5);
  ASSERT_EQ(other.size(), buffer.size());
  std::copy(other.begin(), other.end(), buffer.begin());
  Draw(buffer, large);
  EXPECT_EQ(draw_.GetScanConversionCount(), 2);
  EXPECT_EQ(large.Alpha(4, 4), 255);
}

TEST_F(GlyphRasterizerTest, ManyEdgesAndTallOrRotatedOutlinesDrawCompletely) {
  // A 600-sided polygon approximating a circle of radius 20.
  OutlineWriter circle;
  circle.Fill(1);
  constexpr int kSides = 600;
  for (int i = 0; i <= kSides; ++i) {
    const double angle = 2 * 3.14159265358979 * (i % kSides) / kSides;
    const int x = static_cast<int>((24 + 20 * std::cos(angle)) * kStored);
    const int y = static_cast<int>((24 + 20 * std::sin(angle)) * kStored);
    if (i == 0) circle.Move(x, y);
    else circle.Line(x, y);
  }
  SoftTarget target(48, 48);
  Draw(circle.End().Bytes(), target);
  EXPECT_EQ(target.Alpha(24, 24), 255);
  EXPECT_EQ(target.Alpha(24, 5), 255);
  EXPECT_EQ(target.Alpha(2, 2), 0);

  // Very tall, and a long thin bar rotated by 45 degrees with a large x scale.
  SoftTarget tall(8, 8);
  draw_.scaleY = 2000.0f;
  Draw(Square(0, -2, 1, 2), tall);
  EXPECT_EQ(tall.Alpha(0, 2), 255);
  draw_.scaleY = 4.0f;
  draw_.scaleX = 800.0f;
  draw_.cosine = draw_.sine = 0.70710678f;
  SoftTarget rotated(64, 64);
  Draw(Square(0, 0, 10, 0.5), rotated, 2, 2);
  EXPECT_GT(rotated.Alpha(30, 30), 0);
}

// A pen at NaN or infinity (a broken transform above) has no pixel to start from: Begin
// refuses it. Scales that are not numbers or overflow every coordinate draw nothing. The
// sanitizer build checks that no conversion on the way is undefined.
TEST_F(GlyphRasterizerTest, BrokenPensAndScalesDrawNothing) {
  SoftTarget target(8, 8);
  const float pens[][2] = {{NAN, 0}, {0, NAN}, {INFINITY, 0}, {0, -INFINITY}};
  for (const auto& pen : pens) {
    EXPECT_FALSE(draw_.Begin(pen[0], pen[1], target.Get())) << pen[0] << "," << pen[1];
    draw_.Flush();
  }
  for (float scale : {NAN, INFINITY, 3e38f}) {
    draw_.scaleX = draw_.scaleY = scale;
    Draw(Square(0, 0, 2, 2), target);
  }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(target.At(x, y), 0u) << x << "," << y;
  EXPECT_TRUE(draw_.Begin(1.5f, 2.25f, target.Get())) << "a finite pen still begins";
}

TEST_F(GlyphRasterizerTest, FlushAsksForARedrawOnlyAfterDrawingIntoATarget) {
  int redraws = 0;
  draw_.SetRedrawRequest([&] { ++redraws; });
  SoftTarget target(8, 8);
  Draw(Square(0, 0, 2, 2), target);
  EXPECT_EQ(redraws, 1);
  draw_.Flush();
  EXPECT_EQ(redraws, 1);
}

}  // namespace
