// TAnimatedTexture: finding the animation and its picture, sharing through the asset
// manager, frame selection and queries, and drawing a frame through the texture's quad.
#include "core/render/animated_texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/render/animated_texture_xml.h"
#include "core/render/anm_file.h"
#include "core/render/draw_spec.h"
#include "core/render/renderer.h"
#include "core/render/texture_data.h"
#include "core/render/vertex_set.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "core/asset/asset_map.h"
#include "tests/core/render/animation_files.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/image_files.h"
#include "tests/support/log_capture.h"

namespace {

using test_support::EncodeFlatPng;
using test_support::EncodeRgbaPng;
using test_support::SizedSurfaceData;

using test_support::LogCapture;
using test_support::MemoryFiles;
using test_support::SampleRecord;

struct Corner {
  float x, y, u, v;
  uint32_t alpha;
};

// Records the corners of every quad drawn.
class QuadBackEnd : public test_support::RecordingBackEnd {
 public:
  std::vector<std::vector<Corner>> quads;

  void DrawVertices(int primitive, const TVertexSet& set) override {
    RecordingBackEnd::DrawVertices(primitive, set);
    std::vector<Corner> quad;
    const auto* vertices = static_cast<const TLVertex*>(set.vertices);
    for (int i = 0; i < set.count; ++i)
      quad.push_back({vertices[i].x, vertices[i].y, vertices[i].u, vertices[i].v, vertices[i].diffuse >> 24});
    quads.push_back(quad);
  }
  std::unique_ptr<TTextureData> CreateTextureData() override { return std::make_unique<SizedSurfaceData>(); }
};

class AnimatedTextureTest : public testing::Test {
 protected:
  void SetUp() override {
    previousFactory_ = SetDisplayBackEndFactory([this] {
      auto backEnd = std::make_unique<QuadBackEnd>();
      backEnd_ = backEnd.get();
      return backEnd;
    });
    previousAssets_ = platform::Service<TAssetManager>::Install(&assets_);
    renderer_ = TRenderer::GetInstance();
  }
  void TearDown() override {
    TRenderer::Destroy();
    platform::Service<TAssetManager>::Install(previousAssets_);
    SetDisplayBackEndFactory(previousFactory_);
  }

  // The sample animation as "anims/walk.xml" with its 64 x 32 sheet and mask beside it.
  void AddSample() {
    files_.Add("anims/walk.xml", WriteAnimationXml(SampleRecord()).c_str());
    AddSheet();
  }
  void AddSheet() {
    files_.Add("anims/walk.png", EncodeFlatPng(64, 32, 0x80808080u));
    files_.Add("anims/walk_mask.png", EncodeFlatPng(64, 32, 0x80808080u));
  }

  // Draws inside a 2-D block and answers the quads the back end saw.
  std::vector<std::vector<Corner>> DrawQuads(const std::function<void()>& draw) {
    backEnd_->quads.clear();
    EXPECT_TRUE(renderer_->BeginDraw(false));
    EXPECT_TRUE(renderer_->Begin2d());
    draw();
    renderer_->End2d();
    renderer_->EndDraw(false);
    return backEnd_->quads;
  }

