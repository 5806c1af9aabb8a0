#include "core/render/display_back_end.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/render/texture_data.h"
#include "core/render/vertex_set.h"

namespace {

// Stands in while no display exists (tools, tests of other layers): no frame ever
// begins, so nothing is drawn, and every query answers a neutral value.
class TNullDisplayBackEnd : public TDisplayBackEnd {
 public:
  bool BeginDraw(bool) override { return false; }
  void EndDraw(bool) override {}
  bool BeginRenderTarget(const std::shared_ptr<TTexture>&, int) override { return false; }
  void EndRenderTarget() override {}
  bool Begin2d() override { return true; }
  void End2d() override {}
  bool Begin3d() override { return true; }
  void End3d() override {}
  void DrawVertices(int, const TVertexSet&) override {}
  void DrawIndexedVertices(int, const TVertexSet&, const uint16_t*, int) override {}
  void DrawSprites(const TSpriteQuad*, int) override {}
  void FillRect(const TRect&, const TColor&, const std::shared_ptr<TTexture>&) override {}
  void SetTexture(const std::shared_ptr<TTexture>&) override {}
  void SetBlendMode(int) override {}
  void SetCullMode(int) override {}
  void SetFilteringMode(int) override {}
  TRect GetViewport() override { return TRect(); }
  void PushViewport(const TRect&) override {}
  void PopViewport() override {}
  void SetClipRect(const TRect&) override {}
  void SetRendererOption(const str&, const str&) override {}
  str GetRendererOption(const str&) override { return str(); }
  bool IsSquareTexturesOnly() override { return false; }
  void ShowPointer(bool) override {}
  bool IsPresentDone() override { return false; }
  void OnOutOfVideoMemory() override {}
};

TDisplayBackEndFactory& Factory() {
  static TDisplayBackEndFactory factory;
  return factory;
}

}  // namespace

void TDisplayBackEnd::DrawSprites(const TSpriteQuad* sprites, int count) {
  constexpr int kMostPerDraw = 65536 / 4;
  // Kept between calls: the renderer runs on the main thread only.
  static std::vector<TLVertex> vertices;
  static std::vector<uint16_t> indices;
  for (int first = 0; first < count; first += kMostPerDraw) {
    const int n = std::min(kMostPerDraw, count - first);
    vertices.resize(static_cast<size_t>(n) * 4);
    indices.resize(static_cast<size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
      const TSpriteQuad& s = sprites[first + i];
      TLVertex* v = &vertices[static_cast<size_t>(i) * 4];
      v[0] = TLVertex{s.x0, s.y0, s.z, 0.5f, s.diffuse, s.specular, s.u0, s.v0};
      v[1] = TLVertex{s.x1, s.y0, s.z, 0.5f, s.diffuse, s.specular, s.u1, s.v0};
      v[2] = TLVertex{s.x0, s.y1, s.z, 0.5f, s.diffuse, s.specular, s.u0, s.v1};
      v[3] = TLVertex{s.x1, s.y1, s.z, 0.5f, s.diffuse, s.specular, s.u1, s.v1};
      const auto a = static_cast<uint16_t>(4 * i);
      uint16_t* at = &indices[static_cast<size_t>(i) * 6];
      at[0] = a, at[1] = static_cast<uint16_t>(a + 1), at[2] = static_cast<uint16_t>(a + 2);
      at[3] = static_cast<uint16_t>(a + 1), at[4] = static_cast<uint16_t>(a + 3), at[5] = static_cast<uint16_t>(a + 2);
    }
    TVertexSet set;
    set.Init(vertices.data(), n * 4);
    DrawIndexedVertices(kTriangleList, set, indices.data(), n * 6);
  }
}

std::unique_ptr<TTextureData> TDisplayBackEnd::CreateTextureData() { return std::make_unique<TTextureData>(); }

TDisplayBackEndFactory SetDisplayBackEndFactory(TDisplayBackEndFactory factory) {
  return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<TDisplayBackEnd> CreateDisplayBackEnd() {
  if (Factory()) {
    if (std::unique_ptr<TDisplayBackEnd> backEnd = Factory()()) return backEnd;
  }
  return std::make_unique<TNullDisplayBackEnd>();
}
