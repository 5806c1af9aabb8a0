// TDisplayHandler: render targets. A block draws into the top-left corner of the back
// buffer, sized like the texture, and at its end copies that area into the texture; the
// mode says what the area starts with and how alpha is treated.
#include <algorithm>
#include <bit>
#include <cmath>

#include "backend/display/display_handler.h"
#include "backend/display/display_host.h"
#include "backend/display/dx_report.h"
#include "backend/display/surface_lock.h"
#include "backend/display/texture_surface.h"
#include "core/app/platform.h"
#include "core/base/log.h"

using namespace platform;

namespace {
constexpr const char* kSource = "dxdisplayhandler";

// Moves a channel's bits so that its top bit lands on bit 7.
int ChannelShift(uint32_t mask) {
  if (mask == 0) return 0;
  return std::countr_zero(mask) + std::popcount(mask) - 8;
}

uint32_t ShiftChannel(uint32_t value, int shift) { return (shift >= 0 ? value >> shift : value << -shift) & 0xFF; }

// The raw pixel at (x, y) of a locked surface of `bytes` bytes per pixel.
uint32_t ReadPixel(const uint8_t* bits, int32_t pitch, int x, int y, int bytes) {
  const uint8_t* p = bits + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * bytes;
  switch (bytes) {
    case 2: return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 3: return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default: return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
  }
}

int BytesOf(const PixelFormat& format) {
  switch (format.bitCount) {
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}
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
    DxCheck(d.backBuffer->Blit(&area, target->GetSurface().get(), &area, kBlitWait), kSource);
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
      copied = DisplaySucceeded(DxCheck(target->GetSurface()->Blit(&rect, d.backBuffer.get(), &rect, kBlitWait), kSource));
    }
    if (!copied) CopyBackBufferToTexture(texture, area);
    if (mode != 1) MakeTextureOpaque(texture);
  } else if (mode == kTargetAlpha) {
    CopyBackBufferToAlpha(texture);
  }
  d.renderTargetTexture.reset();
}

void TDisplayHandler::CopyBackBufferToTexture(const std::shared_ptr<TTexture>& texture, const TRect& area) {
  TTextureSurface* target = TextureSurfaceOf(texture);
  const SurfacePtr& back = data_->backBuffer;
  if (!target || !back) return;
  const PixelFormat format = back->GetDesc().format;
  const int bytes = BytesOf(format);
  if (bytes == 0) return;

  TSurfaceLock source(*back);
  if (DisplayFailed(DxCheck(source.Result(), kSource))) return;
  TTextureSurfaceLock destination(*target);
  if (!destination.IsLocked()) return;
  uint32_t* const pixels = destination.Pixels();
  const int pitch = destination.Pitch();
  const int redShift = ChannelShift(format.redMask);
  const int greenShift = ChannelShift(format.greenMask);
  const int blueShift = ChannelShift(format.blueMask);
  const SurfaceDesc backDesc = back->GetDesc();
  const int right = std::min({area.right, target->GetWidth(), static_cast<int>(backDesc.width)});
  const int bottom = std::min({area.bottom, target->GetHeight(), static_cast<int>(backDesc.height)});
  for (int y = std::max(area.top, 0); y < bottom; ++y)
    for (int x = std::max(area.left, 0); x < right; ++x) {
      const uint32_t raw = ReadPixel(static_cast<const uint8_t*>(source.Bits()), source.Pitch(), x, y, bytes);
      pixels[static_cast<size_t>(y) * pitch + x] = 0xFF000000u |
                                                   (ShiftChannel(raw & format.redMask, redShift) << 16) |
                                                   (ShiftChannel(raw & format.greenMask, greenShift) << 8) |
                                                   ShiftChannel(raw & format.blueMask, blueShift);
    }
}

// The grey level the block drew becomes the texture's alpha; its colours stay.
void TDisplayHandler::CopyBackBufferToAlpha(const std::shared_ptr<TTexture>& texture) {
  TTextureSurface* target = TextureSurfaceOf(texture);
  const SurfacePtr& back = data_->backBuffer;
  if (!target || !target->HasAlpha() || !back) return;
  const PixelFormat format = back->GetDesc().format;
  const int bytes = BytesOf(format);
  if (bytes == 0) return;

  TSurfaceLock source(*back);
  if (DisplayFailed(DxCheck(source.Result(), kSource))) return;
  TTextureSurfaceLock destination(*target);
  if (!destination.IsLocked()) return;
  uint32_t* const pixels = destination.Pixels();
  const int pitch = destination.Pitch();
  const int redShift = ChannelShift(format.redMask);
  const SurfaceDesc backDesc = back->GetDesc();
  const int width = std::min(target->GetWidth(), static_cast<int>(backDesc.width));
  const int height = std::min(target->GetHeight(), static_cast<int>(backDesc.height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t raw = ReadPixel(static_cast<const uint8_t*>(source.Bits()), source.Pitch(), x, y, bytes);
      const uint32_t alpha = bytes == 4 ? (raw & 0xFF) : ShiftChannel(raw & format.redMask, redShift);
      uint32_t& pixel = pixels[static_cast<size_t>(y) * pitch + x];
      pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
    }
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
  if (DisplayFailed(DxCheck(d.device->SetRenderTarget(next), kSource))) return false;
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
  ReportDxError(result, kSource);
  DebugLog("Bad viewport in switching render target!");
  result = ApplyDeviceViewport(d.targetRect);
  if (DisplaySucceeded(result)) return true;
  ReportDxError(result, kSource);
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