  TAssetManager assets_;
  TAssetManager* previousAssets_ = nullptr;
  TDisplayBackEndFactory previousFactory_;
  QuadBackEnd* backEnd_ = nullptr;
  TRenderer* renderer_ = nullptr;
  MemoryFiles files_;
};

TEST_F(AnimatedTextureTest, FindsTheFileByNameThenXmlThenAnm) {
  const std::string xml = WriteAnimationXml(SampleRecord()).c_str();
  TAnimationRecord two = SampleRecord();
  two.frames.resize(2);
  const std::string anm = EncodeAnm(two, 2, true);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* asked;
    int frames;  // -1: Get fails
  } const cases[] = {
      {"xml beside", {{"anims/walk.xml", xml}}, "anims/walk", 3},
      {"anm beside", {{"anims/walk.anm", anm}}, "anims/walk", 2},
      {"xml before anm", {{"anims/walk.xml", xml}, {"anims/walk.anm", anm}}, "anims/walk", 3},
      {"full name", {{"anims/walk.anm", anm}}, "anims/walk.anm", 2},
      {"extension in capitals", {{"anims/walk.XML", xml}}, "anims/walk.XML", 3},
      // The bare name wins, and a name without either extension is not read.
      {"bare file", {{"anims/walk", xml}, {"anims/walk.xml", xml}}, "anims/walk", -1},
      {"nothing", {}, "anims/walk", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFiles files;
    files.Add("anims/walk.png", EncodeFlatPng(64, 32, 0x80808080u));
    files.Add("anims/walk_mask.png", EncodeFlatPng(64, 32, 0x80808080u));
    for (const auto& [name, bytes] : c.files) files.Add(name, bytes);
    const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get(c.asked);
    if (c.frames < 0) {
      EXPECT_EQ(nullptr, animation);
    } else {
      ASSERT_NE(nullptr, animation);
      EXPECT_EQ(c.frames, animation->GetNumFrames());
      EXPECT_STREQ("anims/", animation->GetFolder().c_str());
    }
  }
}

TEST_F(AnimatedTextureTest, PictureIsLookedForBesideTheFileThenByItsOwnName) {
  struct Case {
    const char* name;
    std::vector<std::string> pictures;
    const char* image;  // override, or ""
    const char* loaded;  // the picture's file name, or null when Get fails
  } const cases[] = {
      {"beside", {"anims/walk.png", "walk.png"}, "", "anims/walk.png"},
      {"own name", {"walk.png"}, "", "walk.png"},
      {"override", {"anims/walk.png", "anims/run.png"}, "run.png", "anims/run.png"},
      {"missing", {}, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFiles files;
    TAnimationRecord record = SampleRecord();
    record.maskName = "";
    files.Add("anims/walk.xml", WriteAnimationXml(record).c_str());
    for (const std::string& picture : c.pictures) files.Add(picture, EncodeFlatPng(64, 32, 0x80808080u));
    const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get("anims/walk", c.image, "");
    if (!c.loaded) {
      EXPECT_EQ(nullptr, animation);
      continue;
    }
    ASSERT_NE(nullptr, animation);
    EXPECT_STREQ(c.loaded, animation->GetData()->fileName.c_str());
    // Animation pictures always carry alpha, never decided by the file.
    EXPECT_EQ(kTextureAlpha, animation->GetData()->flags & (kTextureAlpha | kTextureAlphaFromFile));
  }
}

TEST_F(AnimatedTextureTest, MaskIsTakenBesideTheFile) {
  AddSample();
  const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, animation);
  EXPECT_STREQ("anims/walk_mask.png", animation->GetData()->alphaName.c_str());
}

TEST_F(AnimatedTextureTest, IncompleteXmlFailsGetWithItsMessage) {
  LogCapture log;
  files_.Add("anims/broken.xml", "<sequence><framelist><frame w=\"4\"/></framelist></sequence>");
  files_.Add("anims/sheet.png", EncodeFlatPng(8, 8, 0x80808080u));
  EXPECT_EQ(nullptr, TAnimatedTexture::Get("anims/broken", "sheet.png", ""));
  EXPECT_EQ(std::vector<std::string>{"Animation anims/broken does not contain an img node"}, log.Messages());
}

TEST_F(AnimatedTextureTest, LiveAnimationsAreSharedUnderTheirKey) {
  AddSample();
  std::shared_ptr<TAnimatedTexture> first = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, assets_.GetAsset("anims/walk::"));
  EXPECT_STREQ("anims/walk:run.png:m.png", MakeAnimAssetKey("anims/walk", "run.png", "m.png").c_str());

  // While it lives, the file is not read again.
  files_.Add("anims/walk.xml", "<sequence/>");
  EXPECT_EQ(first, TAnimatedTexture::Get("anims/walk"));
  first->SetCurrentFrame(2);
  EXPECT_EQ(2, TAnimatedTexture::Get("anims/walk")->GetCurrentFrame());

