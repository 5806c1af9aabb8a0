#include "core/render/animated_texture.h"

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
  if (data->Load(folder + image, besideMask)) return true;
  return data->Load(image, mask);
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
