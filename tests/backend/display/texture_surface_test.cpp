// Texture surfaces on the software display: the surface chosen for a picture, pixel
// conversion by channel masks, locking in place or through a converted copy, clearing a
// lost surface, blits, and a picture that survives losing the display. One scene draws
// loaded pictures through the renderer and compares it with a reference picture beside
// this file (FH_UPDATE_REFERENCES=1 writes it instead).
#include <cstdio>
#include <cstdlib>

#include "backend/display/dx_texture_data.h"
#include "backend/display/raw_pixels.h"
#include "core/render/draw_spec.h"
#include "core/render/texture.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "tests/backend/display/display_fixture.h"
#include "tests/support/image_files.h"

namespace display_test {
namespace {

class TextureSurfaceTest : public DisplayTest {
 protected:
  // A width x height PNG in the working folder whose pixel (x, y) is `pixel(x, y)`.
  template <class Pixel>
  str WritePng(const std::string& name, uint32_t w, uint32_t h, Pixel pixel) {
    std::vector<uint32_t> argb;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) argb.push_back(pixel(x, y));
    work_.WriteFile(name, test_support::EncodeRgbaPng(w, h, argb));
    return str(("::" + name).c_str());
  }
  static TDxTextureData& Data(const std::shared_ptr<TTexture>& t) {
    return *dynamic_cast<TDxTextureData*>(t->GetData());
  }
};

TEST_F(TextureSurfaceTest, PixelsConvertThroughTheChannelMasks) {
  struct Case {
    const char* name;
    PixelFormat format;
    uint32_t argb;
    bool keepAlpha;
    uint32_t raw;
    uint32_t back;  // UnpackPixel of raw
  };
  const PixelFormat rgb24{kPixelRgb, 24, 0xFF0000, 0xFF00, 0xFF, 0, 0};
  const Case cases[] = {
      {"565", pixel_formats::kR5G6B5, 0x80FF8040, true, 0xFC08, 0xFFF88040},
      {"555", pixel_formats::kX1R5G5B5, 0x80FF8040, true, 0x7E08, 0xFFF88040},
      {"4444", pixel_formats::kA4R4G4B4, 0x80FF8040, true, 0x8F84, 0x80F08040},
      {"4444 opaque", pixel_formats::kA4R4G4B4, 0x80FF8040, false, 0xFF84, 0xFFF08040},
      {"1555", pixel_formats::kA1R5G5B5, 0x80FF8040, true, 0xFE08, 0x80F88040},
      {"8888", pixel_formats::kA8R8G8B8, 0x12345678, true, 0x12345678, 0x12345678},
      {"8888 opaque", pixel_formats::kA8R8G8B8, 0x12345678, false, 0xFF345678, 0xFF345678},
      {"x888", pixel_formats::kX8R8G8B8, 0x12345678, true, 0x00345678, 0xFF345678},
      {"24 bit", rgb24, 0x12345678, true, 0x345678, 0xFF345678},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PackPixel(c.format, c.argb, c.keepAlpha), c.raw);
    EXPECT_EQ(UnpackPixel(c.format, c.raw, c.keepAlpha), c.keepAlpha ? c.back : (c.back | 0xFF000000u));
  }
}

TEST_F(TextureSurfaceTest, SquareDeviceEnlargesWithCentredOffsets) {
  soft::SoftDisplayConfig config = soft::SoftDisplayConfig::Defaults();
  config.device.caps.textureCaps |= kTextureCapsSquareOnly;
  MakeDisplay(config);
  StartDisplay(false);
  ASSERT_TRUE(Renderer().IsSquareTexturesOnly());
  auto texture = TTexture::CreateRenderTarget(300, 100, true);
  ASSERT_NE(texture, nullptr);
  const TTextureData& data = *texture->GetData();
  EXPECT_EQ(data.surfaceWidth, 512u);
  EXPECT_EQ(data.surfaceHeight, 512u);
  EXPECT_EQ(data.offsetX, 106);
  EXPECT_EQ(data.offsetY, 206);
  EXPECT_EQ(texture->GetWidth(), 300);
  EXPECT_EQ(texture->GetHeight(), 100);
}

