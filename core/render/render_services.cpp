#include "core/render/render_services.h"

#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/base/rect.h"
#include "core/render/animated_texture.h"
#include "core/render/display_back_end.h"
#include "core/render/glyph_rasterizer.h"
#include "core/render/model.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"

void RegisterRenderAssetLoaders() {
  RegisterTextureLoaders();
  RegisterAnimationLoaders();
  RegisterModelLoader();
}

TRenderServices::TRenderServices(TPlatform& application) : application_(application) {}

TRenderServices::~TRenderServices() {
  if (application_.GetGlyphRasterizer() == glyphRasterizer_.get()) application_.AttachGlyphRasterizer(nullptr);
  glyphRasterizer_.reset();
}

void TRenderServices::SetDisplay(int width, int height, bool fullScreen) {
  if (TPlatformRecord* record = application_.GetRecord()) record->SetDisplay(width, height, fullScreen);
  if (!glyphRasterizer_) {
    glyphRasterizer_ = std::make_unique<TQzMiniVecDraw>();
    glyphRasterizer_->SetRedrawRequest(redrawRequest_);
    glyphRasterizer_->Calibrate();
    application_.AttachGlyphRasterizer(glyphRasterizer_.get());
  }
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->PopClipRect();
  renderer->PushClipRect(TRect(0, 0, width, height));
}

void TRenderServices::ShowPointer(bool show) { TRenderer::GetInstance()->GetBackEnd()->ShowPointer(show); }

bool TRenderServices::IsPresentDone() { return TRenderer::GetInstance()->GetBackEnd()->IsPresentDone(); }

void TRenderServices::OnOutOfVideoMemory() { TRenderer::GetInstance()->GetBackEnd()->OnOutOfVideoMemory(); }