  // Other overrides are another animation.
  files_.Add("anims/other.png", EncodeFlatPng(8, 8, 0x80808080u));
  TAnimationRecord one = SampleRecord();
  one.frames.resize(1);
  files_.Add("anims/walk.xml", WriteAnimationXml(one).c_str());
  const std::shared_ptr<TAnimatedTexture> other = TAnimatedTexture::Get("anims/walk", "other.png", "");
  ASSERT_NE(nullptr, other);
  EXPECT_NE(first, other);
  EXPECT_EQ(1, other->GetNumFrames());

  // Once it died, the next Get reads the file again.
  first.reset();
  const std::shared_ptr<TAnimatedTexture> again = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(1, again->GetNumFrames());
  EXPECT_EQ(0, again->GetCurrentFrame());
}

TEST_F(AnimatedTextureTest, AssetMapsLoadAnimationsThroughTheLoaders) {
  AddSample();
  RegisterAnimationLoaders();
  TAssetMap map;
  ASSERT_TRUE(map.AddAsset("anims/walk"));
  const std::shared_ptr<TAnimatedTexture> animation = AssetCast<TAnimatedTexture>(map.Find("anims/walk"));
  ASSERT_NE(nullptr, animation);
  EXPECT_EQ(animation, assets_.GetAsset("anims/walk.xml::"));
  EXPECT_STREQ("TAnimatedTexture", animation->GetClassName());
  EXPECT_TRUE(animation->IsKindOf(TTexture::ClassId()));
  EXPECT_TRUE(animation->IsKindOf(TAsset::ClassId()));
  RegisterAssetLoader("xml", nullptr);
  RegisterAssetLoader("anm", nullptr);
}

TEST_F(AnimatedTextureTest, CurrentFrameSelectsSizeAndIgnoresIndicesOutOfRange) {
  AddSample();
  const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, animation);
  struct Step {
    int set;
    int current, width, height;
  } const steps[] = {
      {0, 0, 16, 32}, {2, 2, 28, 31}, {3, 2, 28, 31}, {-2, 2, 28, 31},
      {-1, -1, 0, 0}, {1, 1, 20, 30}, {100, 1, 20, 30},
  };
  for (const Step& step : steps) {
    animation->SetCurrentFrame(step.set);
    EXPECT_EQ(step.current, animation->GetCurrentFrame()) << step.set;
    EXPECT_EQ(step.width, animation->GetWidth()) << step.set;
    EXPECT_EQ(step.height, animation->GetHeight()) << step.set;
  }
}

TEST_F(AnimatedTextureTest, FrameQueries) {
  AddSample();
  const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, animation);
  EXPECT_EQ(TRect(-8, -30, 8, 2), animation->GetFrameBounds(0));
  EXPECT_EQ(TRect(-10, -29, 10, 1), animation->GetFrameBounds(1));
  EXPECT_EQ(TRect(16, 0, 36, 30), animation->GetFrameSourceRect(1));
  for (int outside : {-1, 3, 1 << 30}) {
    EXPECT_EQ(TRect(0, 0, 0, 0), animation->GetFrameBounds(outside));
    EXPECT_EQ(TRect(0, 0, 0, 0), animation->GetFrameSourceRect(outside));
  }
  int regx = -1, regy = -1;
  animation->GetFrameRegistration(1, &regx, &regy);
  EXPECT_EQ(10, regx);
  EXPECT_EQ(29, regy);
  EXPECT_STREQ(SampleRecord().script.c_str(), animation->GetScript().c_str());
}