TEST_F(TextureSurfaceTest, LockIsInPlaceForArgbAndThroughAConvertedCopyOtherwise) {
  // A 32-bit display: pictures with alpha are A8R8G8B8 and lock in place.
  StartDisplay(false);
  auto argb = TTexture::Get(WritePng("argb.png", 4, 4, [](uint32_t x, uint32_t) { return 0x80102030u + x; }), 0);
  ASSERT_NE(argb, nullptr);
  uint32_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(argb->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[3], 0x80102033u);
  EXPECT_FALSE(argb->Lock(&pixels, &pitch)) << "one lock at a time";
  argb->Unlock();

  // Without alpha the surface has no alpha byte: read back as opaque, written back in place.
  auto opaque = TTexture::Get(WritePng("x.png", 4, 4, [](uint32_t, uint32_t) { return 0xFF405060u; }),
                              TTexture::kGetNoAlpha);
  ASSERT_NE(opaque, nullptr);
  ASSERT_TRUE(opaque->Lock(&pixels, &pitch));
  EXPECT_EQ(pitch, 4);
  EXPECT_EQ(pixels[5], 0xFF405060u);
  pixels[5] = 0xFF0000FF;
  opaque->Unlock();
  ASSERT_TRUE(opaque->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[5], 0xFF0000FFu);
  opaque->Unlock();
}

// The scoped texture locks hold the picture for their scope only, and one that fails
// (the picture is already locked) leaves the first holder's lock alone.
TEST_F(TextureSurfaceTest, ScopedTextureLocksReleaseOnLeavingTheirScope) {
  StartDisplay(false);
  auto texture = TTexture::Get(WritePng("scoped.png", 4, 4, [](uint32_t x, uint32_t) { return 0x80102030u + x; }), 0);
  ASSERT_NE(texture, nullptr);
  TTextureSurface& surface = Data(texture);
  {
    TTextureLock outer(*texture);
    ASSERT_TRUE(outer.IsLocked());
    EXPECT_EQ(outer.Pixels()[3], 0x80102033u);
    {
      TTextureLock second(*texture);
      EXPECT_FALSE(second.IsLocked());
      EXPECT_EQ(second.Pixels(), nullptr);
      TTextureSurfaceLock third(surface);
      EXPECT_FALSE(third.IsLocked());
    }
    EXPECT_EQ(outer.Pixels()[3], 0x80102033u) << "still held after the failed locks went";
    outer.Pixels()[3] = 0xFF00FF00u;
  }
  TTextureSurfaceLock again(surface);
  ASSERT_TRUE(again.IsLocked());
  EXPECT_EQ(again.Pixels()[3], 0xFF00FF00u);
}

TEST_F(TextureSurfaceTest, SixteenBitDisplayLocksR5G6B5ThroughAConvertedCopy) {
  common_.WriteFile("display.xml", "<Settings LowMemoryVideo=\"1\"/>\n");
  StartDisplay(true);
  auto texture =
      TTexture::Get(WritePng("565.png", 3, 2, [](uint32_t, uint32_t) { return 0x20FF8040u; }), TTexture::kGetNoAlpha);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(Data(texture).GetSurface()->GetDesc().format, pixel_formats::kR5G6B5);
  uint32_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(texture->Lock(&pixels, &pitch));
  EXPECT_EQ(pitch, 4) << "the copy is as wide as the surface";
  EXPECT_EQ(pixels[0], 0xFFF88040u) << "converted, with alpha 255";
  EXPECT_EQ(pixels[3], 0u) << "outside the picture";
  pixels[1] = 0xFF0000FF;
  texture->Unlock();
  LockedArea area;
  SurfacePtr surface = Data(texture).GetSurface();
  ASSERT_EQ(surface->Lock(nullptr, &area), kDisplayOk);
  EXPECT_EQ(static_cast<const uint16_t*>(area.bits)[1], 0x001Fu) << "written back into the surface";
  surface->Unlock();
}

TEST_F(TextureSurfaceTest, ClearingALostSurfaceRestoresItOnceAndFills) {
  StartDisplay(false);
  auto texture = TTexture::CreateRenderTarget(8, 8, true);
  ASSERT_NE(texture, nullptr);
  Renderer().FillRect(TRect(0, 0, 8, 8), TColor(1, 1, 1, 1), texture);
  Display().LoseAllSurfaces();
  texture->GetData()->Clear();
  SurfacePtr surface = Data(texture).GetSurface();
  EXPECT_FALSE(surface->IsLost());
  uint32_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(texture->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[9], 0u);
  texture->Unlock();

  // A fill that fails twice is only reported.
  Display().Faults().Inject(soft::FaultSite::Blit, kDisplaySurfaceLost, 2);
  texture->GetData()->Clear();
  EXPECT_TRUE(Logged("DX Error"));
}

