// Drawing particles as quads through a back end that keeps what it is handed: corners,
// colours, texture coordinates, the index pattern and the calls around them.
#include "core/particle/particle_2d_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/render/animated_texture.h"
#include "core/render/animated_texture_xml.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/asset/asset_manager.h"
#include "core/particle/particle_collection.h"
#include "tests/core/render/animation_files.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/image_files.h"

namespace {

using test_support::EncodeFlatPng;
using test_support::SizedSurfaceData;

using Calls = std::vector<std::string>;

class VertexBackEnd : public test_support::RecordingBackEnd {
 public:
  std::vector<TLVertex> vertices;        // of the last draw
  std::vector<TLVertex> everyVertex;     // of every draw, in order
  std::vector<uint16_t> indices;

  void DrawVertices(int primitive, const TVertexSet& set) override {
    RecordingBackEnd::DrawVertices(primitive, set);
    Keep(set);
    indices.clear();
  }
  void DrawIndexedVertices(int primitive, const TVertexSet& set, const uint16_t* i, int count) override {
    RecordingBackEnd::DrawIndexedVertices(primitive, set, i, count);
    Keep(set);
    indices.assign(i, i + count);
  }
  std::unique_ptr<TTextureData> CreateTextureData() override { return std::make_unique<SizedSurfaceData>(); }

 private:
  void Keep(const TVertexSet& set) {
    const auto* v = static_cast<const TLVertex*>(set.vertices);
    vertices.assign(v, v + set.count);
    everyVertex.insert(everyVertex.end(), v, v + set.count);
  }
};

class Particle2dRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    previousFactory_ = SetDisplayBackEndFactory([this] {
      auto backEnd = std::make_unique<VertexBackEnd>();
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

  // A texture whose picture is width x height.
  static std::shared_ptr<TTexture> Picture(uint32_t width, uint32_t height) {
    auto texture = std::make_shared<TTexture>();
    texture->GetData()->width = width;
    texture->GetData()->height = height;
    return texture;
  }

  // `count` particles of 10 floats in a pool of `capacity`, each starting from `floats`.
  void MakeParticles(int capacity, int count, const std::vector<float>& floats) {
    pool_.assign(static_cast<size_t>(capacity) * 10, 0.0f);
    collection_.Init(capacity, 10, pool_.data());
    for (int i = 0; i < count; ++i) std::copy(floats.begin(), floats.end(), collection_.Spawn());
  }

  // Draws the collection at `position` in a 2-D block; answers the back end's calls.
  Calls Draw(T2dParticleRenderer& r, TVec3 position, float alpha = 1.0f) {
    EXPECT_TRUE(renderer_->BeginDraw(false));
    EXPECT_TRUE(renderer_->Begin2d());
    backEnd_->calls.clear();
    r.Draw(position, alpha, collection_.GetLiveList(), collection_.GetCapacity());
    Calls calls = backEnd_->calls;
    renderer_->End2d();
    renderer_->EndDraw(false);
    return calls;
  }

  TAssetManager assets_;
  TAssetManager* previousAssets_ = nullptr;
  TDisplayBackEndFactory previousFactory_;
  VertexBackEnd* backEnd_ = nullptr;
  TRenderer* renderer_ = nullptr;
  std::vector<float> pool_;
  TParticleCollection collection_;
};

TEST_F(Particle2dRendererTest, DeclaresItsMembersAndDefaults) {
  T2dParticleRenderer r;
  EXPECT_STREQ("pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
               "pFrame = Allocate(1);\n",
               r.GetInitScript().c_str());
  ASSERT_EQ(10, r.GetDefaultCount());
  const std::vector<float> defaults(r.GetDefaults(), r.GetDefaults() + 10);
  EXPECT_EQ((std::vector<float>{0, 0, 0, -1, 1, 1, 1, 1, 1, 0}), defaults);

  EXPECT_EQ(0, r.GetBlendMode());
  const float additive[] = {2.9f};
  r.SetOption("blendmode", additive);
  EXPECT_EQ(2, r.GetBlendMode());
  const float other[] = {4};
  r.SetOption("something", other);
  EXPECT_EQ(2, r.GetBlendMode());

  EXPECT_FLOAT_EQ(1, r.GetImageSize().x);
  r.SetTexture(Picture(32, 16));
  EXPECT_FLOAT_EQ(32, r.GetImageSize().x);
  EXPECT_FLOAT_EQ(16, r.GetImageSize().y);
  r.SetTexture(nullptr);
  EXPECT_FLOAT_EQ(32, r.GetImageSize().x);
}

// A 32 x 16 picture at scale 2, particle at (10, 20), drawn at (100, 100): corners in the
// order top-left, top-right, bottom-left, bottom-right of the picture.
TEST_F(Particle2dRendererTest, CornersFollowPositionScaleAndUpVector) {
  struct Case {
    const char* name;
    float upX, upY;
    std::vector<std::pair<float, float>> corners;
  };
  const Case cases[] = {
      {"upright", 0, -1, {{77.5f, 103.5f}, {141.5f, 103.5f}, {77.5f, 135.5f}, {141.5f, 135.5f}}},
      // The picture's top edge points right: a quarter turn clockwise on screen.
      {"up to the right", 1, 0, {{125.5f, 87.5f}, {125.5f, 151.5f}, {93.5f, 87.5f}, {93.5f, 151.5f}}},
      {"long up doubles", 0, -2, {{45.5f, 87.5f}, {173.5f, 87.5f}, {45.5f, 151.5f}, {173.5f, 151.5f}}},
  };
  T2dParticleRenderer r;
  r.SetTexture(Picture(32, 16));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeParticles(1, 1, {10, 20, c.upX, c.upY, 2, 1, 1, 1, 1, 0});
    Draw(r, TVec3(100, 100, 0.25f));
    ASSERT_EQ(4u, backEnd_->vertices.size());
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < 4; ++i) {
      const TLVertex& v = backEnd_->vertices[i];
      EXPECT_FLOAT_EQ(c.corners[i].first, v.x) << i;
      EXPECT_FLOAT_EQ(c.corners[i].second, v.y) << i;
      EXPECT_FLOAT_EQ(0.25f, v.z);
      EXPECT_FLOAT_EQ(0.5f, v.reserved);
      EXPECT_EQ(0xFFFFFFFFu, v.specular);
      EXPECT_FLOAT_EQ(uv[i][0], v.u);
      EXPECT_FLOAT_EQ(uv[i][1], v.v);
    }
  }
}

