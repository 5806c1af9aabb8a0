#include "backend/display/dx_texture_data.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "backend/display/display_handler.h"
#include "backend/display/display_host.h"
#include "backend/display/dx_report.h"
#include "backend/display/raw_pixels.h"
#include "backend/display/surface_lock.h"
#include "core/render/texture.h"
#include "core/base/log.h"
#include "platform/api/texture_utility.h"

using namespace platform;

namespace {

constexpr const char* kSource = "dxtexturedata";

bool IsArgb32(const PixelFormat& f) {
  return f.bitCount == 32 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF &&
         f.alphaMask == 0xFF000000u;
}

// The device's texture format with alpha for `bits`, found once per device: the first RGB
// format with alpha pixels, replaced by a later one with more alpha bits whose blue has at
// least 3 bits.
PixelFormat FindAlphaFormat(TDisplayHandler& handler, uint32_t bits) {
  PixelFormat& found = handler.Data().alphaTextureFormat;
  if (found.bitCount == bits) return found;
  found = PixelFormat();
  Device3D* device = handler.GetDevice();
  if (!device) return found;
  for (const PixelFormat& f : device->EnumTextureFormats()) {
    if (!(f.flags & kPixelRgb) || !(f.flags & kPixelAlphaPixels) || (f.flags & kPixelLuminance)) continue;
    if (f.bitCount != bits) continue;
    if (found.bitCount == 0 ||
        (std::popcount(f.alphaMask) > std::popcount(found.alphaMask) && std::popcount(f.blueMask) >= 3))
      found = f;
  }
  return found;
}

}  // namespace

TDxTextureData::~TDxTextureData() { ReleaseSurface(); }

void TDxTextureData::ReleaseSurface() {
  if (surface_ && lockedInPlace_) surface_->Unlock();
  lockedInPlace_ = false;
  readBack_.clear();
  surface_.reset();
  librarySurface_ = false;
}

bool TDxTextureData::ReportDisplayBroken() {
  if (TDisplayHandler* handler = TDisplayHandler::GetInstance()) handler->MarkBrokenThrottled();
  return false;
}

// Creation ---------------------------------------------------------------------------------

DisplayResult TDxTextureData::TryCreate(uint32_t caps, uint32_t w, uint32_t h, const PixelFormat* format) {
  TDisplayHandler* handler = TDisplayHandler::GetInstance();
  SurfaceRequest request;
  request.caps = caps;
  request.width = w;
  request.height = h;
  if (format) {
    request.hasFormat = true;
    request.format = *format;
  }
  SurfacePtr surface;
  const DisplayResult result = DxCheck(handler->GetDriver()->CreateSurface(request, &surface), kSource, "the texture is not made and its picture is not drawn");
  if (DisplaySucceeded(result)) surface_ = surface;
  return result;
}

DisplayResult TDxTextureData::CreatePlainSurface(uint32_t w, uint32_t h, const PixelFormat& display) {
  TDisplayHandler& handler = *TDisplayHandler::GetInstance();
  const bool simple = (flags & kTextureSimple) != 0;
  uint32_t kind = simple ? kSurfaceOffscreenPlain : kSurfaceTexture;
  if (flags & kTextureDeviceSurface) kind |= kSurface3DDevice;
  uint32_t placement = simple && (flags & kTextureLarge) ? kSurfaceSystemMemory : kSurfaceVideoMemory;

  if (!(flags & kTextureAlpha)) {
    DisplayResult result = TryCreate(kind | placement, w, h, nullptr);
    if (surface_ || result == kDisplayUnsupportedMode) return result;
    placement = placement == kSurfaceSystemMemory ? kSurfaceVideoMemory : kSurfaceSystemMemory;
    return TryCreate(kind | placement, w, h, nullptr);
  }

  DisplayResult result = kDisplayFail;
  const PixelFormat found = FindAlphaFormat(handler, display.bitCount);
  if (found.bitCount != 0) result = TryCreate(kind | placement, w, h, &found);
  if (!surface_) {
    const PixelFormat withAlpha = display.bitCount == 16 ? pixel_formats::kA4R4G4B4 : pixel_formats::kA8R8G8B8;
    result = TryCreate(kind | placement, w, h, &withAlpha);
    if (!surface_) result = TryCreate(kind | kSurfaceVideoMemory, w, h, &withAlpha);
    if (!surface_) {
      if (flags & kTextureDeviceSurface) {
        flags &= static_cast<uint8_t>(~kTextureDeviceSurface);
        return CreatePlainSurface(w, h, display);
      }
      result = TryCreate(kSurfaceTexture | placement, w, h, nullptr);
    }
  }
  if (surface_ && !platform::HasAlpha(surface_->GetDesc().format))
    DebugLog("SURFACE request FAILED to get DDPF_ALPHAPIXELS.");
  return result;
}

