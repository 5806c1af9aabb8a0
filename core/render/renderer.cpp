#include "core/render/renderer.h"

#include <utility>

#include "core/render/display_back_end.h"
#include "core/app/platform.h"
#include "core/render/texture.h"
#include "core/base/log.h"
#include "platform/api/service.h"

namespace {

using Installed = platform::Service<TRenderer>;

// The renderer GetInstance made because none was installed.
std::unique_ptr<TRenderer>& MadeOnDemand() {
  static std::unique_ptr<TRenderer> renderer;
  return renderer;
}

TOverlayTextFactory& OverlayTextFactory() {
  static TOverlayTextFactory factory;
  return factory;
}

bool IsSimple(const std::shared_ptr<TTexture>& texture) { return texture && texture->IsSimple(); }

int SettingInt(const char* key) { return TPlatform::GetConfig(key, "").ToInt(); }

}  // namespace

TRenderer::TRenderer() : backEnd_(CreateDisplayBackEnd()) { Installed::Install(this); }

TRenderer::~TRenderer() {
  // The back end goes first: it may still hold the device's view of the current texture.
  backEnd_.reset();
  overlayText_.reset();
  Installed::Uninstall(this);
}

TRenderer* TRenderer::GetInstance() {
  if (TRenderer* renderer = Installed::Get()) return renderer;
  MadeOnDemand() = std::make_unique<TRenderer>();
  return MadeOnDemand().get();
}

bool TRenderer::Exists() { return Installed::Get() != nullptr; }

void TRenderer::Destroy() { MadeOnDemand().reset(); }

void TRenderer::SetOverlayTextFactory(TOverlayTextFactory factory) { OverlayTextFactory() = std::move(factory); }

// Blocks ---------------------------------------------------------------------------------

bool TRenderer::BeginDraw(bool wait) {
  inDraw_ = backEnd_->BeginDraw(wait);
  return inDraw_;
}

void TRenderer::EndDraw(bool present) {
  MeasureFrame();
  if (overlayOn_) DrawStatistics();
  inDraw_ = false;
  backEnd_->EndDraw(present);
}

bool TRenderer::BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int mode) {
  if (!texture) {
    // A target that failed to load or was never made: there is nothing to draw into.
    DebugLog("BeginRenderTarget called without a texture");
    return false;
  }
  if (texture->IsSimple() || inDraw_ || inRenderTarget_) return false;
  inRenderTarget_ = backEnd_->BeginRenderTarget(texture, mode);
  inDraw_ = inRenderTarget_;
  return inRenderTarget_;
}

void TRenderer::EndRenderTarget() {
  backEnd_->EndRenderTarget();
  inRenderTarget_ = false;
  inDraw_ = false;
}

bool TRenderer::Begin2d() {
  if (in2d_) {
    DebugLog("Begin2d called when already in Begin2d state");
    return false;
  }
  if (in3d_) {
    DebugLog("Begin2d called when already in Begin3d state");
    return false;
  }
  if (!IsDrawing()) {
    DebugLog("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!");
    return false;
  }
  in2d_ = backEnd_->Begin2d();
  return in2d_;
}

void TRenderer::End2d() {
  if (!in2d_) {
    DebugLog("End2d called when not in Begin2d state");
    return;
  }
  if (!IsDrawing()) DebugLog("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
  backEnd_->End2d();
  in2d_ = false;
}

bool TRenderer::Begin3d() {
  if (in2d_) {
    DebugLog("Begin3d called when already in Begin2d state");
    return false;
  }
  if (in3d_) {
    DebugLog("Begin3d called when already in Begin3d state");
    return false;
  }
  if (!IsDrawing()) {
    DebugLog("ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!");
    return false;
  }
  in3d_ = backEnd_->Begin3d();
  return in3d_;
}

void TRenderer::End3d() {
  if (!in3d_) {
    DebugLog("End3d called when not in Begin3d state");
    return;
  }
  if (!IsDrawing()) DebugLog("Calling End3d after EndDraw or EndRenderTarget!");
  backEnd_->End3d();
  in3d_ = false;
}

bool TRenderer::Begin2dScope::Begin() {
  begun_ = TRenderer::GetInstance()->Begin2d();
  return begun_;
}

void TRenderer::Begin2dScope::End() {
  if (!begun_) return;
  begun_ = false;
  TRenderer::GetInstance()->End2d();
}

// Drawing --------------------------------------------------------------------------------

void TRenderer::DrawVertices(int primitive, const TVertexSet& vertices) {
  if (!in2d_ && !in3d_) {
    DebugLog("DrawVertices called when not in Begin2d or Begin3d state");
    return;
  }
  backEnd_->DrawVertices(primitive, vertices);
}

void TRenderer::DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                    int indexCount) {
  if (!in2d_ && !in3d_) {
    DebugLog("DrawIndexedVertices called when not in Begin2d or Begin3d state");
    return;
  }
  backEnd_->DrawIndexedVertices(primitive, vertices, indices, indexCount);
}

