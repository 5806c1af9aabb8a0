// Textures over a recording back end whose data objects keep their surface in memory:
// registry keys and sharing, the loader's file lookup, options, masks and size rules,
// and the quad that Draw hands to the renderer.
#include "core/render/texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/render/draw_spec.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/asset/asset_manager.h"
#include "core/asset/asset_map.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/image_files.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::EncodeFlatJpeg;
using test_support::EncodeRgbaPng;

// A surface in memory: the picture as uploaded, in 0xAARRGGBB.
class MemoryTextureData : public TTextureData {
 public:
  bool CreateSurface(uint32_t w, uint32_t h, bool clear) override {
    surfaceWidth = w;
    surfaceHeight = h;
    width = w;
    height = h;
    offsetX = offsetY = 0;
    if (clear || pixels.size() != static_cast<size_t>(w) * h) pixels.assign(static_cast<size_t>(w) * h, 0);
    present = true;
    return true;
  }
  bool Upload(uint32_t pitch, uint32_t rows, const uint32_t* source) override {
    for (uint32_t y = 0; y < std::min(rows, surfaceHeight); ++y)
      for (uint32_t x = 0; x < std::min(pitch, surfaceWidth); ++x)
        pixels[static_cast<size_t>(y) * surfaceWidth + x] = source[static_cast<size_t>(y) * pitch + x];
    return true;
  }
  void ReleaseSurface() override { present = false; }
  bool HasSurface() const override { return present; }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * surfaceWidth + x]; }

  std::vector<uint32_t> pixels;
  bool present = false;
};

class TextureBackEnd : public test_support::RecordingBackEnd {
 public:
  bool squareOnly = false;
  std::vector<TLVertex> lastVertices;
  int lastKind = -1;

  bool IsSquareTexturesOnly() override { return squareOnly; }
  std::unique_ptr<TTextureData> CreateTextureData() override { return std::make_unique<MemoryTextureData>(); }
  void DrawVertices(int primitive, const TVertexSet& set) override {
    RecordingBackEnd::DrawVertices(primitive, set);
    lastKind = set.kind;
    const auto* v = static_cast<const TLVertex*>(set.vertices);
    lastVertices.assign(v, v + set.count);
  }
};

class TextureTest : public testing::Test {
 protected:
  void SetUp() override {
    previousFactory_ = SetDisplayBackEndFactory([this] {
      auto backEnd = std::make_unique<TextureBackEnd>();
      backEnd_ = backEnd.get();
      return backEnd;
    });
    TRenderer::GetInstance();
    previousAssets_ = platform::Service<TAssetManager>::Install(&assets_);
  }
  void TearDown() override {
    TRenderer::Destroy();
    SetDisplayBackEndFactory(previousFactory_);
    platform::Service<TAssetManager>::Install(previousAssets_);
  }

  void WritePng(const std::string& name, uint32_t w, uint32_t h, uint32_t argb = 0xFF336699) {
    folder_.WriteFile(name, EncodeRgbaPng(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb)));
  }
  void WriteOpaquePng(const std::string& name, uint32_t w, uint32_t h) {
    test_support::PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.rows.assign(static_cast<size_t>(w) * h * 3, 0x40);
    folder_.WriteFile(name, test_support::EncodePng(spec));
  }
  static MemoryTextureData& Data(const std::shared_ptr<TTexture>& t) {
    return *static_cast<MemoryTextureData*>(t->GetData());
  }

  test_support::TempFolder folder_;
  test_support::ScopedWorkingFolder inFolder_{folder_.Path()};
  test_support::LogCapture log_;
  TAssetManager assets_;
  TextureBackEnd* backEnd_ = nullptr;

 private:
  TDisplayBackEndFactory previousFactory_;
  TAssetManager* previousAssets_ = nullptr;
};