DisplayResult TDxTextureData::CreateLibrarySurface(uint32_t w, uint32_t h, const PixelFormat& display) {
  TDisplayHandler& handler = *TDisplayHandler::GetInstance();
  const bool alpha = (flags & kTextureAlpha) != 0;
  PixelFormat format;
  if (display.bitCount == 16)
    format = alpha ? pixel_formats::kA4R4G4B4 : pixel_formats::kR5G6B5;
  else
    format = alpha ? pixel_formats::kA8R8G8B8 : pixel_formats::kX8R8G8B8;
  mipArgument_ = (flags & kTextureMipmap) ? kAllMipLevels : 0;
  SurfacePtr surface;
  const DisplayResult result =
      DxCheck(CreateTextureSurface(*handler.GetDriver(), w, h, format, mipArgument_, false, &surface), kSource, "the texture is not made and its picture is not drawn");
  if (DisplayFailed(result)) return result;
  surface_ = surface;
  const SurfaceDesc desc = surface_->GetDesc();
  offsetX += static_cast<int32_t>(desc.width - w) / 2;
  offsetY += static_cast<int32_t>(desc.height - h) / 2;
  if (display.bitCount == 32 && desc.format.bitCount != 32) {
    DebugLog(
        "D3DXCreateTexture::CreateSurface: Created a 16 bit texture when requesting 32 bits. Switching to 16 bit mode");
    // The device cannot keep 32-bit textures: the display goes to its 16-bit low-memory mode.
    handler.OnOutOfVideoMemory();
  }
  librarySurface_ = true;
  return result;
}

bool TDxTextureData::CreateSurface(uint32_t requestedWidth, uint32_t requestedHeight, bool clear) {
  ReleaseSurface();
  offsetX = offsetY = 0;
  uint32_t w = requestedWidth, h = requestedHeight;
  TDisplayHandler* handler = TDisplayHandler::GetInstance();
  if (!(flags & kTextureSimple) && handler && handler->IsSquareTexturesOnly() && w != h) {
    const uint32_t side = std::max(NextPowerOfTwoMin2(w), NextPowerOfTwoMin2(h));
    offsetX = static_cast<int32_t>(side - w) / 2;
    offsetY = static_cast<int32_t>(side - h) / 2;
    w = h = side;
  }
  if (!handler || !handler->GetDriver() || !handler->GetDevice() || !handler->GetBackBuffer()) {
    SetSurfacelessSize(w, h);
    surfaceWidth = surfaceHeight = 0;
    return (flags & kTextureRenderTarget) != 0;
  }
  const PixelFormat display = handler->GetBackBuffer()->GetDesc().format;

  DisplayResult result = kDisplayOk;
  if (flags & (kTextureDeviceSurface | kTextureSimple)) {
    result = CreatePlainSurface(w, h, display);
    if (!surface_ && result == kDisplayUnsupportedMode && !(flags & kTextureAlpha)) {
      SetSurfacelessSize(w, h);
      return (flags & kTextureRenderTarget) != 0;
    }
  }
  if (!surface_) result = CreateLibrarySurface(w, h, display);

  if (!surface_) {
    surfaceWidth = surfaceHeight = 0;
    if (!handler->IsDeviceUsable() || result == kDisplayUnsupportedMode) {
      // The surface comes back with the display's restore.
      width = requestedWidth;
      height = requestedHeight;
      return true;
    }
    return false;
  }
  const SurfaceDesc desc = surface_->GetDesc();
  surfaceWidth = desc.width;
  surfaceHeight = desc.height;
  if (clear) Clear();
  width = requestedWidth;
  height = requestedHeight;
  return true;
}

// Pixels -----------------------------------------------------------------------------------

bool TDxTextureData::Upload(uint32_t pitch, uint32_t rows, const uint32_t* pixels) {
  if (!surface_ || !pixels) return false;
  if (librarySurface_) {
    const uint32_t w = std::min(pitch, surfaceWidth), h = std::min(rows, surfaceHeight);
    return DisplaySucceeded(DxCheck(LoadTextureFromArgb(*surface_, pixels, w, h, pitch * 4), kSource, "the picture is not copied into its texture, which shows empty"));
  }
  return ConvertIntoSurface(pitch, pixels);
}