TEST_F(TextureSurfaceTest, PictureComesBackFromItsFileAfterTheDisplayWasLost) {
  TDisplayHandler& handler = StartDisplay(true);
  auto texture = TTexture::Get(WritePng("keep.png", 4, 4, [](uint32_t, uint32_t) { return 0xFF00C000u; }), 0);
  ASSERT_NE(texture, nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Renderer().BeginDraw(false));
    Renderer().EndDraw(true);
  }
  Display().LoseAllSurfaces();
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().EndDraw(true);
  EXPECT_TRUE(handler.IsDeviceUsable());
  uint32_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(texture->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[pitch + 1], 0xFF00C000u);
  texture->Unlock();

  // A render target comes back empty; a picture whose file is gone stays away without the
  // display being called broken.
  std::remove(work_.Join("keep.png").c_str());
  texture->ReleaseResources();
  EXPECT_FALSE(texture->GetData()->Restore());
  EXPECT_FALSE(texture->GetData()->HasSurface());
  EXPECT_NE(TPlatform::GetConfig("dxbroken", ""), "1");
  EXPECT_TRUE(Logged("TDxTextureData::Restore: Failed to restore from file ::keep.png."));
}

TEST_F(TextureSurfaceTest, BlitCopiesClippedRectanglesAndIsRefusedInsideAFrame) {
  StartDisplay(false);
  auto source = TTexture::Get(WritePng("src.png", 4, 4, [](uint32_t x, uint32_t y) { return 0xFF000000u | (y << 8) | x; }),
                              0);
  auto target = TTexture::CreateRenderTarget(8, 8, true);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  const TRect rect(2, 1, 10, 10);  // clipped to (2, 1, 4, 4)
  source->BlitTo(5, 5, &rect, target.get());
  uint32_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(target->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[5 * pitch + 5], 0xFF000102u);
  EXPECT_EQ(pixels[7 * pitch + 6], 0xFF000303u);
  EXPECT_EQ(pixels[4 * pitch + 4], 0u);
  target->Unlock();

  ASSERT_TRUE(Renderer().BeginDraw(false));
  source->BlitTo(0, 0, nullptr, target.get());
  Renderer().EndDraw(false);
  ASSERT_TRUE(target->Lock(&pixels, &pitch));
  EXPECT_EQ(pixels[0], 0u) << "nothing copied inside a frame";
  target->Unlock();
}

TEST_F(TextureSurfaceTest, DrawnPicturesMatchTheReference) {
  StartDisplay(false);
  // A 16 x 16 picture: a red frame, a blue-green gradient and a half-transparent corner.
  auto picture = TTexture::Get(WritePng("scene.png", 16, 16,
                                        [](uint32_t x, uint32_t y) -> uint32_t {
                                          if (x == 0 || y == 0 || x == 15 || y == 15) return 0xFFE02020u;
                                          if (x > 10 && y > 10) return 0x8020E020u;
                                          return 0xFF000000u | (x * 16) << 8 | (y * 16);
                                        }),
                               0);
  ASSERT_NE(picture, nullptr);
  constexpr int kSize = 64;
  ASSERT_TRUE(Renderer().BeginDraw(false));
  Renderer().PushViewport(TRect(0, 0, kSize, kSize));
  ASSERT_TRUE(Renderer().Begin2d());
  Renderer().SetFilteringMode(0);
  Renderer().FillRect(TRect(0, 0, kSize, kSize), TColor(0.9f, 0.9f, 0.8f, 1), nullptr);
  picture->DrawAt(12, 12);                         // as it is, centred on (12, 12)
  picture->DrawAt(44, 12, 1.0f, 1.0f, 0.0f, TDrawSpec::kFlipHorizontal);
  picture->DrawAt(16, 46, 0.5f, 1.5f);             // larger, half transparent
  TDrawSpec part(TVec2(40, 40), 1.0f, 2.0f, TDrawSpec::kSourceRect | TDrawSpec::kOrigin);
  part.sourceRect = TRect(8, 8, 16, 16);
  part.origin = TVec2(0, 0);
  part.color = TColor(1, 0.5f, 1, 1);
  picture->Draw(part);                             // the lower-right quarter, doubled and tinted
  Renderer().End2d();
  Renderer().PopViewport();
  Renderer().EndDraw(false);

  ExpectMatchesReference("texture_draw", BackBufferCorner(kSize));
}

}  // namespace
}  // namespace display_test