TEST_F(Particle2dRendererTest, ColourTakesTheSystemAlpha) {
  struct Case {
    const char* name;
    std::vector<float> color;
    float alpha;
    uint32_t diffuse;
  };
  const Case cases[] = {
      {"opaque", {1, 0.5f, 0, 1}, 1.0f, 0xFFFF7F00u},
      {"half the system alpha halves the byte", {1, 0.5f, 0, 1}, 0.5f, 0x7FFF7F00u},
      {"transparent stays transparent", {1, 1, 1, 0}, 0.5f, 0x00FFFFFFu},
      {"channels beyond 1 saturate", {1.5f, -0.5f, 1, 2}, 1.0f, 0xFFFF00FFu},
  };
  T2dParticleRenderer r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> floats = {0, 0, 0, -1, 1};
    floats.insert(floats.end(), c.color.begin(), c.color.end());
    floats.push_back(0);
    MakeParticles(2, 2, floats);
    Draw(r, TVec3(0, 0, 0), c.alpha);
    ASSERT_EQ(8u, backEnd_->vertices.size());
    for (const TLVertex& v : backEnd_->vertices) EXPECT_EQ(c.diffuse, v.diffuse);
  }
}

TEST_F(Particle2dRendererTest, IndexedDrawSubmitsFourVerticesAndSixIndicesPerLiveParticle) {
  {
    T2dParticleRenderer r;
    const float subtractive[] = {3};
    r.SetOption("blendmode", subtractive);
    MakeParticles(100, 10, {0, 0, 0, -1, 1, 1, 1, 1, 1, 0});
    EXPECT_EQ((Calls{"SetTexture(none)", "SetBlendMode(3)", "DrawIndexedVertices(4,40,60)", "SetBlendMode(0)"}),
              Draw(r, TVec3(0, 0, 0)));
    EXPECT_EQ(800, T2dParticleRenderer::GetBufferCapacity());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}),
              std::vector<uint16_t>(backEnd_->indices.begin(), backEnd_->indices.begin() + 12));

    // A smaller system reuses the buffers; a larger one grows them to twice its demand.
    MakeParticles(50, 1, {0, 0, 0, -1, 1, 1, 1, 1, 1, 0});
    Draw(r, TVec3(0, 0, 0));
    EXPECT_EQ(800, T2dParticleRenderer::GetBufferCapacity());
    MakeParticles(300, 1, {0, 0, 0, -1, 1, 1, 1, 1, 1, 0});
    Draw(r, TVec3(0, 0, 0));
    EXPECT_EQ(2400, T2dParticleRenderer::GetBufferCapacity());
    EXPECT_EQ(3600u, T2dParticleRenderer::GetIndexBuffer().size());

    // No pool, nothing drawn.
    collection_.Clear();
    EXPECT_TRUE(Draw(r, TVec3(0, 0, 0)).empty());
  }
  // The last renderer frees the shared buffers.
  EXPECT_EQ(0, T2dParticleRenderer::GetBufferCapacity());
  EXPECT_TRUE(T2dParticleRenderer::GetIndexBuffer().empty());
}