bool TDxTextureData::ConvertIntoSurface(uint32_t pitch, const uint32_t* pixels) {
  TSurfaceLock area(*surface_);
  if (DisplayFailed(DxCheck(area.Result(), kSource, "the picture is not copied into its texture, which shows empty"))) return false;
  const PixelFormat format = surface_->GetDesc().format;
  const int bytes = BytesPerPixelOf(format);
  const bool keepAlpha = (flags & kTextureAlpha) != 0;
  const uint32_t w = std::min({width, surfaceWidth, pitch}), h = std::min(height, surfaceHeight);
  if (bytes != 0) {
    for (uint32_t y = 0; y < h; ++y) {
      uint8_t* row = static_cast<uint8_t*>(area.Bits()) + static_cast<ptrdiff_t>(y) * area.Pitch();
      const uint32_t* source = pixels + static_cast<size_t>(y) * pitch;
      for (uint32_t x = 0; x < w; ++x)
        WriteRaw(row + static_cast<size_t>(x) * bytes, bytes, PackPixel(format, source[x], keepAlpha && bytes != 3));
    }
  }
  DxCheck(area.Unlock(), kSource, "the texture keeps what was written; drawing goes on");
  return true;
}

bool TDxTextureData::ReadBack(uint32_t* pixels, uint32_t pitch) {
  const PixelFormat format = surface_->GetDesc().format;
  const int bytes = BytesPerPixelOf(format);
  if (bytes == 0) return false;
  TSurfaceLock area(*surface_);
  if (DisplayFailed(DxCheck(area.Result(), kSource, "the texture's pixels are not read back"))) return false;
  const bool keepAlpha = (flags & kTextureAlpha) != 0 && bytes != 3;
  const uint32_t w = std::min(width, surfaceWidth), h = std::min(height, surfaceHeight);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(area.Bits()) + static_cast<ptrdiff_t>(y) * area.Pitch();
    for (uint32_t x = 0; x < w; ++x)
      pixels[static_cast<size_t>(y) * pitch + x] =
          UnpackPixel(format, ReadRaw(row + static_cast<size_t>(x) * bytes, bytes), keepAlpha);
  }
  return true;
}

bool TDxTextureData::Lock(uint32_t** pixels, int* pitch) {
  if (pixels) *pixels = nullptr;
  if (!surface_ || lockedInPlace_ || !readBack_.empty()) return false;
  const SurfaceDesc desc = surface_->GetDesc();
  if (IsArgb32(desc.format)) {
    LockedArea area;
    if (DisplayFailed(DxCheck(surface_->Lock(nullptr, &area, kBlitWait), kSource, "the texture is not opened for writing and keeps its picture"))) return false;
    lockedInPlace_ = true;
    if (pixels) *pixels = static_cast<uint32_t*>(area.bits);
    if (pitch) *pitch = area.pitch / 4;
    return true;
  }
  readBack_.assign(static_cast<size_t>(desc.width) * desc.height, 0);
  if (!ReadBack(readBack_.data(), desc.width)) {
    readBack_.clear();
    return false;
  }
  if (pixels) *pixels = readBack_.data();
  if (pitch) *pitch = static_cast<int>(desc.width);
  return true;
}

uint32_t* TDxTextureData::Lock(int* pitch) {
  uint32_t* pixels = nullptr;
  return Lock(&pixels, pitch) ? pixels : nullptr;
}

void TDxTextureData::Unlock() {
  if (!surface_) return;
  if (!readBack_.empty()) {
    ConvertIntoSurface(surfaceWidth, readBack_.data());
    readBack_.clear();
  } else if (lockedInPlace_) {
    lockedInPlace_ = false;
    DxCheck(surface_->Unlock(), kSource, "the texture keeps what was written; drawing goes on");
  }
}

void TDxTextureData::Clear() {
  if (!surface_) return;
  DisplayResult result = surface_->Fill(nullptr, 0, kBlitWait);
  if (result == kDisplaySurfaceLost) {
    surface_->Restore();
    result = surface_->Fill(nullptr, 0, kBlitWait);
  }
  if (DisplayFailed(result)) ReportDxError(result, kSource, "the texture is not cleared and keeps its old picture");
}

// Copies -----------------------------------------------------------------------------------