namespace display_test {
namespace {

class TextureSurfaceChoiceTest : public DisplayTest {
 protected:
  void WriteDiskPicture() {
    work_.WriteFile("later.png", test_support::EncodeRgbaPng(3, 3, std::vector<uint32_t>(9, 0xFF102030)));
  }
};

// Simple pictures take a plain surface; with alpha, the device's format with the most
// alpha bits of the display's depth, found once per device.
TEST_F(TextureSurfaceChoiceTest, SimplePicturesWithAlphaTakeTheRichestAlphaFormatOfTheDisplay) {
  struct Case {
    const char* name;
    bool sixteenBit;
    PixelFormat expected;
  };
  const Case cases[] = {
      {"32 bit", false, pixel_formats::kA8R8G8B8},
      {"16 bit", true, pixel_formats::kA4R4G4B4},  // beats A1R5G5B5, listed first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.sixteenBit) common_.WriteFile("display.xml", "<Settings LowMemoryVideo=\"1\"/>\n");
    TDisplayHandler& handler = StartDisplay(c.sixteenBit);
    EXPECT_NE(FindAssetLoader("png"), nullptr) << "the application object registers the picture loaders";
    auto texture = TTexture::CreateRenderTarget(8, 8, true);
    ASSERT_NE(texture, nullptr);
    texture->GetData()->flags |= kTextureSimple;
    ASSERT_TRUE(texture->GetData()->CreateSurface(8, 8, true));
    const SurfaceDesc desc = TextureSurfaceOf(texture)->GetSurface()->GetDesc();
    EXPECT_EQ(desc.format, c.expected);
    EXPECT_NE(desc.caps & kSurfaceOffscreenPlain, 0u);
    EXPECT_FALSE(dynamic_cast<TDxTextureData*>(texture->GetData())->IsLibrarySurface());
    EXPECT_EQ(handler.Data().alphaTextureFormat, c.expected);
    // A format remembered from the old device is forgotten when the device is made again
    // (here going full screen): the texture restored afterwards asks the new one.
    if (c.sixteenBit) continue;
    handler.Data().alphaTextureFormat = pixel_formats::kDepth16;
    handler.Data().alphaTextureFormat.bitCount = c.expected.bitCount;
    handler.SetFullScreen(true);
    EXPECT_EQ(handler.Data().alphaTextureFormat, c.expected);
    ASSERT_NE(TextureSurfaceOf(texture)->GetSurface(), nullptr);
    EXPECT_EQ(TextureSurfaceOf(texture)->GetSurface()->GetDesc().format, c.expected);
  }
}

TEST_F(TextureSurfaceChoiceTest, UnsupportedFormatLeavesAPowerOfTwoSizeAndNoSurface) {
  StartDisplay(false);
  auto texture = TTexture::CreateRenderTarget(8, 8, false);
  ASSERT_NE(texture, nullptr);
  texture->GetData()->flags |= kTextureSimple;
  Display().Faults().Inject(soft::FaultSite::CreateSurface, kDisplayUnsupportedMode, 1);
  EXPECT_TRUE(texture->GetData()->CreateSurface(5, 3, false)) << "render targets wait for the restore";
  EXPECT_FALSE(texture->GetData()->HasSurface());
  EXPECT_EQ(texture->GetWidth(), 8);
  EXPECT_EQ(texture->GetHeight(), 4);
}

TEST_F(TextureSurfaceChoiceTest, RenderTargetThatCannotBeMadeAgainMarksTheDisplayBroken) {
  StartDisplay(false);
  auto texture = TTexture::CreateRenderTarget(16, 16, true);
  ASSERT_NE(texture, nullptr);
  texture->ReleaseResources();
  Display().Faults().Inject(soft::FaultSite::CreateSurface, kDisplayFail, 1);
  EXPECT_FALSE(texture->GetData()->Restore());
  EXPECT_TRUE(Logged("Failed to restore the 16x16 render target"));
  EXPECT_EQ(TPlatform::GetConfig("dxbroken", ""), "1");
}

// A blit the display refuses still copies: the picture goes through locked pixels, in each
// surface's own format, and the failure is reported once.
TEST_F(TextureSurfaceChoiceTest, FailedBlitCopiesThroughLockedPixels) {
  StartDisplay(false);
  WriteDiskPicture();
  auto source = TTexture::Get("::later.png", 0);
  auto target = TTexture::CreateRenderTarget(8, 8, true);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    target->GetData()->Clear();
    Display().Faults().Inject(soft::FaultSite::Blit, kDisplayFail, 1);
    source->BlitTo(4, 2, nullptr, target.get());
    uint32_t* pixels = nullptr;
    int pitch = 0;
    ASSERT_TRUE(target->Lock(&pixels, &pitch));
    EXPECT_EQ(pixels[2 * pitch + 4], 0xFF102030u);
    EXPECT_EQ(pixels[4 * pitch + 6], 0xFF102030u);
    EXPECT_EQ(pixels[2 * pitch + 7], 0u) << "outside the 3 x 3 picture";
    EXPECT_EQ(pixels[5 * pitch + 4], 0u);
    target->Unlock();
  }
  int reports = 0;
  for (const std::string& line : log_.Messages()) reports += line.find("DX Error") != std::string::npos;
  EXPECT_LE(reports, 1) << "a failing copy is reported once per run";
}

// Embedded in a host window the copy to the screen is stretched by the view scale; refused,
// it is stretched pixel by pixel. A rectangle reaching past the picture copies the picture
// alone, at the view scale.
TEST_F(TextureSurfaceChoiceTest, FailedStretchedBlitStillCopiesAtTheViewScale) {
  StartDisplay(false);
  WriteDiskPicture();
  auto source = TTexture::Get("::later.png", 0);
  ASSERT_NE(source, nullptr);
  host_.parent = mainWindow_;
  host_.embedded = true;
  host_.scale = 2.0f;
  Handler().GetBackBuffer()->Fill(nullptr, 0);
  Display().Faults().Inject(soft::FaultSite::Blit, kDisplayFail, 1);
  const TRect wider(0, 0, 12, 3);  // well past the picture and its surface
  source->BlitTo(10, 10, &wider, nullptr);
  ASSERT_EQ(Display().Faults().Pending(soft::FaultSite::Blit), 0) << "the blit was tried and refused";
  host_.parent = 0;
  host_.embedded = false;
  const FrameImage back = BackBuffer();
  ASSERT_GT(back.width, 32);
  // The picture's three columns and rows cover 20..25 on the screen.
  EXPECT_EQ(back.At(20, 20) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(back.At(25, 25) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(back.At(26, 20) & 0xFFFFFF, 0u) << "the picture is not stretched over the whole rectangle";
  EXPECT_EQ(back.At(20, 26) & 0xFFFFFF, 0u);
}

// The texture library may answer a 16-bit texture on a 32-bit display: the display then
// goes to its 16-bit low-memory mode, as when video memory ran out.
TEST_F(TextureSurfaceChoiceTest, SixteenBitLibraryTextureOnA32BitDisplaySwitchesTheDisplay) {
  Display().Config().textureFormats = {pixel_formats::kA4R4G4B4, pixel_formats::kR5G6B5};
  TDisplayHandler& handler = StartDisplay(false);
  auto texture = TTexture::CreateRenderTarget(8, 8, false);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(dynamic_cast<TDxTextureData*>(texture->GetData())->IsLibrarySurface());
  EXPECT_EQ(TextureSurfaceOf(texture)->GetSurface()->GetDesc().format, pixel_formats::kR5G6B5);
  EXPECT_TRUE(Logged("Created a 16 bit texture when requesting 32 bits. Switching to 16 bit mode"));
  EXPECT_TRUE(handler.Data().modeChoice.lowMemoryVideo);
  EXPECT_TRUE(Logged("OutOfVideoMemory triggered!"));
}

TEST_F(TextureSurfaceChoiceTest, TextureWithoutADeviceLoadsWithoutASurface) {
  Start();  // no display set yet
  WriteDiskPicture();
  auto texture = TTexture::Get("::later.png", 0);
  ASSERT_NE(texture, nullptr) << "the surface comes with the display";
  EXPECT_FALSE(texture->GetData()->HasSurface());
  EXPECT_EQ(texture->GetWidth(), 3);
  platform_->SetDisplay(800, 600, false);
  uint32_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(texture->Lock(&pixels, &pitch)) << "the display's first setting restored it";
  EXPECT_EQ(pixels[2], 0xFF102030u);
  texture->Unlock();
}

}  // namespace
}  // namespace display_test
