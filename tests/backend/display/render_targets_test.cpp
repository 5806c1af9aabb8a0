// Render targets: drawing into the back buffer's corner and copying the area into the
// texture by mode, with its alpha handling, on 32- and 16-bit displays.
#include "tests/backend/display/display_fixture.h"

namespace display_test {
namespace {

class RenderTargetsTest : public DisplayTest {
 protected:
  // A block of `mode` on `texture` that fills `rect` with `color`.
  void DrawInto(const std::shared_ptr<TTexture>& texture, int mode, const TRect& rect, const TColor& color) {
    ASSERT_TRUE(Renderer().BeginRenderTarget(texture, mode));
    ASSERT_TRUE(Renderer().Begin2d());
    Renderer().FillRect(rect, color, nullptr);
    Renderer().End2d();
    Renderer().EndRenderTarget();
  }
  static uint32_t At(const std::vector<uint32_t>& pixels, int width, int x, int y) {
    return pixels[static_cast<size_t>(y) * width + x];
  }
};

TEST_F(RenderTargetsTest, ModesDecideTheStartAndTheAlphaOfTheCopy) {
  struct Case {
    int mode;
    uint32_t before;        // the texture's picture before the block
    uint32_t drawn;         // a pixel the block filled
    uint32_t untouched;     // a pixel the block did not fill
  };
  // The block fills the left half with half-transparent red; the fill is opaque there.
  const Case cases[] = {
      {0, 0x40102030, 0xFFFF0000, 0xFF000000},
      {1, 0x40102030, 0xFFFF0000, 0xFF000000},
      {2, 0x40102030, 0xFFFF0000, 0xFF102030},
      {3, 0x40102030, 0xFFFF0000, 0xFF102030},
      {7, 0x40102030, 0x40102030, 0x40102030},  // other modes copy nothing
  };
  StartDisplay(false);
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    auto texture = TextureFromPixels(32, 16, true, std::vector<uint32_t>(32 * 16, c.before));
    ASSERT_NE(texture, nullptr);
    // Leave something in the back buffer that modes 0 and 1 must not keep.
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().FillRect(TRect(0, 0, 800, 600), TColor(0, 0, 0, 1), nullptr);
    Renderer().EndDraw(false);
    DrawInto(texture, c.mode, TRect(0, 0, 16, 16), TColor(1, 0, 0, 0.5f));
    const std::vector<uint32_t> pixels = ReadPixels(texture);
    EXPECT_EQ(At(pixels, 32, 3, 3), c.drawn);
    EXPECT_EQ(At(pixels, 32, 20, 3), c.untouched);
  }
}

TEST_F(RenderTargetsTest, TargetLargerThanTheDisplayCopiesOnlyTheVisiblePart) {
  StartDisplay(false);
  auto texture = TextureFromPixels(1024, 512, true, std::vector<uint32_t>(1024 * 512, 0x11223344));
  ASSERT_NE(texture, nullptr);
  DrawInto(texture, 0, TRect(0, 0, 1024, 512), TColor(0, 1, 0, 1));
  const std::vector<uint32_t> pixels = ReadPixels(texture);
  EXPECT_EQ(At(pixels, 1024, 799, 511), 0xFF00FF00u);
  EXPECT_EQ(At(pixels, 1024, 800, 0), 0xFF223344u) << "outside the copy: only made opaque";
}

TEST_F(RenderTargetsTest, AlphaTargetTurnsTheDrawnGreyIntoAlpha) {
  StartDisplay(false);
  auto texture = TextureFromPixels(16, 16, true, std::vector<uint32_t>(16 * 16, 0xFF804020));
  DrawInto(texture, TDisplayHandler::kTargetAlpha, TRect(0, 0, 8, 16), TColor(1, 1, 1, 0.5f));
  const std::vector<uint32_t> pixels = ReadPixels(texture);
  EXPECT_EQ(At(pixels, 16, 2, 2) & 0x00FFFFFF, 0x804020u) << "colours stay";
  EXPECT_NEAR(static_cast<int>(At(pixels, 16, 2, 2) >> 24), 127, 1);
  EXPECT_EQ(At(pixels, 16, 12, 2), 0x00804020u);
}

TEST_F(RenderTargetsTest, AlphaTargetThatDrawsNothingLeavesNoAlpha) {
  StartDisplay(false);
  auto texture = TextureFromPixels(16, 16, true, std::vector<uint32_t>(16 * 16, 0xFFFFFFFF));
  ASSERT_TRUE(Renderer().BeginRenderTarget(texture, TDisplayHandler::kTargetAlpha));
  Renderer().EndRenderTarget();
  for (uint32_t pixel : ReadPixels(texture)) ASSERT_EQ(pixel, 0x00FFFFFFu);
}

TEST_F(RenderTargetsTest, TextureWithoutAlphaIsLeftAloneByTheAlphaCopies) {
  TDisplayHandler& handler = StartDisplay(false);
  auto texture = TextureFromPixels(8, 8, false, std::vector<uint32_t>(8 * 8, 0x00123456));
  const std::vector<uint32_t> before = ReadPixels(texture);
  handler.MakeTextureOpaque(texture);
  handler.CopyBackBufferToAlpha(texture);
  EXPECT_EQ(ReadPixels(texture), before);
}

TEST_F(RenderTargetsTest, SixteenBitDisplayCopiesThroughLockingWithOpaqueAlpha) {
  common_.WriteFile("display.xml", "<Settings LowMemoryVideo=\"1\"/>\n");
  StartDisplay(true);
  ASSERT_EQ(Handler().GetOption("16bitmode"), "1");
  for (int mode : {0, 1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    auto texture = TextureFromPixels(16, 16, true, std::vector<uint32_t>(16 * 16, 0));
    DrawInto(texture, mode, TRect(0, 0, 16, 16), TColor(1, 0.5f, 0, 1));
    // A texture with alpha on a 16-bit display keeps four bits a channel.
    const uint32_t pixel = ReadPixels(texture)[5 * 16 + 5];
    EXPECT_EQ(pixel >> 24, 0xF0u) << "opaque in four bits";
    EXPECT_EQ((pixel >> 16) & 0xFF, 0xF0u) << "four bits of red";
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 0x70, 8);
    EXPECT_EQ(pixel & 0xFF, 0u);
  }
}

TEST_F(RenderTargetsTest, BlockEndsWithTheScreensViewportAndAsksForARedraw) {
  TDisplayHandler& handler = StartDisplay(false);
  auto texture = TTexture::CreateRenderTarget(64, 32, true);
  const int redraws = host_.redraws;
  ASSERT_TRUE(Renderer().BeginRenderTarget(texture, 0));
  EXPECT_EQ(handler.GetViewport(), TRect(0, 0, 64, 32));
  EXPECT_TRUE(Renderer().IsDrawing());
  Renderer().EndRenderTarget();
  EXPECT_EQ(handler.GetViewport(), TRect(0, 0, 800, 600));
  EXPECT_EQ(handler.Data().screenRect, TRect(0, 0, 800, 600));
  EXPECT_FALSE(Renderer().IsDrawing());
  EXPECT_GT(host_.redraws, redraws);
  EXPECT_EQ(handler.Data().renderTargetTexture, nullptr);
}

TEST_F(RenderTargetsTest, LostTextureSurfaceMarksTheDisplayBroken) {
  TDisplayHandler& handler = StartDisplay(false);
  auto texture = TTexture::CreateRenderTarget(16, 16, true);
  texture->ReleaseResources();
  EXPECT_FALSE(Renderer().BeginRenderTarget(texture, 0));
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "1");
  EXPECT_FALSE(handler.IsDeviceUsable());
}

