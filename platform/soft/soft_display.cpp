#include "platform/soft/soft_display.h"

#include <algorithm>

#include "platform/api/service.h"
#include "platform/api/window_system.h"
#include "platform/soft/soft_device.h"

namespace platform::soft {

namespace {

// A texture in a format the device does not list takes the closest listed one: the same
// alpha-ness, the same bit count when there is one, as a texture library would choose.
PixelFormat TextureFormatFor(const std::vector<PixelFormat>& listed, const PixelFormat& wanted) {
  if (listed.empty() || (wanted.flags & kPixelDepth)) return wanted;
  const PixelFormat* best = nullptr;
  for (const PixelFormat& f : listed) {
    if (f == wanted) return wanted;
    if (HasAlpha(f) != HasAlpha(wanted)) continue;
    if (!best || (f.bitCount == wanted.bitCount && best->bitCount != wanted.bitCount)) best = &f;
  }
  return best ? *best : wanted;
}

bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

PixelFormat DisplayFormatFor(uint32_t bitsPerPixel) {
  if (bitsPerPixel == 16) return pixel_formats::kR5G6B5;
  if (bitsPerPixel == 32) return pixel_formats::kX8R8G8B8;
  // Listed modes of other depths can be set but hold no surfaces here.
  return PixelFormat{kPixelRgb, bitsPerPixel, 0, 0, 0, 0, 0};
}

SoftScreen::SoftScreen(SoftDisplayConfig c)
    : config(std::move(c)),
      faults(std::make_shared<FaultInjector>()),
      pool(std::make_shared<SurfacePool>(faults, config.videoMemoryBytes)),
      current(config.desktopMode) {}

// Driver ------------------------------------------------------------------------------------

SoftDisplayDriver::SoftDisplayDriver(std::shared_ptr<SoftScreen> screen)
    : screen_(std::move(screen)), knownModeGeneration_(screen_->pool->ModeGeneration()) {}

DisplayResult SoftDisplayDriver::SetCooperativeLevel(uintptr_t window, uint32_t flags) {
  if (DisplayResult f = screen_->faults->Take(FaultSite::SetCooperativeLevel); f != kDisplayOk) return f;
  if ((flags & kCooperativeExclusive) && !(flags & kCooperativeFullScreen)) return kDisplayInvalidArgument;
  window_ = window;
  cooperativeFlags_ = flags;
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::TestCooperativeLevel() {
  if (DisplayResult f = screen_->faults->Take(FaultSite::TestCooperativeLevel); f != kDisplayOk) return f;
  return knownModeGeneration_ == screen_->pool->ModeGeneration() ? kDisplayOk : kDisplayWrongMode;
}

std::vector<DisplayMode> SoftDisplayDriver::EnumDisplayModes() {
  std::lock_guard lock(screen_->mutex);
  return screen_->config.modes;
}

DisplayResult SoftDisplayDriver::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bpp, uint32_t) {
  if (DisplayResult f = screen_->faults->Take(FaultSite::SetDisplayMode); f != kDisplayOk) return f;
  std::unique_lock lock(screen_->mutex);
  const auto& modes = screen_->config.modes;
  auto it = std::find_if(modes.begin(), modes.end(), [&](const DisplayMode& m) {
    return m.width == width && m.height == height && m.bitsPerPixel == bpp;
  });
  if (it == modes.end()) return kDisplayUnsupportedMode;
  if (!(screen_->current == *it)) screen_->pool->NoteModeChange();
  screen_->current = *it;
  knownModeGeneration_ = screen_->pool->ModeGeneration();
  modeChanged_ = true;
  lock.unlock();
  CoverScreenWithWindow(width, height);
  return kDisplayOk;
}

// The program that owns the screen exclusively fills it: its window covers the new mode
// from the corner, so every point of the screen is a point of its client area.
void SoftDisplayDriver::CoverScreenWithWindow(uint32_t width, uint32_t height) {
  const uint32_t fullScreen = kCooperativeExclusive | kCooperativeFullScreen;
  if (window_ == 0 || (cooperativeFlags_ & fullScreen) != fullScreen) return;
  WindowSystem* windows = Service<WindowSystem>::Get();
  if (!windows || !windows->IsWindow(window_)) return;
  windows->MoveWindow(window_, 0, 0, static_cast<int>(width), static_cast<int>(height));
}

DisplayResult SoftDisplayDriver::RestoreDisplayMode() {
  std::lock_guard lock(screen_->mutex);
  if (modeChanged_ && !(screen_->current == screen_->config.desktopMode)) {
    screen_->current = screen_->config.desktopMode;
    screen_->pool->NoteModeChange();
    knownModeGeneration_ = screen_->pool->ModeGeneration();
  }
  modeChanged_ = false;
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::GetDisplayMode(SurfaceDesc* out) {
  if (!out) return kDisplayInvalidArgument;
  std::lock_guard lock(screen_->mutex);
  const DisplayMode& m = screen_->current;
  *out = SurfaceDesc{};
  out->caps = kSurfacePrimary;
  out->width = m.width;
  out->height = m.height;
  out->format = DisplayFormatFor(m.bitsPerPixel);
  out->pitch = static_cast<int32_t>(m.width * ((m.bitsPerPixel + 7) / 8));
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::GetMonitorFrequency(uint32_t* hz) {
  if (!hz) return kDisplayInvalidArgument;
  std::lock_guard lock(screen_->mutex);
  *hz = screen_->config.monitorFrequency;
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::WaitForVerticalBlank() {
  std::function<void()> wait;
  {
    std::lock_guard lock(screen_->mutex);
    wait = screen_->waitForVerticalBlank;
  }
  if (wait) wait();
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::GetAvailableVideoMemory(uint64_t* total, uint64_t* free) {
  if (total) *total = screen_->pool->TotalVideoMemory();
  if (free) *free = screen_->pool->FreeVideoMemory();
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::GetAdapterIdentity(AdapterIdentity* out) {
  if (!out) return kDisplayInvalidArgument;
  std::lock_guard lock(screen_->mutex);
  *out = screen_->config.identity;
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::CreatePrimary(const SurfaceRequest& request, std::shared_ptr<SoftSurface>* out) {
  DisplayMode mode;
  {
    std::lock_guard lock(screen_->mutex);
    mode = screen_->current;
  }
  SurfaceDesc desc;
  desc.caps = request.caps & ~(kSurfaceSystemMemory | kSurfaceBackBuffer);
  desc.caps2 = request.caps2;
  desc.width = mode.width;
  desc.height = mode.height;
  desc.format = DisplayFormatFor(mode.bitsPerPixel);
  const bool chain = (request.caps & kSurfaceFlip) && request.backBufferCount > 0;
  if (chain) {
    if ((cooperativeFlags_ & kCooperativeExclusive) == 0) return kDisplayNotInExclusiveMode;
    desc.caps |= kSurfaceFrontBuffer | kSurfaceComplex;
  }
  std::shared_ptr<SoftSurface> front;
  if (DisplayResult r = SoftSurface::Create(screen_->pool, desc, &front); r != kDisplayOk) {
    return r == kDisplayInvalidPixelFormat ? kDisplayUnsupportedMode : r;
  }
  if (chain) {
    SurfaceDesc backDesc = desc;
    backDesc.caps = kSurfaceBackBuffer | kSurfaceFlip | kSurfaceComplex | (request.caps & kSurface3DDevice);
    std::shared_ptr<SoftSurface> back;
    if (DisplayResult r = SoftSurface::Create(screen_->pool, backDesc, &back); r != kDisplayOk) return r;
    front->AttachBackBuffer(back);
  }
  if (window_) front->SetClipperWindow(window_);
  {
    std::lock_guard lock(screen_->mutex);
    screen_->front = front;
  }
  *out = std::move(front);
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::CreateMipChain(const SurfaceRequest& request, SurfaceDesc desc,
                                                std::shared_ptr<SoftSurface>* out) {
  uint32_t levels = request.mipLevels;
  if (levels == 0) {
    levels = 1;
    for (uint32_t s = std::max(desc.width, desc.height); s > 1; s /= 2) ++levels;
  }
  desc.mipLevels = levels;
  std::shared_ptr<SoftSurface> top;
  if (DisplayResult r = SoftSurface::Create(screen_->pool, desc, &top); r != kDisplayOk) return r;
  std::shared_ptr<SoftSurface> previous = top;
  for (uint32_t level = 1; level < levels; ++level) {
    desc.width = std::max(1u, desc.width / 2);
    desc.height = std::max(1u, desc.height / 2);
    desc.mipLevels = levels - level;
    std::shared_ptr<SoftSurface> next;
    if (DisplayResult r = SoftSurface::Create(screen_->pool, desc, &next); r != kDisplayOk) return r;
    previous->AttachMipLevel(next);
    previous = next;
  }
  *out = std::move(top);
  return kDisplayOk;
}

DisplayResult SoftDisplayDriver::CreateSurface(const SurfaceRequest& request, SurfacePtr* out) {
  if (!out) return kDisplayInvalidArgument;
  if (DisplayResult f = screen_->faults->Take(FaultSite::CreateSurface); f != kDisplayOk) return f;
  std::shared_ptr<SoftSurface> surface;
  DisplayResult r;
  if (request.caps & kSurfacePrimary) {
    r = CreatePrimary(request, &surface);
  } else {
    if (request.width == 0 || request.height == 0) return kDisplayInvalidArgument;
    SurfaceDesc desc;
    desc.caps = request.caps;
    desc.caps2 = request.caps2;
    desc.width = request.width;
    desc.height = request.height;
    if (request.hasFormat) {
      desc.format = request.format;
    } else {
      std::lock_guard lock(screen_->mutex);
      desc.format = DisplayFormatFor(screen_->current.bitsPerPixel);
    }
    const bool depthRequest = (request.caps & kSurfaceDepthBuffer) != 0;
    if (depthRequest != ((desc.format.flags & kPixelDepth) != 0)) return kDisplayInvalidPixelFormat;
    if (request.caps & kSurfaceTexture) {
      desc.format = TextureFormatFor(screen_->config.textureFormats, desc.format);
      const DeviceCaps& caps = screen_->config.device.caps;
      if (desc.width > caps.maxTextureWidth || desc.height > caps.maxTextureHeight) return kDisplayUnsupportedMode;
      if ((caps.textureCaps & kTextureCapsPow2) && (!IsPowerOfTwo(desc.width) || !IsPowerOfTwo(desc.height))) {
        return kDisplayUnsupportedMode;
      }
      if ((caps.textureCaps & kTextureCapsSquareOnly) && desc.width != desc.height) return kDisplayUnsupportedMode;
    }
    if (request.caps & kSurfaceMipmap) {
      r = CreateMipChain(request, desc, &surface);
    } else {
      r = SoftSurface::Create(screen_->pool, desc, &surface);
    }
  }
  if (r == kDisplayOk) *out = std::move(surface);
  return r;
}

DisplayResult SoftDisplayDriver::RestoreAllSurfaces() {
  if (DisplayResult f = screen_->faults->Take(FaultSite::RestoreAllSurfaces); f != kDisplayOk) return f;
  DisplayResult result = kDisplayOk;
  for (auto& s : screen_->pool->LiveSurfaces()) {
    if (s->IsLost() && s->Restore() == kDisplayWrongMode) result = kDisplayWrongMode;
  }
  return result;
}

std::vector<DeviceDescription> SoftDisplayDriver::EnumDevices() {
  std::lock_guard lock(screen_->mutex);
  return {screen_->config.device};
}

std::vector<PixelFormat> SoftDisplayDriver::EnumDepthFormats(const AdapterGuid& device) {
  std::lock_guard lock(screen_->mutex);
  if (!(device == screen_->config.device.id)) return {};
  return screen_->config.depthFormats;
}

DisplayResult SoftDisplayDriver::CreateDevice(const AdapterGuid& device, const SurfacePtr& renderTarget,
                                              std::shared_ptr<Device3D>* out) {
  if (!out) return kDisplayInvalidArgument;
  if (DisplayResult f = screen_->faults->Take(FaultSite::CreateDevice); f != kDisplayOk) return f;
  DeviceDescription description;
  std::vector<PixelFormat> textureFormats;
  {
    std::lock_guard lock(screen_->mutex);
    description = screen_->config.device;
    textureFormats = screen_->config.textureFormats;
  }
  if (!(device == description.id)) return kDisplayNotFound;
  auto target = std::dynamic_pointer_cast<SoftSurface>(renderTarget);
  if (!target || (target->GetDesc().caps & kSurface3DDevice) == 0) return kDisplayInvalidArgument;
  if (target->IsLost()) return kDisplaySurfaceLost;
  *out = std::make_shared<SoftDevice>(screen_->faults, description.caps, std::move(textureFormats), target);
  return kDisplayOk;
}

// System ------------------------------------------------------------------------------------

SoftDisplaySystem::SoftDisplaySystem(SoftDisplayConfig config)
    : screen_(std::make_shared<SoftScreen>(std::move(config))) {}

std::vector<AdapterInfo> SoftDisplaySystem::EnumAdapters() {
  std::lock_guard lock(screen_->mutex);
  return screen_->config.adapters;
}

DisplayResult SoftDisplaySystem::CreateDriver(const AdapterGuid* guid, DisplayDriverPtr* out) {
  if (!out) return kDisplayInvalidArgument;
  if (DisplayResult f = screen_->faults->Take(FaultSite::CreateDriver); f != kDisplayOk) return f;
  if (guid) {
    std::lock_guard lock(screen_->mutex);
    const auto& list = screen_->config.adapters;
    bool known = std::any_of(list.begin(), list.end(),
                             [&](const AdapterInfo& a) { return a.hasGuid && a.guid == *guid; });
    if (!known) return kDisplayNotFound;
  }
  // The budget follows the configuration as it stands when the program starts using it.
  screen_->pool->SetTotalVideoMemory(screen_->config.videoMemoryBytes);
  *out = std::make_shared<SoftDisplayDriver>(screen_);
  return kDisplayOk;
}

void SoftDisplaySystem::LoseAllSurfaces() {
  for (auto& s : screen_->pool->LiveSurfaces()) s->Lose();
}

void SoftDisplaySystem::ChangeModeExternally(const DisplayMode& mode) {
  {
    std::lock_guard lock(screen_->mutex);
    screen_->current = mode;
  }
  screen_->pool->NoteModeChange();
  LoseAllSurfaces();
}

std::shared_ptr<SoftSurface> SoftDisplaySystem::FrontSurface() {
  std::lock_guard lock(screen_->mutex);
  return screen_->front.lock();
}

DisplayMode SoftDisplaySystem::CurrentMode() {
  std::lock_guard lock(screen_->mutex);
  return screen_->current;
}

void SoftDisplaySystem::SetVerticalBlankWaiter(std::function<void()> wait) {
  std::lock_guard lock(screen_->mutex);
  screen_->waitForVerticalBlank = std::move(wait);
}

}  // namespace platform::soft