TEST_F(TextureTest, KeysShareOneObjectPerNameAndAskedFlags) {
  folder_.WriteFile("pics/a.png", EncodeRgbaPng(2, 2, std::vector<uint32_t>(4, 0x80FFFFFF)));
  auto slash = TTexture::Get("::pics/a.png", TTexture::kGetAlpha);
  ASSERT_NE(slash, nullptr);
  EXPECT_EQ(TTexture::Get("::pics\\a.png", TTexture::kGetAlpha), slash);
  EXPECT_EQ(FindTexture("::pics/a.png:a:tex"), slash);

  auto plain = TTexture::Get("::pics/a.png", 0);
  EXPECT_NE(plain, slash);
  EXPECT_EQ(TTexture::Get("::pics/a.png", TTexture::kGetNoAlpha), plain) << "flag 4 shares the flags-0 key";
  EXPECT_TRUE(plain->HasAlpha()) << "the first caller's flags hold: the file decided";
  EXPECT_NE(TTexture::Get("::pics/a.png?slow", 0), plain) << "options stay in the key";
  EXPECT_NE(FindTexture("::pics/a.png:m:tex"), plain);
  auto mip = TTexture::Get("::pics/a.png", TTexture::kGetMipmap);
  EXPECT_EQ(FindTexture("::pics/a.png:m:tex"), mip);
  auto simple = TTexture::GetSimple("::pics/a.png");
  EXPECT_EQ(FindTexture("::pics/a.png:s:tex"), simple);
  EXPECT_TRUE(simple->IsSimple());

  auto pair = TTexture::GetWithAlphaImage("::pics/a.png", "::pics/a.png", TTexture::kGetMipmap);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(FindTexture("::pics/a.png:::pics/a.png:m:tex"), pair);
  EXPECT_TRUE(pair->HasAlpha());

  // Released by every holder, the next request loads anew.
  const TTextureData* first = slash->GetData();
  slash.reset();
  EXPECT_EQ(FindTexture("::pics/a.png:a:tex"), nullptr);
  auto again = TTexture::Get("::pics/a.png", TTexture::kGetAlpha);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetData()->fileName, str("::pics/a.png"));
  (void)first;
}

TEST_F(TextureTest, RenderTargetsAreDistinctAndLeaveTheRegistryWhenTheyDie) {
  auto a = TTexture::CreateRenderTarget(16, 16, true);
  auto b = TTexture::CreateRenderTarget(16, 16, false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  const str key = str::Format("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(a.get())));
  EXPECT_EQ(FindTexture(key), a);
  EXPECT_TRUE(a->HasAlpha());
  EXPECT_FALSE(b->HasAlpha());
  EXPECT_EQ(a->GetData()->flags & kTextureRenderTarget, kTextureRenderTarget);
  const int count = assets_.GetCount();
  a.reset();
  EXPECT_EQ(assets_.GetCount(), count - 1);
  EXPECT_EQ(TTexture::CreateRenderTarget(0, 5, true), nullptr);
}

TEST_F(TextureTest, LoaderFindsTheFileByExtensionRules) {
  WritePng("only_png.png", 4, 4);
  folder_.WriteFile("only_jpg.jpg", EncodeFlatJpeg(4, 4, 10, 20, 30));
  WritePng("pair.png", 4, 4, 0xFF0000FF);
  WritePng("alpha_png.png", 4, 4, 0xFF800000);  // red 0x80 becomes alpha
  struct Case {
    const char* name;
    const char* alphaName;
    bool loads;
    const char* storedFile;
    const char* storedAlpha;
  };
  const Case cases[] = {
      {"::only_png", "", true, "::only_png.png", ""},
      {"::only_jpg", "", true, "::only_jpg.jpg", ""},
      {"::only_jpg.png", "", false, "", ""},  // names an extension: no second try
      {"::nothing", "", false, "", ""},
      {"::only_png?mipmap", "", true, "::only_png.png?mipmap", ""},
      {"::pair.png", "::alpha_png", true, "::pair.png", "::alpha_png.png"},
      {"::pair.png", "::missing.png", false, "", ""},
      {"::readme.txt", "", false, "", ""},
  };
  folder_.WriteFile("readme.txt", "not a picture");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " + " + c.alphaName);
    std::shared_ptr<TTexture> t = *c.alphaName ? TTexture::GetWithAlphaImage(c.name, c.alphaName)
                                               : TTexture::Get(c.name, 0);
    ASSERT_EQ(t != nullptr, c.loads);
    if (!t) continue;
    EXPECT_EQ(t->GetData()->fileName, str(c.storedFile));
    EXPECT_EQ(t->GetData()->alphaName, str(c.storedAlpha));
    EXPECT_EQ(t->GetWidth(), 4);
  }
  auto pair = TTexture::GetWithAlphaImage("::pair.png", "::alpha_png");
  EXPECT_EQ(Data(pair).At(1, 1), 0x800000FFu) << "alpha from the alpha picture's red";
  EXPECT_EQ(pair->GetFileName(), str("::pair.png.::alpha_png.png"));
}

