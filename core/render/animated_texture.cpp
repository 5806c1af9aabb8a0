#include "core/render/animated_texture.h"

#include <algorithm>
#include <cstdint>

#include "core/render/animated_texture_xml.h"
#include "core/render/anm_file.h"
#include "core/render/draw_spec.h"
#include "core/render/texture_data.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "core/io/file_names.h"

TAnimatedTexture::TAnimatedTexture(const str& path) : record_(std::make_unique<TAnimationRecord>()) {
  record_->path = path;
}

TAnimatedTexture::~TAnimatedTexture() = default;

str MakeAnimAssetKey(const str& name, const str& imageName, const str& maskName) {
  return name + ":" + imageName + ":" + maskName;
}

std::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(const str& name, const str& imageName, const str& maskName) {
  const str key = MakeAnimAssetKey(name, imageName, maskName);
  TAssetManager* assets = GetAssetManager();
  if (assets) {
    if (std::shared_ptr<TAnimatedTexture> live = AssetCast<TAnimatedTexture>(assets->GetAsset(key))) return live;
  }
  auto animation = std::make_shared<TAnimatedTexture>(name);
  if (assets) assets->SetAsset(key, animation);
  if (!animation->Load(imageName, maskName) || !animation->LoadImage()) return nullptr;
  return animation;
}

bool TAnimatedTexture::Load(const str& imageOverride, const str& maskOverride) {
  const str& path = record_->path;
  str fileName = path;
  if (!FileExists(fileName)) {
    fileName = path + ".xml";
    if (!FileExists(fileName)) {
      fileName = path + ".anm";
      if (!FileExists(fileName)) return false;
    }
  }

  bool read;
  if (fileName.Find(".xml", str::kNoCase) >= 0) {
    read = ReadAnimationXml(fileName, *record_);
  } else if (fileName.Find(".anm", str::kNoCase) >= 0) {
    read = ReadAnmFile(fileName, *record_);
  } else {
    return false;
  }

  record_->folder = FolderOfPath(path);
  if (imageOverride.length() > 0) record_->imageName = imageOverride;
  if (maskOverride.length() > 0) record_->maskName = maskOverride;
  return read;
}

bool TAnimatedTexture::LoadImage() {
  TTextureData* data = GetData();
  if (!data) return false;
  // Animation pictures always have alpha, whatever the file says.
  data->flags = static_cast<uint8_t>((data->flags | kTextureAlpha) & ~kTextureAlphaFromFile);
  const str& folder = record_->folder;
  const str& image = record_->imageName;
  const str& mask = record_->maskName;
  const str besideMask = mask.length() > 0 ? folder + mask : str();
  const TPictureInspector measure = [this](const uint32_t* pixels, uint32_t pitch, uint32_t width, uint32_t height) {
    MeasureDrawnFrames(pixels, pitch, width, height);
  };
  if (data->Load(folder + image, besideMask, measure)) return true;
  return data->Load(image, mask, measure);
}

void TAnimatedTexture::MeasureDrawnFrames(const uint32_t* pixels, uint32_t pitch, uint32_t width, uint32_t height) {
  drawnBounds_.assign(record_->frames.size(), TRect(0, 0, 0, 0));
  for (size_t i = 0; i < record_->frames.size(); ++i) {
    const TAnimationFrame& frame = record_->frames[i];
    // The frame's rectangle inside the picture; a frame reaching past it draws nothing there.
    const int64_t left = std::max<int64_t>(frame.x, 0), top = std::max<int64_t>(frame.y, 0);
    const int64_t right = std::min<int64_t>(int64_t{frame.x} + frame.w, width);
    const int64_t bottom = std::min<int64_t>(int64_t{frame.y} + frame.h, height);
    int64_t drawnLeft = right, drawnTop = bottom, drawnRight = left, drawnBottom = top;
    for (int64_t y = top; y < bottom; ++y) {
      const uint32_t* row = pixels + static_cast<size_t>(y) * pitch;
      for (int64_t x = left; x < right; ++x) {
        if ((row[x] >> 24) < kDrawnAlpha) continue;
        drawnLeft = std::min(drawnLeft, x);
        drawnRight = std::max(drawnRight, x + 1);
        drawnTop = std::min(drawnTop, y);
        drawnBottom = y + 1;
      }
    }
    if (drawnLeft >= drawnRight) continue;
    const int64_t dx = int64_t{frame.x} + frame.regx, dy = int64_t{frame.y} + frame.regy;
    drawnBounds_[i] = TRect(static_cast<int>(drawnLeft - dx), static_cast<int>(drawnTop - dy),
                            static_cast<int>(drawnRight - dx), static_cast<int>(drawnBottom - dy));
  }
}