namespace {

// The copy a failed blit falls back to: both surfaces locked, every pixel converted from the
// source's format into the destination's, the source sampled at the nearest pixel when the
// rectangles differ in size. Parts outside either surface are left out.
DisplayResult CopyThroughLocks(Surface& destination, const SurfaceRect& to, Surface& source,
                               const SurfaceRect& from) {
  if (&destination == &source || to.IsEmpty() || from.IsEmpty()) return kDisplayInvalidArgument;
  const SurfaceDesc toDesc = destination.GetDesc(), fromDesc = source.GetDesc();
  const int toBytes = BytesPerPixelOf(toDesc.format), fromBytes = BytesPerPixelOf(fromDesc.format);
  if (toBytes == 0 || fromBytes == 0) return kDisplayInvalidPixelFormat;
  TSurfaceLock sourceLock(source);
  if (!sourceLock.IsLocked()) return sourceLock.Result();
  TSurfaceLock destinationLock(destination);
  if (!destinationLock.IsLocked()) return destinationLock.Result();
  const auto* in = static_cast<const uint8_t*>(sourceLock.Bits());
  auto* out = static_cast<uint8_t*>(destinationLock.Bits());
  for (int y = std::max(to.top, 0); y < std::min<int>(to.bottom, toDesc.height); ++y) {
    const int sy = from.top + static_cast<int>(int64_t(y - to.top) * from.Height() / to.Height());
    if (sy < 0 || sy >= static_cast<int>(fromDesc.height)) continue;
    for (int x = std::max(to.left, 0); x < std::min<int>(to.right, toDesc.width); ++x) {
      const int sx = from.left + static_cast<int>(int64_t(x - to.left) * from.Width() / to.Width());
      if (sx < 0 || sx >= static_cast<int>(fromDesc.width)) continue;
      const uint32_t raw = ReadRaw(in + int64_t(sy) * sourceLock.Pitch() + sx * fromBytes, fromBytes);
      const uint32_t argb = UnpackPixel(fromDesc.format, raw, true);
      WriteRaw(out + int64_t(y) * destinationLock.Pitch() + x * toBytes, toBytes,
               PackPixel(toDesc.format, argb, true));
    }
  }
  return kDisplayOk;
}

}  // namespace

void TDxTextureData::BlitTo(int x, int y, const TRect* rect, TTexture* target) {
  static bool plainFailureLogged = false, stretchFailureLogged = false;
  TDisplayHandler* handler = TDisplayHandler::GetInstance();
  if (!surface_ || !handler) return;
  SurfacePtr destination;
  if (target) {
    TTextureSurface* targetSurface = TextureSurfaceOf(target);
    if (targetSurface) destination = targetSurface->GetSurface();
  } else {
    destination = handler->GetBackBuffer();
  }
  if (!destination) return;
  const TRect source = rect ? *rect : TRect(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
  const SurfaceRect from{source.left, source.top, source.right, source.bottom};

  TDisplayHost& host = GetDisplayHost();
  const bool stretched = !target && host.HostParent() != 0 && host.IsEmbedded();
  DisplayResult result;
  SurfaceRect to{x, y, x + source.Width(), y + source.Height()};
  if (stretched) {
    const float scale = host.ViewScale();
    auto edge = [scale](int v) { return static_cast<int32_t>(v * scale + 0.5f); };
    to = SurfaceRect{edge(x), edge(y), edge(x + source.Width()), edge(y + source.Height())};
    result = destination->Blit(&to, surface_.get(), &from, kBlitWait);
  } else {
    result = destination->BlitFast(x, y, surface_.get(), &from, kBlitWait);
  }
  if (result == kDisplaySurfaceLost) {
    handler->MarkBrokenThrottled();
    return;
  }
  if (!DisplayFailed(result)) return;
  bool& logged = stretched ? stretchFailureLogged : plainFailureLogged;
  if (!logged) {
    logged = true;
    ReportDxError(result, kSource, "the picture is not copied onto the other texture");
  }
  // The picture still gets there, pixel by pixel.
  SurfaceRect clipped = from;
  const SurfaceDesc own = surface_->GetDesc();
  clipped.right = std::min<int32_t>(clipped.right, own.width);
  clipped.bottom = std::min<int32_t>(clipped.bottom, own.height);
  if (!stretched) to.right = to.left + clipped.Width(), to.bottom = to.top + clipped.Height();
  const DisplayResult copied = CopyThroughLocks(*destination, to, *surface_, clipped);
  if (DisplayFailed(copied)) ReportDxError(copied, kSource, "the picture is not copied onto the other texture");
}