TEST_F(TextureTest, AlphaPictureWithoutExtensionPrefersJpegAndMergesOnlyOfTheSameSide) {
  WritePng("base.png", 4, 4, 0xFF0000FF);
  folder_.WriteFile("mask.jpg", EncodeFlatJpeg(4, 4, 0x40, 0x40, 0x40));
  WritePng("mask.png", 4, 4, 0xFFC00000);
  auto jpegFirst = TTexture::GetWithAlphaImage("::base.png", "::mask");
  ASSERT_NE(jpegFirst, nullptr);
  EXPECT_EQ(jpegFirst->GetData()->alphaName, str("::mask.jpg"));
  EXPECT_NEAR(static_cast<int>(Data(jpegFirst).At(0, 0) >> 24), 0x40, 3);

  WritePng("small.png", 2, 2, 0xFFC00000);  // a side of 2 against 4: nothing merged
  auto other = TTexture::GetWithAlphaImage("::base.png", "::small.png");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Data(other).At(0, 0), 0xFF0000FFu);
}

TEST_F(TextureTest, OptionsAndTheFileDecideTheFlags) {
  WriteOpaquePng("opaque.png", 4, 4);
  WritePng("clear.png", 4, 4, 0x10FFFFFF);
  struct Case {
    const char* name;
    int flags;
    uint8_t set, clear;
  };
  const Case cases[] = {
      {"::opaque.png", 0, kTextureAlphaFromFile, kTextureAlpha},
      {"::opaque.png?alpha", 0, kTextureAlpha, kTextureAlphaFromFile},
      {"::clear.png", 0, kTextureAlpha | kTextureAlphaFromFile, 0},
      {"::clear.png", TTexture::kGetNoAlpha, 0, kTextureAlpha | kTextureAlphaFromFile},
      {"::opaque.png", TTexture::kGetAlpha | TTexture::kGetMipmap, kTextureAlpha | kTextureMipmap, 0},
      {"::opaque.png?slow", 0, kTextureSimple | kTextureLarge, 0},
      {"::opaque.png?simple&mipmap", 0, kTextureSimple | kTextureMipmap, kTextureLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = TTexture::Get(c.name, c.flags);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetData()->flags & c.set, c.set);
    EXPECT_EQ(t->GetData()->flags & c.clear, 0);
  }
}