void TAnimatedTexture::RestoreResources() { TTexture::RestoreResources(); }

void TAnimatedTexture::Draw(const TDrawSpec& spec) {
  const TAnimationFrame* frame = GetFrame(record_->currentFrame);
  if (!frame) return;

  TDrawSpec copy = spec;
  if (!(copy.flags & TDrawSpec::kOrigin)) {
    copy.flags |= TDrawSpec::kOrigin;
    copy.origin = TVec2(static_cast<float>(frame->regx), static_cast<float>(frame->regy));
    if (copy.flags & TDrawSpec::kFlipHorizontal) copy.origin.x = static_cast<float>(GetWidth() - frame->regx);
    if (copy.flags & TDrawSpec::kFlipVertical) copy.origin.y = static_cast<float>(GetHeight() - frame->regy);
  }
  // The frame's own transform applies first.
  if (frame->HasTransform()) copy.transform = frame->Transform() * copy.transform;
  if (frame->w == 0) return;

  const TRect frameRect(frame->x, frame->y, frame->x + frame->w, frame->y + frame->h);
  if (copy.flags & TDrawSpec::kSourceRect) {
    const TRect& asked = copy.sourceRect;
    const TRect moved(asked.left + frame->x, asked.top + frame->y, asked.right + frame->x, asked.bottom + frame->y);
    copy.sourceRect.SetIntersection(moved, frameRect);
  } else {
    copy.flags |= TDrawSpec::kSourceRect;
    copy.sourceRect = frameRect;
  }
  copy.alpha *= frame->alpha;
  TTexture::Draw(copy);
}

void TAnimatedTexture::DrawAt(float x, float y, float alpha, float scale, float angle, int flags) {
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  spec.transform.Rotate(angle);
  Draw(spec);
}

void TAnimatedTexture::BlitTo(int x, int y, const TRect* rect, TTexture* target) {
  TTexture::BlitTo(x, y, rect, target);
}

int TAnimatedTexture::GetWidth() const {
  const TAnimationFrame* frame = GetFrame(record_->currentFrame);
  return frame ? frame->w : 0;
}

int TAnimatedTexture::GetHeight() const {
  const TAnimationFrame* frame = GetFrame(record_->currentFrame);
  return frame ? frame->h : 0;
}

void TAnimatedTexture::SetCurrentFrame(int i) {
  if (i < -1 || i >= record_->FrameCount()) return;
  record_->currentFrame = i;
}

const TAnimationFrame* TAnimatedTexture::GetFrame(int i) const {
  return record_->IsFrame(i) ? &record_->frames[static_cast<size_t>(i)] : nullptr;
}

void TAnimatedTexture::GetFrameRegistration(int i, int* regx, int* regy) const {
  const TAnimationFrame* frame = GetFrame(i);
  if (regx) *regx = frame ? frame->regx : 0;
  if (regy) *regy = frame ? frame->regy : 0;
}

TRect TAnimatedTexture::GetFrameBounds(int i) const {
  const TAnimationFrame* frame = GetFrame(i);
  if (!frame) return TRect(0, 0, 0, 0);
  return TRect(-frame->regx, -frame->regy, frame->w - frame->regx, frame->h - frame->regy);
}

TRect TAnimatedTexture::GetFrameDrawnBounds(int i) const {
  if (!GetFrame(i)) return TRect(0, 0, 0, 0);
  if (static_cast<size_t>(i) >= drawnBounds_.size()) return GetFrameBounds(i);
  return drawnBounds_[static_cast<size_t>(i)];
}

TRect TAnimatedTexture::GetFrameSourceRect(int i) const {
  const TAnimationFrame* frame = GetFrame(i);
  if (!frame) return TRect(0, 0, 0, 0);
  return TRect(frame->x, frame->y, frame->x + frame->w, frame->y + frame->h);
}

void RegisterAnimationLoaders() {
  TAssetLoader loader = [](const TAssetRequest& request) {
    TAssetLoad load;
    load.asset = TAnimatedTexture::Get(request.fileName, str(), str());
    return load;  // Get registered it under its animation key
  };
  RegisterAssetLoader("xml", loader);
  RegisterAssetLoader("anm", loader);
}