// What a frame shows is measured on the picture as it is read, whether its alpha comes with
// the picture or from a mask: faint pixels do not count, a frame of nothing is empty, and a
// frame reaching past the picture counts only what lies inside it.
TEST_F(AnimatedTextureTest, DrawnBoundsAreTheFramesVisiblePixels) {
  // The sample's frames: a (0, 0, 16 x 32, reg 8, 30), b (16, 0, 20 x 30, reg 10, 29) and
  // c (36, 0, 28 x 31); c is made to reach 10 pixels past the picture's right edge.
  std::vector<uint32_t> shape(64 * 32, 0x00000000u);
  const auto paint = [&](int x0, int y0, int x1, int y1, uint32_t alpha) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) shape[static_cast<size_t>(y * 64 + x)] = alpha;
  };
  paint(3, 5, 10, 20, 255);    // a: a block
  paint(16, 0, 36, 30, 15);    // b: a haze just too faint to count...
  paint(20, 12, 21, 13, 255);  // ...a dot...
  paint(30, 29, 31, 30, 16);   // ...and a pixel just strong enough
  paint(60, 2, 64, 4, 255);    // c: a bar up to the picture's edge
  struct Case {
    const char* name;
    bool mask;  // the shape as the mask's red, under an opaque picture
  } const cases[] = {{"alpha in the picture", false}, {"alpha from the mask", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFiles files;
    TAnimationRecord record = SampleRecord();
    record.frames[2].w = 38;
    std::vector<uint32_t> picture(shape.size()), mask(shape.size());
    for (size_t i = 0; i < shape.size(); ++i) {
      picture[i] = c.mask ? 0xFF336699u : (shape[i] << 24) | 0x336699u;
      mask[i] = 0xFF000000u | (shape[i] << 16);
    }
    if (!c.mask) record.maskName = "";
    files.Add("anims/walk.xml", WriteAnimationXml(record).c_str());
    files.Add("anims/walk.png", EncodeRgbaPng(64, 32, picture));
    files.Add("anims/walk_mask.png", EncodeRgbaPng(64, 32, mask));
    const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get("anims/walk");
    ASSERT_NE(nullptr, animation);
    EXPECT_EQ(TRect(3 - 8, 5 - 30, 10 - 8, 20 - 30), animation->GetFrameDrawnBounds(0));
    EXPECT_EQ(TRect(20 - 26, 12 - 29, 31 - 26, 30 - 29), animation->GetFrameDrawnBounds(1));
    EXPECT_EQ(TRect(60 - 36, 2, 64 - 36, 4), animation->GetFrameDrawnBounds(2));
    for (int outside : {-1, 3}) EXPECT_EQ(TRect(0, 0, 0, 0), animation->GetFrameDrawnBounds(outside));
  }

  // A frame of nothing, and frames whose picture was never read: their whole rectangle.
  MemoryFiles files;
  files.Add("anims/walk.xml", WriteAnimationXml(SampleRecord()).c_str());
  files.Add("anims/walk.png", EncodeFlatPng(64, 32, 0xFFFFFFFFu));
  files.Add("anims/walk_mask.png", EncodeFlatPng(64, 32, 0xFF000000u));
  const std::shared_ptr<TAnimatedTexture> blank = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, blank);
  EXPECT_EQ(TRect(0, 0, 0, 0), blank->GetFrameDrawnBounds(0));
  TAnimatedTexture unread("anims/walk");
  ASSERT_TRUE(unread.Load("", ""));
  EXPECT_EQ(unread.GetFrameBounds(1), unread.GetFrameDrawnBounds(1));
}

