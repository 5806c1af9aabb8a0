#pragma once
// T2dParticleRenderer: draws every particle as a screen-aligned textured quad, centred on
// the particle's position, sized by the image and its scale, turned and scaled by its up
// vector, tinted by its colour. All 2-D particle renderers share one vertex buffer and one
// index buffer, grown to twice the demand and never shrunk, so drawing allocates only when
// a larger system appears.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/render/vertex_set.h"
#include "core/particle/particle_renderer.h"

class T2dParticleRenderer : public TParticleRenderer {
 public:
  // Float positions of the members the renderer reads.
  enum Member : int { kPosition = 0, kUp = 2, kScale = 4, kColor = 5, kFrame = 9, kMemberFloats = 10 };
  // One indexed draw addresses at most this many particles (16-bit indices).
  static constexpr int kParticlesPerIndexedDraw = 65536 / 4;
  // Particles handed to the renderer in one draw: few enough that their vertices, and the
  // device's transformed copies of them, stay in the cache from writing to drawing.
  static constexpr int kParticlesPerBatch = 256;
  static_assert(kParticlesPerBatch <= kParticlesPerIndexedDraw);
  // One draw shows at most this many particles, so a huge pool cannot make the shared
  // buffers grow without bound.
  static constexpr int kMaxDrawnParticles = 1 << 20;

  // Reads "brokenindexedverts": when it is not 0 every particle is drawn as two separate
  // triangles (six vertices) instead of four indexed vertices.
  T2dParticleRenderer();
  ~T2dParticleRenderer() override;
  T2dParticleRenderer(const T2dParticleRenderer&) = delete;
  T2dParticleRenderer& operator=(const T2dParticleRenderer&) = delete;

  void Draw(const TVec3& position, float alpha, const TParticleCollection::BlockList& live, int capacity) override;
  // The image size follows a texture that is set; no texture keeps the last size.
  void SetTexture(const std::shared_ptr<TTexture>& texture) override;
  // "blendmode": the blend mode the particles are drawn with; other names are ignored.
  void SetOption(const str& name, const float* values) override;
  const float* GetDefaults() const override { return defaults_; }
  int GetDefaultCount() const override { return kMemberFloats; }
  str GetInitScript() const override;

  int GetBlendMode() const { return blendMode_; }
  TVec2 GetImageSize() const { return imageSize_; }
  bool DrawsSeparateTriangles() const { return separateTriangles_; }

  // The shared buffers, for tests and statistics.
  static int GetBufferCapacity();
  static const std::vector<uint16_t>& GetIndexBuffer();

 private:
  // Makes the shared buffers hold `capacity` particles of this renderer's vertex layout.
  void EnsureBuffers(int capacity);
  int VerticesPerParticle() const { return separateTriangles_ ? 6 : 4; }

  int blendMode_ = 0;
  TVec2 imageSize_{1.0f, 1.0f};
  float defaults_[kMemberFloats] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
  std::shared_ptr<TTexture> texture_;
  bool separateTriangles_ = false;
};
