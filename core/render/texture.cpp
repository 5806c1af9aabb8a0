#include "core/render/texture.h"

#include "core/render/display_back_end.h"
#include "core/render/draw_spec.h"
#include "core/render/quad_vertices.h"
#include "core/render/renderer.h"
#include "core/render/vertex_set.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"

namespace {

str RenderTargetKey(const void* address) {
  return str::Format("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(address)));
}

std::unique_ptr<TTextureData> NewTextureData() {
  std::unique_ptr<TTextureData> data;
  if (TRenderer::Exists()) {
    if (TDisplayBackEnd* backEnd = TRenderer::GetInstance()->GetBackEnd()) data = backEnd->CreateTextureData();
  }
  if (!data) data = std::make_unique<TTextureData>();
  return data;
}

}  // namespace

// Creation ---------------------------------------------------------------------------------

TTexture::TTexture(bool simple) : data_(NewTextureData()) {
  if (simple) data_->flags |= kTextureSimple;
}

TTexture::~TTexture() {
  if (renderTargetKey_.length() > 0) {
    if (TAssetManager* assets = GetAssetManager()) assets->Remove(renderTargetKey_);
  }
}

str TextureKey(const str& name, int flags, bool simple) {
  str key = name;
  key.Replace("\\", "/", str::kAll);
  if (flags & TTexture::kGetAlpha) key += ":a";
  if (flags & TTexture::kGetMipmap) key += ":m";
  if (simple) key += ":s";
  return key + ":tex";
}

std::shared_ptr<TTexture> FindTexture(const str& key) {
  TAssetManager* assets = GetAssetManager();
  if (!assets) return nullptr;
  // Only textures are registered under keys ending in ":tex" or ":tex:r".
  return std::static_pointer_cast<TTexture>(assets->GetAsset(key));
}

std::shared_ptr<TTexture> CreateTextureAsset(const str& key) {
  std::shared_ptr<TTexture> texture = std::make_shared<TTexture>();
  str name = key;
  if (name.length() == 0) {
    name = RenderTargetKey(texture.get());
    texture->renderTargetKey_ = name;
  }
  if (TAssetManager* assets = GetAssetManager()) assets->SetAsset(name, texture);
  return texture;
}

std::shared_ptr<TTexture> TTexture::Get(const str& name, int flags) {
  const str key = TextureKey(name, flags, false);
  if (std::shared_ptr<TTexture> found = FindTexture(key)) return found;
  std::shared_ptr<TTexture> texture = CreateTextureAsset(key);
  TTextureData& data = *texture->data_;
  if (flags & kGetAlpha)
    data.flags |= kTextureAlpha;
  else if (flags & kGetNoAlpha)
    data.flags &= static_cast<uint8_t>(~kTextureAlpha);
  else
    data.flags |= kTextureAlphaFromFile;
  if (flags & kGetMipmap) data.flags |= kTextureMipmap;
  if (!data.Load(name, str())) return nullptr;
  return texture;
}

std::shared_ptr<TTexture> TTexture::GetWithAlphaImage(const str& name, const str& alphaName, int flags) {
  str key = name + ":" + alphaName;
  if (flags & kGetMipmap) key += ":m";
  key += ":tex";
  if (std::shared_ptr<TTexture> found = FindTexture(key)) return found;
  std::shared_ptr<TTexture> texture = CreateTextureAsset(key);
  TTextureData& data = *texture->data_;
  data.flags |= kTextureAlpha;
  if (flags & kGetMipmap) data.flags |= kTextureMipmap;
  if (!data.Load(name, alphaName)) return nullptr;
  return texture;
}

std::shared_ptr<TTexture> TTexture::GetSimple(const str& name) {
  const str key = TextureKey(name, 0, true);
  if (std::shared_ptr<TTexture> found = FindTexture(key)) return found;
  std::shared_ptr<TTexture> texture = CreateTextureAsset(key);
  texture->data_->flags |= kTextureSimple | kTextureAlphaFromFile;
  if (!texture->data_->Load(name, str())) return nullptr;
  return texture;
}

std::shared_ptr<TTexture> TTexture::CreateRenderTarget(int width, int height, bool alpha) {
  if (width <= 0 || height <= 0) return nullptr;
  std::shared_ptr<TTexture> texture = CreateTextureAsset(str());
  TTextureData& data = *texture->data_;
  if (alpha) data.flags |= kTextureAlpha;
  data.flags |= kTextureRenderTarget;
  if (!data.CreateSurface(static_cast<uint32_t>(width), static_cast<uint32_t>(height), true)) return nullptr;
  return texture;
}

// Asset life -------------------------------------------------------------------------------

void TTexture::ReleaseResources() { data_->ReleaseSurface(); }
void TTexture::RestoreResources() { data_->Restore(); }

// Queries ----------------------------------------------------------------------------------

int TTexture::GetWidth() const { return static_cast<int>(data_->width); }
int TTexture::GetHeight() const { return static_cast<int>(data_->height); }

void TTexture::GetPaddedSize(int* width, int* height) const {
  if (width) *width = (static_cast<int>(data_->width) + 2 * data_->offsetX + 1) & ~1;
  if (height) *height = (static_cast<int>(data_->height) + 2 * data_->offsetY + 1) & ~1;
}

bool TTexture::Lock(uint32_t** pixels, int* pitch) { return data_->Lock(pixels, pitch); }
void TTexture::Unlock() { data_->Unlock(); }

str TTexture::GetFileName() const { return data_->fileName + "." + data_->alphaName; }

// Drawing ----------------------------------------------------------------------------------

void TTexture::Draw(const TDrawSpec& spec) {
  if (!TRenderer::Exists()) return;
  TRenderer* renderer = TRenderer::GetInstance();
  const TTextureData& data = *data_;
  if (!renderer->IsIn2d() || (data.flags & kTextureSimple) || !data.HasSurface()) return;
  if (data.surfaceWidth == 0 || data.surfaceHeight == 0) return;
  std::shared_ptr<TTexture> self = std::static_pointer_cast<TTexture>(weak_from_this().lock());
  if (!self) return;

  const TRect source = (spec.flags & TDrawSpec::kSourceRect)
                           ? spec.sourceRect
                           : TRect(0, 0, static_cast<int32_t>(data.width), static_cast<int32_t>(data.height));
  const float w = static_cast<float>(source.right - source.left);
  const float h = static_cast<float>(source.bottom - source.top);
  const TVec2 o = (spec.flags & TDrawSpec::kOrigin) ? TVec2(-spec.origin.x, -spec.origin.y) : TVec2(-w / 2, -h / 2);
  TVec2 corners[4] = {o, TVec2(o.x + w, o.y), TVec2(o.x + w, o.y + h), TVec2(o.x, o.y + h)};
  if (spec.flags & TDrawSpec::kFlipVertical) {
    std::swap(corners[0].y, corners[2].y);
    std::swap(corners[1].y, corners[3].y);
  }
  if (spec.flags & TDrawSpec::kFlipHorizontal) {
    std::swap(corners[0].x, corners[1].x);
    std::swap(corners[2].x, corners[3].x);
  }
  const float sw = static_cast<float>(data.surfaceWidth), sh = static_cast<float>(data.surfaceHeight);
  const TVec2 uv[2] = {TVec2(source.left / sw, source.top / sh), TVec2(source.right / sw, source.bottom / sh)};

  TLVertex vertices[4];
  BuildQuadVertices(TVec2(0, 0), vertices, corners, uv, spec, spec.alpha, spec.color);
  renderer->SetTexture(self);
  if (spec.blendMode != -1) renderer->SetBlendMode(spec.blendMode);
  TVertexSet set;
  set.Init(vertices, 4);
  renderer->DrawVertices(kTriangleFan, set);
}

void TTexture::DrawAt(float x, float y, float alpha, float scale, float angle, int flags) {
  if (!TRenderer::Exists() || !TRenderer::GetInstance()->IsIn2d()) return;
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  spec.transform.Rotate(angle);
  Draw(spec);
}

void TTexture::BlitTo(int x, int y, const TRect* rect, TTexture* target) {
  if (TRenderer::Exists() && TRenderer::GetInstance()->IsDrawing()) return;
  if (!rect) {
    data_->BlitTo(x, y, nullptr, target);
    return;
  }
  TRect clipped = *rect;
  if (clipped.left < 0) clipped.left = 0;
  if (clipped.top < 0) clipped.top = 0;
  if (clipped.right > GetWidth()) clipped.right = GetWidth();
  if (clipped.bottom > GetHeight()) clipped.bottom = GetHeight();
  data_->BlitTo(x, y, &clipped, target);
}

// Asset-map loaders ------------------------------------------------------------------------

void RegisterTextureLoaders() {
  TAssetLoader loader = [](const TAssetRequest& request) {
    TAssetLoad load;
    load.asset = TTexture::Get(request.fileName + request.options, 0);
    return load;  // Get registered it under its texture key
  };
  RegisterAssetLoader("png", loader);
  RegisterAssetLoader("jpg", loader);
}
