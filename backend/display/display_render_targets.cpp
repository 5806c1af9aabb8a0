// TDisplayHandler: render targets. A block draws into the top-left corner of the back
// buffer, sized like the texture, and at its end copies that area into the texture; the
// mode says what the area starts with and how alpha is treated.
#include <algorithm>
#include <bit>
#include <cmath>

#include "backend/display/display_handler.h"
#include "backend/display/display_host.h"
#include "backend/display/dx_report.h"
#include "backend/display/raw_pixels.h"
#include "backend/display/surface_lock.h"
#include "backend/display/texture_surface.h"
#include "core/app/platform.h"
#include "core/base/log.h"

using namespace platform;

namespace {
constexpr const char* kSource = "dxdisplayhandler";

}  // namespace

bool TDisplayHandler::BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int mode) {
  TPlatformData& d = *data_;
  if (!d.device || d.IsBroken()) return false;
  TTextureSurface* target = TextureSurfaceOf(texture);
  if (!target || !target->GetSurface()) {
    MarkBroken();
    return false;
  }
  d.renderTargetMode = mode;
  d.renderTargetTexture = texture;

  const SurfacePtr& front = d.context->Display().GetFrontBuffer();
  while (front && front->GetFlipStatus() == kDisplayWasStillDrawing) TPlatform::Sleep(1);

  TDisplayHost& host = GetDisplayHost();
  host.SetViewScale(1.0f);
  const int width = target->GetWidth();
  const int height = target->GetHeight();
  PushViewport(TRect(0, 0, width, height));
  d.screenRect = d.viewport;
  host.RequestRedraw();  // the back buffer's picture is being overwritten

  if (mode == 2 || mode == 3) {
    const SurfaceRect area{0, 0, std::min(width, d.targetRect.Width()), std::min(height, d.targetRect.Height())};
    DxCheck(d.backBuffer->Blit(&area, target->GetSurface().get(), &area, kBlitWait), kSource, "the off-screen picture starts empty instead of from the screen");
  } else if (mode == kTargetAlpha) {
    FillRect(TRect(0, 0, width, height), TColor(0, 0, 0, 0), nullptr);
  }

  if (!BeginDraw(false)) {
    d.renderTargetTexture.reset();
    PopViewport();
    host.SetViewScale(host.BaseScale());
    return false;
  }
  return true;
}

void TDisplayHandler::EndRenderTarget() {
  TPlatformData& d = *data_;
  TDisplayHost& host = GetDisplayHost();
  host.SetViewScale(host.BaseScale());
  if (!d.renderTargetTexture) return;

  EndDraw(false);
  PopViewport();
  TRect area(0, 0, d.screenRect.right, d.screenRect.bottom);
  d.screenRect = d.targetRect;
  area.right = std::min(area.right, d.targetRect.right);
  area.bottom = std::min(area.bottom, d.targetRect.bottom);

  const std::shared_ptr<TTexture> texture = d.renderTargetTexture;
  TTextureSurface* target = TextureSurfaceOf(texture);
  const int mode = d.renderTargetMode;
  if (mode >= 0 && mode <= 3) {
    bool copied = false;
    if (d.displayBitsPerPixel == 32) {
      if (!target || !target->GetSurface()) {
        MarkBroken();
        return;
      }
      const SurfaceRect rect{area.left, area.top, area.right, area.bottom};
      copied = DisplaySucceeded(DxCheck(target->GetSurface()->Blit(&rect, d.backBuffer.get(), &rect, kBlitWait), kSource, "the off-screen picture is copied pixel by pixel instead"));
    }
    if (!copied) CopyBackBufferToTexture(texture, area);
    if (mode != 1) MakeTextureOpaque(texture);
  } else if (mode == kTargetAlpha) {
    CopyBackBufferToAlpha(texture);
  }
  d.renderTargetTexture.reset();
}