// A large system goes out in batches, every particle once and in the live list's order,
// with the index pattern of a batch's own vertices.
TEST_F(Particle2dRendererTest, LargeSystemsAreDrawnInBatchesInOrder) {
  constexpr int kBatch = T2dParticleRenderer::kParticlesPerBatch;
  const int count = 2 * kBatch + 88;
  for (const bool separate : {false, true}) {
    SCOPED_TRACE(separate ? "separate triangles" : "indexed");
    TPlatform::SetConfig("brokenindexedverts", separate ? "1" : "0");
    T2dParticleRenderer r;
    MakeParticles(count, count, {0, 0, 0, -1, 1, 1, 1, 1, 1, 0});
    int x = 0;
    for (float* p : collection_.GetLiveList()) p[0] = static_cast<float>(x++);
    backEnd_->everyVertex.clear();
    const Calls calls = Draw(r, TVec3(0, 0, 0));
    const int perParticle = separate ? 6 : 4;
    auto draw = [&](int particles) {
      return separate ? "DrawVertices(4," + std::to_string(particles * 6) + ")"
                      : "DrawIndexedVertices(4," + std::to_string(particles * 4) + "," + std::to_string(particles * 6) +
                            ")";
    };
    EXPECT_EQ((Calls{"SetTexture(none)", "SetBlendMode(0)", draw(kBatch), draw(kBatch), draw(88), "SetBlendMode(0)"}),
              calls);
    ASSERT_EQ(static_cast<size_t>(count * perParticle), backEnd_->everyVertex.size());
    for (int k = 0; k < count; ++k) {
      // The first corner is the top-left one: the particle's x less half the 1-pixel image.
      EXPECT_FLOAT_EQ(static_cast<float>(k) - 1.0f, backEnd_->everyVertex[static_cast<size_t>(k * perParticle)].x) << k;
    }
    if (!separate) {
      EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 1, 3, 2}),
                std::vector<uint16_t>(backEnd_->indices.begin(), backEnd_->indices.begin() + 6));
      EXPECT_EQ(88u * 6, backEnd_->indices.size());
    }
  }
}

TEST_F(Particle2dRendererTest, BrokenIndexedVerticesDrawSeparateTriangles) {
  TPlatform::SetConfig("brokenindexedverts", "1");
  T2dParticleRenderer r;
  EXPECT_TRUE(r.DrawsSeparateTriangles());
  r.SetTexture(Picture(2, 2));
  MakeParticles(10, 3, {5, 5, 0, -1, 1, 1, 1, 1, 1, 0});
  EXPECT_EQ((Calls{"SetTexture(texture)", "SetBlendMode(0)", "DrawVertices(4,18)", "SetBlendMode(0)"}),
            Draw(r, TVec3(0, 0, 0)));
  EXPECT_TRUE(T2dParticleRenderer::GetIndexBuffer().empty());
  // Two triangles: top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
  const float expected[6][4] = {{3.5f, 3.5f, 0, 0}, {5.5f, 3.5f, 1, 0}, {3.5f, 5.5f, 0, 1},
                                {5.5f, 3.5f, 1, 0}, {5.5f, 5.5f, 1, 1}, {3.5f, 5.5f, 0, 1}};
  for (int i = 0; i < 6; ++i) {
    const TLVertex& v = backEnd_->vertices[static_cast<size_t>(i)];
    EXPECT_FLOAT_EQ(expected[i][0], v.x) << i;
    EXPECT_FLOAT_EQ(expected[i][1], v.y) << i;
    EXPECT_FLOAT_EQ(expected[i][2], v.u) << i;
    EXPECT_FLOAT_EQ(expected[i][3], v.v) << i;
  }
}

