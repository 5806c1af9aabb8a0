// The software 3-D device: keeps the render and texture-stage states, transforms and
// clips vertices, and hands primitives to the rasterizer (primitive_raster.h).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/api/device_3d.h"
#include "platform/soft/fault_injector.h"
#include "platform/soft/primitive_raster.h"
#include "platform/soft/soft_surface.h"

namespace platform::soft {

class SoftDevice : public Device3D {
 public:
  // Draws into `target` (a surface made with kSurface3DDevice).
  SoftDevice(std::shared_ptr<FaultInjector> faults, DeviceCaps caps, std::vector<PixelFormat> textureFormats,
             std::shared_ptr<SoftSurface> target);

  DeviceCaps GetCaps() const override { return caps_; }
  std::vector<PixelFormat> EnumTextureFormats() const override { return textureFormats_; }
  DisplayResult BeginScene() override;
  DisplayResult EndScene() override;
  DisplayResult Clear(uint32_t clearFlags, uint32_t color, float depth) override;
  DisplayResult SetViewport(const Viewport& viewport) override;
  Viewport GetViewport() const override { return viewport_; }
  DisplayResult SetTransform(TransformKind kind, const Matrix4& matrix) override;
  Matrix4 GetTransform(TransformKind kind) const override;
  DisplayResult SetMaterial(const Material& material) override;
  Material GetMaterial() const override { return material_; }
  DisplayResult SetRenderState(RenderState state, uint32_t value) override;
  uint32_t GetRenderState(RenderState state) const override;
  DisplayResult SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) override;
  uint32_t GetTextureStageState(uint32_t stage, TextureStageState state) const override;
  DisplayResult SetTexture(uint32_t stage, const SurfacePtr& texture) override;
  SurfacePtr GetTexture(uint32_t stage) const override { return stage == 0 ? texture_ : nullptr; }
  DisplayResult SetRenderTarget(const SurfacePtr& target) override;
  SurfacePtr GetRenderTarget() const override { return target_; }
  DisplayResult DrawPrimitive(PrimitiveType type, uint32_t vertexFormat, const void* vertices, uint32_t vertexCount,
                              uint32_t flags) override;
  DisplayResult DrawIndexedPrimitive(PrimitiveType type, uint32_t vertexFormat, const void* vertices,
                                     uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                     uint32_t flags) override;
  // Under a transform that keeps rectangles upright (2-D drawing), sprites go straight to
  // the sprite raster: no vertices, no triangle pairing. Otherwise the indexed draw.
  DisplayResult DrawSprites(const SpriteQuad* sprites, uint32_t count) override;

  // For tests: every pixel through the general pipeline, so that pictures drawn with and
  // without the fast paths can be compared.
  void UseGeneralSpansOnly(bool on) { generalSpansOnly_ = on; }

 private:
  // A vertex in clip space (before the divide by w).
  struct ClipVertex {
    float x, y, z, w;
    float color[4];
    float specular[4];
    float u, v;
  };
  static ClipVertex Between(const ClipVertex& p, const ClipVertex& q, float t);

  DisplayResult CheckDrawable();
  DisplayResult Draw(PrimitiveType type, uint32_t vertexFormat, const void* vertices, uint32_t vertexCount,
                     const uint16_t* indices, uint32_t indexCount);
  void Transform(uint32_t vertexFormat, const void* vertices, uint32_t count);
  // Vertex i of the draw call in clip space.
  ClipVertex ClipVertexAt(uint32_t i) const;
  void DrawTriangle(uint32_t i0, uint32_t i1, uint32_t i2);
  void DrawTrianglePair(uint32_t i0, uint32_t i1, uint32_t i2, uint32_t i3, uint32_t i4, uint32_t i5);
  // One sprite as the indexed draw takes it, from its lit vertices on.
  void DrawSpriteAsTriangles(const SpriteQuad& sprite);
  // Whether the triangle needs no clipping, so its screen vertices are ready.
  bool Unclipped(uint32_t i0, uint32_t i1, uint32_t i2) const {
    return pretransformed_ || (unclipped_[i0] & unclipped_[i1] & unclipped_[i2]) != 0;
  }
  void DrawLine(uint32_t i0, uint32_t i1);
  void DrawPoint(uint32_t i0);
  // The transform of a position into clip space.
  void ToClipSpace(float x, float y, float z, ClipVertex* out) const;
  // Screen position, depth and 1/w of a clip-space vertex; false behind the eye.
  bool ScreenPosition(const ClipVertex& c, RasterVertex* out) const;
  // The screen vertex of a clip-space vertex with its colours and texture coordinates.
  bool ToScreen(const ClipVertex& c, RasterVertex* out) const;
  void ClipAndDrawTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
  void PreparePipeline();
  // Gives the pipeline an edge-padded copy of a small texture (see PixelPipeline).
  void PadTextureEdges();
  static constexpr uint32_t kPaddedTextureMinTriangles = 32;  // the copy pays off from here
  static constexpr int kPaddedTextureMaxSide = 64;
  static constexpr int kPaddedTextureReach = 8;  // columns repeated past the right edge besides the first

  std::shared_ptr<FaultInjector> faults_;
  DeviceCaps caps_;
  std::vector<PixelFormat> textureFormats_;
  std::shared_ptr<SoftSurface> target_;
  std::shared_ptr<SoftSurface> texture_;
  bool inScene_ = false;
  Viewport viewport_;
  Matrix4 world_ = Matrix4::Identity(), view_ = Matrix4::Identity(), projection_ = Matrix4::Identity();
  Material material_;
  std::array<uint32_t, static_cast<size_t>(RenderState::Count)> renderStates_{};
  std::array<uint32_t, static_cast<size_t>(TextureStageState::Count)> stageStates_{};

  // Per draw call.
  bool pretransformed_ = false;
  const uint8_t* sourceVertices_ = nullptr;  // the draw call's vertices, not pretransformed
  uint32_t sourceFormat_ = 0;
  Matrix4 transform_ = Matrix4::Identity();  // world x view x projection
  float unlitColor_[4] = {};
  std::vector<RasterVertex> screenVertices_;  // of every vertex in unclipped_
  std::vector<uint8_t> unclipped_;             // 1: inside every clip plane
  bool generalSpansOnly_ = false;
  std::vector<uint32_t> paddedTexels_;
  PixelPipeline pipeline_;
  RasterContext context_;
};

}  // namespace platform::soft