TEST_F(RenderTargetsTest, RenderTargetComesBackEmptyAfterARestore) {
  StartDisplay(true);
  auto texture = TextureFromPixels(4, 4, true, std::vector<uint32_t>(16, 0x80FF00FF));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
  }
  Handler().SetFullScreen(false);
  ASSERT_NE(TextureSurfaceOf(texture)->GetSurface(), nullptr);
  EXPECT_EQ(ReadPixels(texture)[5], 0u) << "a render target is drawn again by its owner";
}

TEST_F(RenderTargetsTest, SwitchingRenderTargetsFollowsTheNewSurface) {
  TDisplayHandler& handler = StartDisplay(false);
  platform::SurfacePtr back = handler.GetBackBuffer();
  EXPECT_TRUE(handler.SwitchRenderTarget(back, back));
  SurfaceRequest request;
  request.caps = kSurfaceOffscreenPlain | kSurface3DDevice;
  request.width = 256;
  request.height = 128;
  platform::SurfacePtr other;
  ASSERT_EQ(handler.GetDriver()->CreateSurface(request, &other), kDisplayOk);
  EXPECT_TRUE(handler.SwitchRenderTarget(back, other));
  EXPECT_EQ(handler.Data().targetRect, TRect(0, 0, 256, 128));
  EXPECT_EQ(handler.GetDevice()->GetRenderTarget(), other);

  Display().Faults().Inject(soft::FaultSite::SetRenderTarget, kDisplayFail, 1);
  EXPECT_FALSE(handler.SwitchRenderTarget(other, back)) << "a refused switch is reported as a failure";
  EXPECT_TRUE(handler.SwitchRenderTarget(other, back));
  EXPECT_EQ(handler.Data().targetRect, TRect(0, 0, 800, 600));
}

}  // namespace
}  // namespace display_test
