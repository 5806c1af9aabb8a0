// The drawing pass through the renderer, compared with small reference pictures beside
// this file: blending, clipping and sampling as a player sees them. Each scene is drawn
// into a 64 x 64 viewport at the top-left corner of the back buffer.
// FH_UPDATE_REFERENCES=1 writes the pictures instead of comparing.
#include <cstdlib>

#include "core/render/vertex_set.h"
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

constexpr int kSize = 64;

class DrawingReferenceTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    StartDisplay(false);
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().PushViewport(TRect(0, 0, kSize, kSize));
    ASSERT_TRUE(Renderer().Begin2d());
  }

  // A quad from (l, t) to (r, b) in viewport pixels with the whole texture on it.
  void Quad(float l, float t, float r, float b, uint32_t color = 0xFFFFFFFF, uint32_t rightColor = 0) {
    if (rightColor == 0) rightColor = color;
    TLVertex v[4];
    const float corners[4][4] = {{l, t, 0, 0}, {r, t, 1, 0}, {r, b, 1, 1}, {l, b, 0, 1}};
    for (int i = 0; i < 4; ++i) {
      v[i].x = corners[i][0];
      v[i].y = corners[i][1];
      v[i].reserved = 0.5f;
      v[i].diffuse = (i == 1 || i == 2) ? rightColor : color;
      v[i].u = corners[i][2];
      v[i].v = corners[i][3];
    }
    TVertexSet set;
    set.Init(v, 4);
    Renderer().DrawVertices(kTriangleFan, set);
  }

  // A checker of two colours in cells of `cell` pixels.
  static std::vector<uint32_t> Checker(int size, int cell, uint32_t a, uint32_t b) {
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) pixels[static_cast<size_t>(y) * size + x] = ((x / cell + y / cell) % 2) ? b : a;
    return pixels;
  }

  void ExpectScene(const std::string& name) {
    Renderer().End2d();
    Renderer().PopViewport();
    Renderer().EndDraw(false);
    ExpectMatchesReference(name, BackBufferCorner(kSize));
  }
};

TEST_F(DrawingReferenceTest, AlphaBlending) {
  Renderer().FillRect(TRect(0, 0, kSize, kSize), TColor(0.1f, 0.2f, 0.6f, 1), nullptr);
  Renderer().FillRect(TRect(0, 32, kSize, kSize), TColor(0.9f, 0.9f, 0.2f, 1), nullptr);
  // Four columns of rising alpha, magnified without filtering.
  std::vector<uint32_t> columns;
  for (int y = 0; y < 4; ++y)
    for (uint32_t alpha : {0x00u, 0x55u, 0xAAu, 0xFFu}) columns.push_back((alpha << 24) | 0xE02020u);
  auto texture = TextureFromPixels(4, 4, true, columns);
  Renderer().SetFilteringMode(0);
  Renderer().SetTexture(texture);
  Quad(8, 8, 56, 56);
  // Vertex alpha multiplies texture alpha.
  Quad(0, 24, 64, 40, 0x80FFFFFF);
  Renderer().SetTexture(nullptr);
  // An untextured quad whose colour and alpha run from left to right.
  Quad(4, 44, 60, 60, 0xFF00FF00, 0x20FF00FF);
  ExpectScene("alpha_blend");
}

TEST_F(DrawingReferenceTest, SubtractiveAndOtherBlendModes) {
  Renderer().FillRect(TRect(0, 0, kSize, kSize), TColor(0.75f, 0.75f, 0.75f, 1), nullptr);
  auto texture = TextureFromPixels(2, 2, true, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80808080});
  Renderer().SetFilteringMode(0);
  Renderer().SetTexture(texture);
  Renderer().SetBlendMode(3);  // subtractive: target x (1 - source colour)
  Quad(0, 0, 32, 32);
  Renderer().SetBlendMode(2);  // additive
  Quad(32, 0, 64, 32, 0x80FFFFFF);
  Renderer().SetBlendMode(4);  // multiply
  Quad(0, 32, 32, 64);
  Renderer().SetBlendMode(1);  // opaque: alpha ignored
  Quad(32, 32, 64, 64);
  ExpectScene("blend_modes");
}

TEST_F(DrawingReferenceTest, NewSubtractiveDrawsTransparentTexels) {
  Handler().SetOption("new_subtractive", "1");
  Renderer().FillRect(TRect(0, 0, kSize, kSize), TColor(1, 1, 1, 1), nullptr);
  auto texture = TextureFromPixels(2, 1, true, {0x00FF0000, 0x000000FF});
  Renderer().SetFilteringMode(0);
  Renderer().SetTexture(texture);
  Renderer().SetBlendMode(3);
  Quad(0, 0, 64, 64);
  Renderer().End2d();
  Renderer().PopViewport();
  Renderer().EndDraw(false);
  const FrameImage back = BackBuffer();
  EXPECT_EQ(back.At(10, 10), 0xFF00FFFFu) << "red taken away";
  EXPECT_EQ(back.At(50, 10), 0xFFFFFF00u) << "blue taken away";
}

TEST_F(DrawingReferenceTest, ClipRectangle) {
  Renderer().FillRect(TRect(0, 0, kSize, kSize), TColor(0, 0, 0, 1), nullptr);
  Renderer().PushClipRect(TRect(12, 20, 44, 52));
  Quad(0, 0, 64, 64, 0xFFFF8000, 0xFF0080FF);
  Renderer().PushClipRect(TRect(40, 0, 64, 24));
  Quad(-10, -10, 80, 80, 0xFFFFFFFF);
  Renderer().PopClipRect();
  Renderer().PopClipRect();
  ExpectScene("clip");
}

TEST_F(DrawingReferenceTest, PointAndLinearSampling) {
  auto texture = TextureFromPixels(4, 4, true, Checker(4, 1, 0xFFFFFFFF, 0xFF202080));
  Renderer().SetTexture(texture);
  Renderer().SetFilteringMode(0);
  Quad(0, 0, 32, 32);
  Renderer().SetFilteringMode(1);
  Quad(32, 0, 64, 32);
  // One texel to one pixel: both filters give the picture itself.
  auto exact = TextureFromPixels(32, 32, true, Checker(32, 3, 0xFF40C040, 0xFFC04040));
  Renderer().SetTexture(exact);
  Renderer().SetFilteringMode(0);
  Quad(0, 32, 32, 64);
  Renderer().SetFilteringMode(1);
  Quad(32, 32, 64, 64);
  ExpectScene("sampling");
}

TEST_F(DrawingReferenceTest, OneToOneDrawingIsExactWithEitherFilter) {
  const std::vector<uint32_t> picture = Checker(16, 1, 0xFF102030, 0xFFF0E0D0);
  auto texture = TextureFromPixels(16, 16, true, picture);
  Renderer().SetTexture(texture);
  Renderer().SetFilteringMode(1);
  Quad(5, 7, 21, 23);
  Renderer().End2d();
  Renderer().PopViewport();
  Renderer().EndDraw(false);
  const FrameImage back = BackBuffer();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(back.At(5 + x, 7 + y), picture[y * 16 + x]) << x << "," << y;
}

}  // namespace
}  // namespace display_test