// Calls `visit(raw, pixel)` with each raw back-buffer pixel of `area` (clipped to both
// pictures) and the texture pixel at the same place. Nothing happens when either cannot be
// locked or the back buffer's format is not one the conversions know.
template <typename Visit>
void TDisplayHandler::ForEachBackBufferPixel(TTextureSurface& target, const TRect& area, Visit visit) {
  const SurfacePtr& back = data_->backBuffer;
  if (!back) return;
  const SurfaceDesc backDesc = back->GetDesc();
  const int bytes = BytesPerPixelOf(backDesc.format);
  if (bytes == 0) return;

  TSurfaceLock source(*back);
  if (DisplayFailed(DxCheck(source.Result(), kSource, "the screen is not read and the off-screen picture is not copied"))) return;
  TTextureSurfaceLock destination(target);
  if (!destination.IsLocked()) return;
  const int right = std::min({area.right, target.GetWidth(), static_cast<int>(backDesc.width)});
  const int bottom = std::min({area.bottom, target.GetHeight(), static_cast<int>(backDesc.height)});
  for (int y = std::max(area.top, 0); y < bottom; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(source.Bits()) + static_cast<ptrdiff_t>(y) * source.Pitch();
    uint32_t* pixels = destination.Pixels() + static_cast<size_t>(y) * destination.Pitch();
    for (int x = std::max(area.left, 0); x < right; ++x)
      visit(ReadRaw(row + static_cast<ptrdiff_t>(x) * bytes, bytes), pixels[x]);
  }
}

void TDisplayHandler::CopyBackBufferToTexture(const std::shared_ptr<TTexture>& texture, const TRect& area) {
  TTextureSurface* target = TextureSurfaceOf(texture);
  if (!target || !data_->backBuffer) return;
  const PixelFormat format = data_->backBuffer->GetDesc().format;
  ForEachBackBufferPixel(*target, area, [&](uint32_t raw, uint32_t& pixel) { pixel = UnpackPixel(format, raw, false); });
}

// The grey level the block drew becomes the texture's alpha; its colours stay.
void TDisplayHandler::CopyBackBufferToAlpha(const std::shared_ptr<TTexture>& texture) {
  TTextureSurface* target = TextureSurfaceOf(texture);
  if (!target || !target->HasAlpha() || !data_->backBuffer) return;
  const PixelFormat format = data_->backBuffer->GetDesc().format;
  const bool fourBytes = BytesPerPixelOf(format) == 4;
  ForEachBackBufferPixel(*target, TRect(0, 0, target->GetWidth(), target->GetHeight()),
                         [&](uint32_t raw, uint32_t& pixel) {
                           const uint32_t alpha = fourBytes ? (raw & 0xFF) : TakeChannel(format.redMask, raw);
                           pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
                         });
}

void TDisplayHandler::MakeTextureOpaque(const std::shared_ptr<TTexture>& texture) {
  TTextureSurface* target = TextureSurfaceOf(texture);
  if (!target || !target->HasAlpha()) return;
  TTextureSurfaceLock pixels(*target);
  if (!pixels.IsLocked()) return;
  for (int y = 0; y < target->GetHeight(); ++y)
    for (int x = 0; x < target->GetWidth(); ++x) pixels.Pixels()[static_cast<size_t>(y) * pixels.Pitch() + x] |= 0xFF000000u;
}

// Points the device at another render surface. False when the device refuses it.
bool TDisplayHandler::SwitchRenderTarget(const SurfacePtr& current, const SurfacePtr& next) {
  static bool alphaDepthLogged = false;
  TPlatformData& d = *data_;
  if (current == next) return true;
  if (!d.device || !next) return false;
  if (DisplayFailed(DxCheck(d.device->SetRenderTarget(next), kSource, "drawing stays on the current target"))) return false;
  d.currentRenderSurface = next;

  const float scale = GetDisplayHost().ViewScale();
  const SurfaceDesc desc = next->GetDesc();
  const TRect old = d.targetRect;
  d.targetRect = TRect(0, 0, static_cast<int>(std::lround(desc.width / scale)),
                       static_cast<int>(std::lround(desc.height / scale)));
  d.viewport = d.targetRect;
  DisplayResult result = ApplyDeviceViewport(d.viewport);
  if (DisplaySucceeded(result)) return true;

  d.targetRect = old;
  ReportDxError(result, kSource, "the previous drawing area is tried again");
  DebugLog("Bad viewport in switching render target!");
  result = ApplyDeviceViewport(d.targetRect);
  if (DisplaySucceeded(result)) return true;
  ReportDxError(result, kSource, "drawing goes on with the drawing area as it was");
  if (result == kDisplayCurrentlyNotAvailable) {
    if (desc.format.bitCount == 16) {
      DebugLog("Failed to SetRenderTarget with bit depth 16");
      d.context->Set16BitRenderTargetsFail();
      MarkBroken();
    } else if (!alphaDepthLogged) {
      alphaDepthLogged = true;
      DebugLog("Failed to SetRenderTarget with alpha bit depth %d", static_cast<int>(desc.format.bitCount));
    }
  }
  return false;
}
