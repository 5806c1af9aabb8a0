#include "backend/display/device_texture.h"

#include <cstring>

#include "backend/display/display_handler.h"
#include "backend/display/dx_report.h"
#include "core/asset/asset_manager.h"
#include "core/base/log.h"
#include "platform/api/texture_utility.h"

namespace {
constexpr const char* kSource = "dxtexturedata";
}

std::shared_ptr<TDeviceTexture> TDeviceTexture::Create(int width, int height, bool alpha) {
  if (width <= 0 || height <= 0) return nullptr;
  std::shared_ptr<TDeviceTexture> texture(new TDeviceTexture(width, height, alpha));
  if (!texture->MakeSurface()) return nullptr;
  texture->key_ = str::Format("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(texture.get())));
  if (TAssetManager* assets = GetAssetManager()) assets->SetAsset(texture->key_, texture);
  return texture;
}

std::shared_ptr<TDeviceTexture> TDeviceTexture::FromPixels(int width, int height, bool alpha,
                                                           const std::vector<uint32_t>& pixels) {
  std::shared_ptr<TDeviceTexture> texture = Create(width, height, alpha);
  if (texture) texture->WritePixels(pixels);
  return texture;
}

TDeviceTexture::~TDeviceTexture() {
  if (TAssetManager* assets = GetAssetManager(); assets && key_.length() > 0) assets->Remove(key_);
}

bool TDeviceTexture::MakeSurface() {
  TDisplayHandler* handler = TDisplayHandler::GetInstance();
  platform::DisplayDriver* driver = handler ? handler->GetDriver() : nullptr;
  if (!driver) return false;
  const platform::PixelFormat format = alpha_ ? platform::pixel_formats::kA8R8G8B8 : platform::pixel_formats::kX8R8G8B8;
  platform::SurfacePtr surface;
  const platform::DisplayResult result = DX_CHECK(
      platform::CreateTextureSurface(*driver, width_, height_, format, 0, false, &surface), kSource);
  if (platform::DisplayFailed(result)) return false;
  surface_ = surface;
  return true;
}

uint32_t* TDeviceTexture::Lock(int* pitch) {
  if (!surface_) return nullptr;
  platform::LockedArea area;
  if (platform::DisplayFailed(DX_CHECK(surface_->Lock(nullptr, &area), kSource))) return nullptr;
  if (pitch) *pitch = area.pitch / 4;
  return static_cast<uint32_t*>(area.bits);
}

void TDeviceTexture::Unlock() {
  if (surface_) surface_->Unlock();
}

std::vector<uint32_t> TDeviceTexture::ReadPixels() {
  int pitch = 0;
  uint32_t* bits = Lock(&pitch);
  if (!bits) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint32_t raw = bits[static_cast<size_t>(y) * pitch + x];
      pixels[static_cast<size_t>(y) * width_ + x] = alpha_ ? raw : (raw | 0xFF000000u);
    }
  Unlock();
  return pixels;
}

void TDeviceTexture::WritePixels(const std::vector<uint32_t>& pixels) {
  if (pixels.size() < static_cast<size_t>(width_) * height_) return;
  int pitch = 0;
  uint32_t* bits = Lock(&pitch);
  if (!bits) return;
  for (int y = 0; y < height_; ++y)
    std::memcpy(bits + static_cast<size_t>(y) * pitch, pixels.data() + static_cast<size_t>(y) * width_,
                static_cast<size_t>(width_) * 4);
  Unlock();
}

void TDeviceTexture::ReleaseResources() {
  if (!surface_) return;
  if (!surface_->IsLost()) saved_ = ReadPixels();
  surface_.reset();
}

void TDeviceTexture::RestoreResources() {
  if (surface_ && surface_->IsLost() && platform::DisplaySucceeded(surface_->Restore())) return;
  if (surface_) return;
  if (!MakeSurface()) {
    DebugLog("TDeviceTexture: could not make the surface again (%dx%d)", width_, height_);
    return;
  }
  if (!saved_.empty()) WritePixels(saved_);
  saved_.clear();
}
