#include "core/render/vector_font.h"

#include <gtest/gtest.h>

#include "tests/core/render/mvc4_writer.h"
#include "tests/support/log_capture.h"

using test_fonts::BuildFont;
using test_fonts::Glyph;
using test_fonts::OutlineWriter;

namespace {

// 'W' reaches 8 font units above the baseline; 'g' 2 below; '_' 4 below (ignored for the
// bottom); 0xC9 (a tall capital) 12 above; a code above 2^31 for the unsigned search.
std::vector<Glyph> SampleGlyphs() {
  std::vector<Glyph> glyphs;
  glyphs.push_back({' ', 0, 0, 0, 0, 3 * 128});
  glyphs.push_back({'W', 10, 900, -8 * 128, 0, 1000, OutlineWriter().Fill(1).Rect(0, -1024, 1000, 0).End().Bytes()});
  glyphs.push_back({'_', 0, 600, 3 * 128, 4 * 128, 640});
  glyphs.push_back({'g', 5, 500, -5 * 128, 2 * 128, 560});
  glyphs.push_back({0xC9, 0, 800, -12 * 128, 0, 900});
  glyphs.push_back({0x90000000u, 0, 100, -128, 6 * 128, 200});
  return glyphs;
}

TEST(VectorFontTest, EmptyFontForMissingOrForeignImages) {
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
  };
  const Case cases[] = {
      {"empty", {}},
      {"short magic", {'M', 'V', 'C'}},
      {"other magic", {'M', 'V', 'C', '3', 1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TVecFont font(c.image);
    EXPECT_EQ(font.GetGlyphCount(), 0) << c.name;
    EXPECT_EQ(font.FindGlyph('W'), -1) << c.name;
    EXPECT_EQ(font.GetTop(), 0.0f) << c.name;
    EXPECT_FALSE(font.GetFlag()) << c.name;
    EXPECT_EQ(font.GetFixedValue(), 1.0f) << c.name;
  }
}

TEST(VectorFontTest, BrokenTablesGiveAnEmptyFontAndOneLogLine) {
  std::vector<uint8_t> truncated = BuildFont(SampleGlyphs());
  truncated.resize(TVecFont::kHeaderSize + TVecFont::kRecordSize * 3);
  std::vector<uint8_t> absurdCount = BuildFont(SampleGlyphs());
  absurdCount[4] = 0xFF, absurdCount[5] = 0xFF;
  const std::vector<uint8_t> headerOnly = {'M', 'V', 'C', '4', 1, 0};

  for (const auto& image : {truncated, absurdCount, headerOnly}) {
    test_support::LogCapture log;
    TVecFont font(image);
    EXPECT_EQ(font.GetGlyphCount(), 0);
    EXPECT_EQ(font.GetGlyphOutline(0), nullptr);
    EXPECT_EQ(log.Messages().size(), 1u);
  }
}

TEST(VectorFontTest, RecordsAndMetrics) {
  TVecFont font(BuildFont(SampleGlyphs()));
  ASSERT_EQ(font.GetGlyphCount(), 6);
  const int w = font.FindGlyph('W');
  ASSERT_EQ(w, 1);
  EXPECT_FLOAT_EQ(font.GetGlyphLeft(w), 10.0f / 128);
  EXPECT_FLOAT_EQ(font.GetGlyphRight(w), 900.0f / 128);
  EXPECT_FLOAT_EQ(font.GetGlyphAdvance(w), 1000.0f / 128);
  ASSERT_NE(font.GetGlyphOutline(w), nullptr);
  EXPECT_EQ(font.GetGlyphOutline(w)[0], kVecFirstFill);

  EXPECT_EQ(font.FindGlyph(0x90000000u), 5);
  EXPECT_EQ(font.FindGlyph('A'), -1);
  EXPECT_EQ(font.FindGlyph(0xFFFFFFFFu), -1);

  for (int out : {-1, 6, 1000}) {
    EXPECT_EQ(font.GetGlyphAdvance(out), 0.0f);
    EXPECT_EQ(font.GetGlyphLeft(out), 0.0f);
    EXPECT_EQ(font.GetGlyphRight(out), 0.0f);
    EXPECT_EQ(font.GetGlyphOutline(out), nullptr);
    EXPECT_EQ(font.GetGlyphScale(out), 1.0f);
  }
}

TEST(VectorFontTest, ExtentsAndShrinkFactors) {
  TVecFont font(BuildFont(SampleGlyphs()));
  EXPECT_FLOAT_EQ(font.GetTop(), 8.0f);
  // '_' (4 below) and the code above 127 (6 below) do not count.
  EXPECT_FLOAT_EQ(font.GetBottom(), 2.0f);
  const float cell = 10.0f / 0.8f;
  EXPECT_FLOAT_EQ(font.GetPaddedExtent(true), 0.15f * cell);
  EXPECT_FLOAT_EQ(font.GetPaddedExtent(false), 0.05f * cell);
  EXPECT_FLOAT_EQ(VecFontInnerFraction(), 0.8f);

  EXPECT_EQ(font.GetGlyphScale(font.FindGlyph('W')), 1.0f);
  EXPECT_EQ(font.GetGlyphScale(font.FindGlyph('g')), 1.0f);
  // Padded top = 8 + 1.875: the 12-unit capital shrinks to fit.
  EXPECT_FLOAT_EQ(font.GetGlyphScale(font.FindGlyph(0xC9)), (8.0f + 0.15f * cell) / 12.0f);
  // Padded bottom = 2 + 0.625: the 6-unit descender shrinks by its bottom.
  EXPECT_FLOAT_EQ(font.GetGlyphScale(font.FindGlyph(0x90000000u)), (2.0f + 0.05f * cell) / 6.0f);
}

TEST(VectorFontTest, FontWithoutWTakesItsTopFromItsTallestBasicGlyph) {
  std::vector<Glyph> glyphs = SampleGlyphs();
  glyphs.erase(glyphs.begin() + 1);
  test_support::LogCapture log;
  TVecFont font(BuildFont(glyphs));
  EXPECT_EQ(font.GetGlyphCount(), 5);
  EXPECT_FLOAT_EQ(font.GetTop(), 5.0f);
  EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(VectorFontTest, OutlinesStayInsideTheFontWhateverTheirOffsets) {
  std::vector<Glyph> glyphs = SampleGlyphs();
  glyphs.back().outline = {kVecEnd};  // replaced below by a curve cut off at the end of the file
  std::vector<uint8_t> image = BuildFont(glyphs);
  const size_t wRecord = TVecFont::kHeaderSize + TVecFont::kRecordSize * 1;
  test_fonts::Put32(image, wRecord + 14, static_cast<uint32_t>(image.size()) + 5000);  // past the end
  image.push_back(kVecQuadratic);
  image.push_back(7);
  test_fonts::Put32(image, TVecFont::kHeaderSize + TVecFont::kRecordSize * 5 + 14, static_cast<uint32_t>(image.size() - 2));

  TVecFont font(image);
  ASSERT_EQ(font.GetGlyphCount(), 6);
  EXPECT_EQ(font.GetGlyphOutline(1)[0], kVecEnd);
  // The cut-off curve reads end commands as its missing operands, then ends.
  const uint8_t* cut = font.GetGlyphOutline(5);
  EXPECT_EQ(cut[0], kVecQuadratic);
  EXPECT_EQ(cut[9], kVecEnd);
}

}  // namespace
