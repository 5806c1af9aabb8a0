#include "core/particle/particle_2d_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/render/animated_texture.h"
#include "core/app/color.h"
#include "core/app/platform.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/particle/particle_function.h"

namespace {

struct Corner {
  float x, y, u, v;
};
// Vertex order of a quad drawn through the index pattern, and as two triangles.
constexpr Corner kIndexedCorners[4] = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1}, {0.5f, 0.5f, 1, 1}};
constexpr Corner kSeparateCorners[6] = {{-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {-0.5f, 0.5f, 0, 1},
                                        {0.5f, -0.5f, 1, 0},  {0.5f, 0.5f, 1, 1},  {-0.5f, 0.5f, 0, 1}};

// Shared by every 2-D particle renderer.
struct SharedBuffers {
  std::vector<TLVertex> vertices;
  std::vector<uint16_t> indices;
  TSpriteQuad sprites[T2dParticleRenderer::kParticlesPerBatch];
  int capacity = 0;         // vertices
  bool separate = false;    // the layout the vertices were preset for
  int rendererCount = 0;
};
SharedBuffers& Shared() {
  static SharedBuffers buffers;
  return buffers;
}

float Clamp01(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

}  // namespace

T2dParticleRenderer::T2dParticleRenderer() {
  separateTriangles_ = std::atoi(TPlatform::GetConfig("brokenindexedverts", "").c_str()) != 0;
  ++Shared().rendererCount;
}

T2dParticleRenderer::~T2dParticleRenderer() {
  SharedBuffers& shared = Shared();
  if (--shared.rendererCount == 0) {
    std::vector<TLVertex>().swap(shared.vertices);
    std::vector<uint16_t>().swap(shared.indices);
    shared.capacity = 0;
  }
}

int T2dParticleRenderer::GetBufferCapacity() { return Shared().capacity; }
const std::vector<uint16_t>& T2dParticleRenderer::GetIndexBuffer() { return Shared().indices; }

str T2dParticleRenderer::GetInitScript() const {
  return "pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\npFrame = "
         "Allocate(1);\n";
}

void T2dParticleRenderer::SetOption(const str& name, const float* values) {
  if (values && name == str("blendmode")) blendMode_ = ParticleFloatToInt(values[0]);
}

void T2dParticleRenderer::SetTexture(const std::shared_ptr<TTexture>& texture) {
  texture_ = texture;
  if (texture_)
    imageSize_ = TVec2(static_cast<float>(texture_->GetWidth()), static_cast<float>(texture_->GetHeight()));
}

void T2dParticleRenderer::EnsureBuffers(int capacity) {
  SharedBuffers& shared = Shared();
  const int perParticle = VerticesPerParticle();
  // Renderers made under different settings share the buffers: a change of layout
  // presets them again.
  if (shared.capacity >= capacity * perParticle && shared.separate == separateTriangles_) return;
  const int particles = 2 * std::max(capacity, shared.capacity / std::max(perParticle, 1) / 2);
  shared.capacity = particles * perParticle;
  shared.separate = separateTriangles_;
  shared.vertices.assign(static_cast<size_t>(shared.capacity), TLVertex());
  const Corner* corners = separateTriangles_ ? kSeparateCorners : kIndexedCorners;
  for (int i = 0; i < shared.capacity; ++i) {
    TLVertex& vertex = shared.vertices[static_cast<size_t>(i)];
    vertex.reserved = 0.5f;
    vertex.specular = 0xFFFFFFFFu;
    vertex.u = corners[i % perParticle].u;
    vertex.v = corners[i % perParticle].v;
  }
  std::vector<uint16_t>().swap(shared.indices);
  if (separateTriangles_) return;
  // 16-bit indices: the pattern repeats every kParticlesPerIndexedDraw particles, which is
  // what a draw of a later batch of particles from its own first vertex needs.
  shared.indices.resize(static_cast<size_t>(particles) * 6);
  for (int k = 0; k < particles; ++k) {
    const uint16_t c = static_cast<uint16_t>(4 * k);
    uint16_t* at = &shared.indices[static_cast<size_t>(k) * 6];
    at[0] = c, at[1] = static_cast<uint16_t>(c + 1), at[2] = static_cast<uint16_t>(c + 2);
    at[3] = static_cast<uint16_t>(c + 1), at[4] = static_cast<uint16_t>(c + 3), at[5] = static_cast<uint16_t>(c + 2);
  }
}

void T2dParticleRenderer::Draw(const TVec3& position, float alpha, const TParticleCollection::BlockList& live,
                               int capacity) {
  if (capacity <= 0) return;
  capacity = std::min(capacity, kMaxDrawnParticles);
  EnsureBuffers(capacity);
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->SetTexture(texture_);
  renderer->SetBlendMode(blendMode_);

  const float originX = position.x - 0.5f;
  const float originY = position.y - 0.5f;
  const int perParticle = VerticesPerParticle();
  const Corner* corners = separateTriangles_ ? kSeparateCorners : kIndexedCorners;
  const auto* animation = dynamic_cast<const TAnimatedTexture*>(texture_.get());
  int paddedWidth = 0, paddedHeight = 0;
  if (animation) animation->GetPaddedSize(&paddedWidth, &paddedHeight);

  const float systemAlpha = Clamp01(alpha);
  SharedBuffers& shared = Shared();
  // The particles go out a batch at a time, each batch written over the start of the
  // buffers: the device reads them while they are still in the cache. Upright particles
  // (up vector straight up or down) go as sprites, which spares the device their vertices;
  // a batch holds one kind, so the particles keep their order.
  auto submit = [&](int count) {
    if (count <= 0) return;
    TVertexSet set;
    set.Init(shared.vertices.data(), count * perParticle);
    if (separateTriangles_) renderer->DrawVertices(kTriangleList, set);
    else renderer->DrawIndexedVertices(kTriangleList, set, shared.indices.data(), count * 6);
  };
  auto submitSprites = [&](int count) {
    if (count > 0) renderer->DrawSprites(shared.sprites, count);
  };
  int drawn = 0, batched = 0, sprites = 0;
  // The live blocks lie all over the pool in no order: a second walk a few entries ahead
  // asks for each block's members early, so their loads overlap with the work on the
  // particles before it instead of stalling it one by one.
  constexpr int kLookAhead = 8;
  auto ahead = live.begin();
  for (int k = 0; k < kLookAhead && ahead != live.end(); ++k) ++ahead;
  for (const float* p : live) {
    if (drawn >= capacity) break;  // never more particles than the buffers were grown for
    if (ahead != live.end()) {
      __builtin_prefetch(*ahead);
      __builtin_prefetch(*ahead + kMemberFloats - 1);
      ++ahead;
    }
    const float px = p[kPosition], py = p[kPosition + 1];
    const float ux = p[kUp], uy = p[kUp + 1];
    const float sx = imageSize_.x * p[kScale], sy = imageSize_.y * p[kScale];
    // Colour channels outside 0..1 would wrap around in their byte. Inside it each byte is
    // TColor32::FromColor's, without its guard for values no int holds.
    auto byte = [](float channel) { return static_cast<uint32_t>(static_cast<int32_t>(Clamp01(channel) * 255.0f)); };
    const uint32_t alphaByte = static_cast<uint32_t>(
        static_cast<uint8_t>(static_cast<int>(static_cast<float>(byte(p[kColor + 3])) * systemAlpha)));
    const TColor32 colour(alphaByte << 24 | byte(p[kColor]) << 16 | byte(p[kColor + 1]) << 8 | byte(p[kColor + 2]));

    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (animation) {
      const TRect source = animation->GetFrameSourceRect(ParticleFloatToInt(p[kFrame]));
      const auto ratio = [](int a, int b) { return b > 0 ? static_cast<float>(a) / static_cast<float>(b) : 0.0f; };
      u0 = ratio(source.left, paddedWidth), u1 = ratio(source.right, paddedWidth);
      v0 = ratio(source.top, paddedHeight), v1 = ratio(source.bottom, paddedHeight);
    }
    ++drawn;

    // With no sideways part in the up vector every corner's x follows from its k.x alone
    // and its y from its k.y: the first and last corners give the rectangle.
    if (ux == 0.0f && !separateTriangles_) {
      if (batched > 0) submit(std::exchange(batched, 0));
      if (sprites == kParticlesPerBatch) submitSprites(std::exchange(sprites, 0));
      const Corner& first = corners[0];
      const Corner& last = corners[3];
      TSpriteQuad& sprite = shared.sprites[sprites++];
      sprite.x0 = px + originX - uy * sx * first.x - ux * sy * first.y;
      sprite.y0 = py + originY + ux * sx * first.x - uy * sy * first.y;
      sprite.x1 = px + originX - uy * sx * last.x - ux * sy * last.y;
      sprite.y1 = py + originY + ux * sx * last.x - uy * sy * last.y;
      sprite.z = position.z;
      sprite.diffuse = colour.Get();
      sprite.specular = 0xFFFFFFFFu;
      sprite.u0 = u0, sprite.v0 = v0, sprite.u1 = u1, sprite.v1 = v1;
      continue;
    }
    if (sprites > 0) submitSprites(std::exchange(sprites, 0));
    if (batched == kParticlesPerBatch) submit(std::exchange(batched, 0));
    TLVertex* vertex = &shared.vertices[static_cast<size_t>(batched) * perParticle];
    for (int i = 0; i < perParticle; ++i, ++vertex) {
      const Corner& k = corners[i];
      vertex->x = px + originX - uy * sx * k.x - ux * sy * k.y;
      vertex->y = py + originY + ux * sx * k.x - uy * sy * k.y;
      vertex->z = position.z;
      vertex->diffuse = colour.Get();
      vertex->u = k.u == 0 ? u0 : u1;
      vertex->v = k.v == 0 ? v0 : v1;
    }
    ++batched;
  }
  submit(batched);
  submitSprites(sprites);
  renderer->SetBlendMode(0);
}