TEST_F(TextureTest, SurfaceSizesFollowTheLargerSideAndTheLimit) {
  struct Case {
    uint32_t w, h;
    const char* options;
    bool square;
    bool loads;
    uint32_t surfaceW, surfaceH;
  };
  const Case cases[] = {
      {600, 100, "", false, true, 1024, 128},
      {600, 100, "", true, true, 1024, 1024},
      {100, 600, "", false, true, 1024, 1024},
      {1025, 10, "", false, false, 0, 0},
      {1025, 10, "?slow", false, true, 2048, 16},
      {1025, 10, "?slow", true, true, 2048, 16},  // simple pictures are never made square
      {1, 1, "", false, true, 1, 1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + c.options + (c.square ? " square" : ""));
    backEnd_->squareOnly = c.square;
    const std::string file = "size" + std::to_string(n++) + ".png";
    WriteOpaquePng(file, c.w, c.h);
    auto t = TTexture::Get(str(("::" + file + c.options).c_str()), 0);
    ASSERT_EQ(t != nullptr, c.loads);
    if (!t) continue;
    EXPECT_EQ(t->GetWidth(), static_cast<int>(c.w));
    EXPECT_EQ(t->GetHeight(), static_cast<int>(c.h));
    EXPECT_EQ(t->GetData()->surfaceWidth, c.surfaceW);
    EXPECT_EQ(t->GetData()->surfaceHeight, c.surfaceH);
  }
}

TEST_F(TextureTest, JpegTakesItsMaskOnlyWhenMergingIsOn) {
  folder_.WriteFile("photo.jpg", EncodeFlatJpeg(4, 4, 0, 0, 255));
  WritePng("photo.mask.png", 4, 4, 0xFF600000);
  auto off = TTexture::Get("::photo.jpg", 0);
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->HasAlpha());
  EXPECT_EQ(off->GetData()->alphaName, str(""));
  off.reset();

  TPlatform::SetConfig("automergemask", "1");
  auto on = TTexture::Get("::photo.jpg", 0);
  ASSERT_NE(on, nullptr);
  EXPECT_TRUE(on->HasAlpha());
  EXPECT_EQ(on->GetData()->alphaName, str("::photo.mask.png"));
  EXPECT_EQ(Data(on).At(2, 2) >> 24, 0x60u);
  on.reset();

  // Alpha asked for explicitly stays on with a mask; "no alpha" stays off.
  EXPECT_TRUE(TTexture::Get("::photo.jpg", TTexture::kGetAlpha)->HasAlpha());
  EXPECT_FALSE(TTexture::Get("::photo.jpg", TTexture::kGetNoAlpha)->HasAlpha());
}