// With an animation each particle shows the frame its pFrame names, read from the sheet.
TEST_F(Particle2dRendererTest, AnimatedTextureFramesSelectTheSourceRectangle) {
  test_support::MemoryFiles files;
  files.Add("anims/walk.xml", WriteAnimationXml(test_support::SampleRecord()).c_str());
  files.Add("anims/walk.png", EncodeFlatPng(64, 32, 0x80808080u));
  files.Add("anims/walk_mask.png", EncodeFlatPng(64, 32, 0x80808080u));
  const std::shared_ptr<TAnimatedTexture> animation = TAnimatedTexture::Get("anims/walk");
  ASSERT_NE(nullptr, animation);
  T2dParticleRenderer r;
  r.SetTexture(animation);
  EXPECT_FLOAT_EQ(16, r.GetImageSize().x);  // the frame selected when it was set
  // Coordinates are shares of the padded surface: this back end makes square surfaces,
  // so the 64 x 32 sheet sits in 64 x 64.
  int paddedWidth = 0, paddedHeight = 0;
  animation->GetPaddedSize(&paddedWidth, &paddedHeight);
  ASSERT_EQ(64, paddedWidth);
  ASSERT_EQ(64, paddedHeight);

  struct Case {
    const char* name;
    float frame;
    float u0, v0, u1, v1;
  };
  const Case cases[] = {
      {"frame 1, truncated", 1.7f, 16.0f / 64, 0, 36.0f / 64, 30.0f / 64},
      {"frame 0", 0, 0, 0, 16.0f / 64, 32.0f / 64},
      {"out of range gives zeros", 7, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeParticles(1, 1, {0, 0, 0, -1, 1, 1, 1, 1, 1, c.frame});
    Draw(r, TVec3(0, 0, 0));
    ASSERT_EQ(4u, backEnd_->vertices.size());
    EXPECT_FLOAT_EQ(c.u0, backEnd_->vertices[0].u);
    EXPECT_FLOAT_EQ(c.v0, backEnd_->vertices[0].v);
    EXPECT_FLOAT_EQ(c.u1, backEnd_->vertices[3].u);
    EXPECT_FLOAT_EQ(c.v1, backEnd_->vertices[3].v);
  }
}

}  // namespace

// Upright particles (up vector straight up or down) go to the back end as sprites, turned
// ones as vertices; a batch holds one kind, so the particles keep their order. A back end
// without its own sprites builds the same vertices the renderer builds.
TEST_F(Particle2dRendererTest, UprightParticlesGoAsSpritesInTheirOrder) {
  T2dParticleRenderer r;
  r.SetTexture(Picture(4, 2));
  struct Particle {
    float x, upX, upY;
  };
  const Particle particles[] = {{10, 0, -1}, {20, 0, -1}, {30, 1, 0}, {40, 0, -1}, {50, 0, 2}};
  MakeParticles(8, 5, {0, 0, 0, -1, 1, 1, 1, 1, 1, 0});
  int k = 0;
  for (float* p : collection_.GetLiveList()) {
    p[0] = particles[k].x, p[1] = 7, p[2] = particles[k].upX, p[3] = particles[k].upY;
    ++k;
  }
  backEnd_->everyVertex.clear();
  EXPECT_EQ((Calls{"SetTexture(texture)", "SetBlendMode(0)", "DrawIndexedVertices(4,8,12)",
                   "DrawIndexedVertices(4,4,6)", "DrawIndexedVertices(4,8,12)", "SetBlendMode(0)"}),
            Draw(r, TVec3(100, 200, 0.5f)));
  ASSERT_EQ(20u, backEnd_->everyVertex.size());
  // Top-left corners in the particles' order: x less half the 4-pixel picture (and the
  // half-pixel offset), turned or flipped as the up vector says.
  const float firstX[] = {107.5f, 117.5f, 130.5f, 137.5f, 153.5f};
  const float firstY[] = {205.5f, 205.5f, 204.5f, 205.5f, 208.5f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(firstX[i], backEnd_->everyVertex[static_cast<size_t>(i) * 4].x) << i;
    EXPECT_FLOAT_EQ(firstY[i], backEnd_->everyVertex[static_cast<size_t>(i) * 4].y) << i;
  }
  // The upright ones' other corners close the rectangle.
  const TLVertex* flipped = &backEnd_->everyVertex[16];
  EXPECT_FLOAT_EQ(145.5f, flipped[3].x);
  EXPECT_FLOAT_EQ(204.5f, flipped[3].y);
  EXPECT_FLOAT_EQ(flipped[0].y, flipped[1].y);
  EXPECT_FLOAT_EQ(flipped[0].x, flipped[2].x);
}