void TRenderer::DrawSprites(const TSpriteQuad* sprites, int count) {
  if (!in2d_ && !in3d_) {
    DebugLog("DrawSprites called when not in Begin2d or Begin3d state");
    return;
  }
  if (count > 0) backEnd_->DrawSprites(sprites, count);
}

void TRenderer::FillRect(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& texture) {
  if (texture) {
    backEnd_->FillRect(rect, color, texture);
    return;
  }
  const TRect viewport = backEnd_->GetViewport();
  const TRect moved(rect.left + viewport.left, rect.top + viewport.top, rect.right + viewport.left,
                    rect.bottom + viewport.top);
  TRect clipped;
  clipped.SetIntersection(moved, viewport);
  backEnd_->FillRect(clipped, color, texture);
}

void TRenderer::SetTexture(const std::shared_ptr<TTexture>& texture) {
  texture_ = IsSimple(texture) ? nullptr : texture;
  backEnd_->SetTexture(texture_);
}

void TRenderer::SetBlendMode(int mode) { backEnd_->SetBlendMode(mode); }
void TRenderer::SetCullMode(int mode) { backEnd_->SetCullMode(mode); }
void TRenderer::SetFilteringMode(int mode) { backEnd_->SetFilteringMode(mode); }

// Viewport and clipping ------------------------------------------------------------------

TRect TRenderer::GetViewport() { return backEnd_->GetViewport(); }
void TRenderer::PushViewport(const TRect& rect) { backEnd_->PushViewport(rect); }
void TRenderer::PopViewport() { backEnd_->PopViewport(); }

void TRenderer::PushClipRect(const TRect& rect) {
  clipStack_.push_back(rect);
  backEnd_->SetClipRect(rect);
}

void TRenderer::PopClipRect() {
  if (clipStack_.size() < 2) return;
  clipStack_.pop_back();
  backEnd_->SetClipRect(clipStack_.back());
}

TRect TRenderer::GetClipRect() const { return clipStack_.empty() ? TRect() : clipStack_.back(); }

// Options ----------------------------------------------------------------------------------

void TRenderer::SetRendererOption(const str& key, const str& value) { backEnd_->SetRendererOption(key, value); }
str TRenderer::GetRendererOption(const str& key) { return backEnd_->GetRendererOption(key); }
bool TRenderer::IsSquareTexturesOnly() { return backEnd_->IsSquareTexturesOnly(); }

bool TRenderer::ToggleStatistics() {
  const bool wasOn = overlayOn_;
  overlayOn_ = !overlayOn_;
  return wasOn;
}

// Frame measure and overlay ------------------------------------------------------------------

void TRenderer::MeasureFrame() {
  const uint32_t now = TPlatform::Timer();
  frameTimes_[frameIndex_] = now;
  frameIndex_ = (frameIndex_ + 1) % kFrameRing;
  if (frameIndex_ != 0) return;
  // ring[0] now holds the stamp of 14 frames ago. Fifteen frames within one millisecond
  // give no figure rather than a division by zero.
  const uint32_t span = now - frameTimes_[0];
  if (span != 0) framesPerSecond_ = 15000.0f / static_cast<float>(span);
}

str TRenderer::FormatStatistics(float framesPerSecond, int sprites, int memory, int textureMemory, int maxMemory,
                                int maxTextureMemory) {
  return str::Format(
      "Fernhollow Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %dkB<tab pos='150'>TexMem: "
      "%dkB<br>MaxMem: %dkB<tab pos='150'>MaxTexMem: %dkB<br>",
      4, 0, 16, 3, static_cast<double>(framesPerSecond), sprites, memory, textureMemory, maxMemory,
      maxTextureMemory);
}

void TRenderer::DrawStatistics() {
  if (!overlayText_ && OverlayTextFactory()) overlayText_ = OverlayTextFactory()();
  const str text = FormatStatistics(framesPerSecond_, SettingInt("current_sprite_count"),
                                    GetAllocatedMemory() / 1024, SettingInt("texture_ram_allocated") / 1024,
                                    GetPeakAllocatedMemory() / 1024, SettingInt("max_texture_ram_allocated") / 1024);
  Begin2dScope block;
  block.Begin();
  FillRect(TRect(0, 0, 300, 64), TColor(0, 0, 0, 0), nullptr);
  if (overlayText_) {
    overlayText_->SetText(text);
    overlayText_->Draw();
  }
  block.End();
}