TEST_F(TextureTest, DrawCentresTheSourceRectangleAndFlips) {
  WritePng("quad.png", 64, 64);
  auto t = TTexture::Get("::quad.png", 0);
  ASSERT_NE(t, nullptr);
  TRenderer* renderer = TRenderer::GetInstance();
  ASSERT_TRUE(renderer->BeginDraw(false));
  ASSERT_TRUE(renderer->Begin2d());

  struct Case {
    const char* name;
    int flags;
    float x0, y0, x2, y2;  // corners 0 and 2 (untransformed; identity spec)
  };
  const Case cases[] = {
      {"centred", TDrawSpec::kSourceRect, -10, -20, 10, 20},
      {"origin", TDrawSpec::kSourceRect | TDrawSpec::kOrigin, -3, -4, 17, 36},
      {"flip h", TDrawSpec::kSourceRect | TDrawSpec::kFlipHorizontal, 10, -20, -10, 20},
      {"flip v", TDrawSpec::kSourceRect | TDrawSpec::kFlipVertical, -10, 20, 10, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawSpec spec;
    spec.flags = c.flags;
    spec.sourceRect = TRect(10, 20, 30, 60);
    spec.origin = TVec2(3, 4);
    spec.alpha = 1.5f;
    spec.color = TColor(0.5f, 1, 0, 1);
    backEnd_->calls.clear();
    t->Draw(spec);
    ASSERT_EQ(backEnd_->lastVertices.size(), 4u);
    EXPECT_EQ(backEnd_->lastKind, TVertexSet::kLit);
    const TLVertex* v = backEnd_->lastVertices.data();
    EXPECT_FLOAT_EQ(v[0].x, c.x0);
    EXPECT_FLOAT_EQ(v[0].y, c.y0);
    EXPECT_FLOAT_EQ(v[2].x, c.x2);
    EXPECT_FLOAT_EQ(v[2].y, c.y2);
    EXPECT_FLOAT_EQ(v[0].u, 10.0f / 64);
    EXPECT_FLOAT_EQ(v[0].v, 20.0f / 64);
    EXPECT_FLOAT_EQ(v[2].u, 30.0f / 64);
    EXPECT_FLOAT_EQ(v[2].v, 60.0f / 64);
    EXPECT_EQ(v[0].diffuse, 0xFF7FFF00u) << "alpha clamped, the colour's own alpha unused";
    EXPECT_EQ(backEnd_->calls, (std::vector<std::string>{"SetTexture(texture)", "DrawVertices(6,4)"}))
        << "blend mode -1 leaves the mode alone";
  }
  TDrawSpec blended;
  blended.blendMode = 2;
  backEnd_->calls.clear();
  t->Draw(blended);
  EXPECT_EQ(backEnd_->calls,
            (std::vector<std::string>{"SetTexture(texture)", "SetBlendMode(2)", "DrawVertices(6,4)"}));

  // DrawAt: moved, scaled and rotated by a quarter turn.
  t->DrawAt(100, 50, 1.0f, 0.5f, 1.5707964f);
  const TLVertex* v = backEnd_->lastVertices.data();
  EXPECT_NEAR(v[0].x, 100 + 16, 1e-3);
  EXPECT_NEAR(v[0].y, 50 - 16, 1e-3);

  // A simple texture, a texture without its surface and drawing outside a 2-D block draw nothing.
  backEnd_->calls.clear();
  TTexture::GetSimple("::quad.png")->Draw(TDrawSpec());
  t->ReleaseResources();
  t->Draw(TDrawSpec());
  t->RestoreResources();
  renderer->End2d();
  t->Draw(TDrawSpec());
  EXPECT_EQ(backEnd_->calls, std::vector<std::string>{"End2d()"});
  renderer->EndDraw(false);
}

TEST_F(TextureTest, RestoreReloadsTheFileAndAMissingFileIsNotTheDisplaysFault) {
  WritePng("gone.png", 8, 8, 0xFF00FF00);
  auto t = TTexture::Get("::gone.png", 0);
  ASSERT_NE(t, nullptr);
  t->ReleaseResources();
  EXPECT_FALSE(t->GetData()->HasSurface());
  EXPECT_TRUE(t->GetData()->Restore());
  EXPECT_EQ(Data(t).At(7, 7), 0xFF00FF00u);

  std::remove(folder_.Join("gone.png").c_str());
  t->ReleaseResources();
  EXPECT_FALSE(t->GetData()->Restore());
  const std::string text = log_.Text();
  EXPECT_NE(text.find("Failed to restore from file ::gone.png."), std::string::npos) << text;
}

TEST_F(TextureTest, AssetMapsLoadPicturesThroughTheRegisteredLoaders) {
  RegisterTextureLoaders();
  WritePng("map/pic.png", 2, 2);
  TAssetMap map;
  ASSERT_TRUE(map.AddAsset("::map\\pic"));
  auto texture = AssetCast<TTexture>(map.Find("::map/pic"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(FindTexture("::map/pic.png:tex"), texture);
  EXPECT_FALSE(map.AddAsset("::map/absent.png"));
}

TEST_F(TextureTest, PaddedSizeAddsBothOffsetsAndRoundsDownToEven) {
  auto t = TTexture::CreateRenderTarget(6, 6, false);
  ASSERT_NE(t, nullptr);
  t->GetData()->width = 5;
  t->GetData()->offsetX = 3;
  t->GetData()->offsetY = 0;
  int w = 0, h = 0;
  t->GetPaddedSize(&w, &h);
  EXPECT_EQ(w, 12);  // 5 + 6 + 1 = 12
  EXPECT_EQ(h, 6);   // 6 + 0 + 1 = 7, rounded down
}

}  // namespace