TEST_F(AnimatedTextureTest, DrawPlacesTheFrameAtItsRegistrationPoint) {
  AddSample();
  const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, animation);
  // The sheet is 64 x 32 on a 64 x 64 surface (the recording back end wants squares).
  struct Case {
    const char* name;
    int frame;
    int flags;
    TVec2 origin;
    TRect source;
    std::vector<Corner> corners;  // x, y, u, v, alpha; empty: nothing drawn
  } const cases[] = {
      {"registration", 0, 0, {}, {},
       {{92, 170, 0, 0, 255}, {108, 170, 0.25f, 0, 255}, {108, 202, 0.25f, 0.5f, 255}, {92, 202, 0, 0.5f, 255}}},
      // Mirrored, the registration point is mirrored within the frame: (28 - 0, 0).
      {"mirrored", 2, TDrawSpec::kFlipHorizontal, {}, {},
       {{100, 200, 0.5625f, 0, 255},
        {72, 200, 1, 0, 255},
        {72, 231, 1, 0.484375f, 255},
        {100, 231, 0.5625f, 0.484375f, 255}}},
      // (8, 32 - 30)
      {"flipped", 0, TDrawSpec::kFlipVertical, {}, {},
       {{92, 230, 0, 0, 255}, {108, 230, 0.25f, 0, 255}, {108, 198, 0.25f, 0.5f, 255}, {92, 198, 0, 0.5f, 255}}},
      {"own origin", 0, TDrawSpec::kOrigin, {0, 0}, {},
       {{100, 200, 0, 0, 255}, {116, 200, 0.25f, 0, 255}, {116, 232, 0.25f, 0.5f, 255}, {100, 232, 0, 0.5f, 255}}},
      // The asked rectangle is moved into the frame and cut to it: (36+4, 0+8) to (64, 31).
      {"source rect", 2, TDrawSpec::kSourceRect | TDrawSpec::kOrigin, {0, 0}, {4, 8, 40, 40},
       {{100, 200, 0.625f, 0.125f, 255},
        {124, 200, 1, 0.125f, 255},
        {124, 223, 1, 0.484375f, 255},
        {100, 223, 0.625f, 0.484375f, 255}}},
      // The frame's transform (x2, y mirrored, moved by (5, 6)) applies before the draw spec's,
      // and its alpha halves the draw spec's.
      {"frame transform and alpha", 1, 0, {}, {},
       {{85, 235, 0.25f, 0, 127}, {125, 235, 0.5625f, 0, 127}, {125, 205, 0.5625f, 0.46875f, 127},
        {85, 205, 0.25f, 0.46875f, 127}}},
      {"hidden", -1, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    animation->SetCurrentFrame(c.frame);
    TDrawSpec spec(TVec2(100, 200), 1.0f, 1.0f, c.flags);
    spec.origin = c.origin;
    spec.sourceRect = c.source;
    const auto quads = DrawQuads([&] { animation->Draw(spec); });
    if (c.corners.empty()) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(1u, quads.size());
    ASSERT_EQ(4u, quads[0].size());
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE("corner " + std::to_string(i));
      const Corner& want = c.corners[static_cast<size_t>(i)];
      const Corner& got = quads[0][static_cast<size_t>(i)];
      EXPECT_FLOAT_EQ(want.x, got.x);
      EXPECT_FLOAT_EQ(want.y, got.y);
      EXPECT_FLOAT_EQ(want.u, got.u);
      EXPECT_FLOAT_EQ(want.v, got.v);
      EXPECT_EQ(want.alpha, got.alpha);
    }
  }
}

TEST_F(AnimatedTextureTest, DrawAtAndEmptyFrames) {
  TAnimationRecord record = SampleRecord();
  record.frames[1].w = 0;
  files_.Add("anims/walk.xml", WriteAnimationXml(record).c_str());
  AddSheet();
  const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, animation);

  auto quads = DrawQuads([&] { animation->DrawAt(50, 60); });
  ASSERT_EQ(1u, quads.size());
  EXPECT_FLOAT_EQ(42, quads[0][0].x);  // 50 - regx 8
  EXPECT_FLOAT_EQ(30, quads[0][0].y);  // 60 - regy 30

  // A quarter turn about the registration point.
  quads = DrawQuads([&] { animation->DrawAt(50, 60, 1.0f, 2.0f, static_cast<float>(M_PI / 2)); });
  ASSERT_EQ(1u, quads.size());
  EXPECT_NEAR(50 + 2 * 30, quads[0][0].x, 1e-3);
  EXPECT_NEAR(60 - 2 * 8, quads[0][0].y, 1e-3);

  animation->SetCurrentFrame(1);
  EXPECT_TRUE(DrawQuads([&] { animation->DrawAt(50, 60); }).empty());
}

}  // namespace
