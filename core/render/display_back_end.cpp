#include "core/render/display_back_end.h"

#include <utility>

#include "core/render/texture_data.h"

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
