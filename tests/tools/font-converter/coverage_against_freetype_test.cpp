// The converter and the glyph rasterizer together: glyphs converted from the source font
// and drawn at 16 pixels per em cover the same pixels as the font library's own
// anti-aliased rendering of that font, within a small tolerance.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/render/glyph_rasterizer.h"
#include "core/render/vector_font.h"
#include "tools/font-converter/font_converter.h"

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kEm = 16;
constexpr int kSize = 48;
constexpr int kOriginX = 16, kOriginY = 32;

TEST(CoverageAgainstFreeTypeTest, GlyphsAt16PixelsMatchTheLibrarysRendering) {
  std::string error;
  TVecFont font(font_converter::ConvertFont(kDejaVuSans, font_converter::DefaultCharacterSet(), error));
  ASSERT_GT(font.GetGlyphCount(), 0) << error;

  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, kDejaVuSans, 0, &face), 0);
  ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, kEm), 0);

  TQzMiniVecDraw draw;
  // One font unit is 1/100 em: quarter pixels per unit.
  draw.scaleX = draw.scaleY = 4.0f * kEm / 100.0f;
  draw.SetColour(TQzMiniVecDraw::kTextColour, TColor(1, 1, 1, 1), 1.0f);

  for (char c : std::string("AgoW@&e")) {
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    TGlyphTarget target;
    target.pixels = pixels.data();
    target.width = target.height = kSize;
    target.pitch = kSize * 4;
    target.copy = true;
    draw.Begin(kOriginX, kOriginY, &target);
    draw.DrawGlyph(font.GetGlyphOutline(font.FindGlyph(static_cast<uint8_t>(c))), 0, 0);
    draw.Flush();

    ASSERT_EQ(FT_Load_Char(face, static_cast<uint8_t>(c), FT_LOAD_RENDER | FT_LOAD_NO_HINTING), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::vector<int> reference(kSize * kSize, 0);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int x = kOriginX + face->glyph->bitmap_left + static_cast<int>(column);
        const int y = kOriginY - face->glyph->bitmap_top + static_cast<int>(row);
        ASSERT_TRUE(x >= 0 && x < kSize && y >= 0 && y < kSize);
        reference[y * kSize + x] = bitmap.buffer[row * bitmap.pitch + column];
      }
    }

    long ours = 0, theirs = 0, difference = 0;
    int farApart = 0;
    for (int i = 0; i < kSize * kSize; ++i) {
      const int alpha = static_cast<int>(pixels[i] >> 24);
      ours += alpha;
      theirs += reference[i];
      difference += std::abs(alpha - reference[i]);
      farApart += std::abs(alpha - reference[i]) > 96;
    }
    // The same ink in total, spread over the same pixels.
    EXPECT_NEAR(static_cast<double>(ours) / theirs, 1.0, 0.05) << c;
    EXPECT_LT(static_cast<double>(difference) / theirs, 0.15) << c;
    EXPECT_EQ(farApart, 0) << c;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

}  // namespace
