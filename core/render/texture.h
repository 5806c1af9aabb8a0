#pragma once
// TTexture: the image asset. A picture loaded from a ".png" or ".jpg" file (optionally
// with a second picture giving its alpha), or an empty render target the renderer draws
// into. Textures are shared by name through the asset manager: asking twice for one
// picture with the same options gives the same object while somebody holds it.
//
// The texture is a thin front over its TTextureData (texture_data.h), which the display
// back end makes: the front names, caches and draws; the data keeps the surface.
//
// Registry keys: name with '\' turned into '/', then ":a" (alpha asked), ":m" (mipmap),
// ":s" (simple), then ":tex"; a picture with an alpha picture "name:alpha[:m]:tex"; a
// render target "%x:tex:r" of its address.

#include <cstdint>
#include <memory>

#include "core/render/texture_data.h"
#include "core/asset/asset.h"
#include "core/base/rect.h"
#include "core/base/str.h"

struct TDrawSpec;

class TTexture : public TAsset {
 public:
  ASSET_CLASS(TTexture, TAsset)

  // Flags of Get.
  static constexpr int kGetMipmap = 1;
  static constexpr int kGetAlpha = 2;
  static constexpr int kGetNoAlpha = 4;  // neither alpha flag: the file decides

  // A texture with a fresh data object from the display back end and no picture.
  // `simple` marks it as a simple texture.
  explicit TTexture(bool simple = false);
  ~TTexture() override;

  // Creation; each answers empty on failure.
  static std::shared_ptr<TTexture> Get(const str& name, int flags = 0);
  static std::shared_ptr<TTexture> GetWithAlphaImage(const str& name, const str& alphaName, int flags = 0);
  static std::shared_ptr<TTexture> GetSimple(const str& name);
  static std::shared_ptr<TTexture> CreateRenderTarget(int width, int height, bool alpha);

  // Asset life around a display change.
  void ReleaseResources() override;
  void RestoreResources() override;

  // Drawing; nothing happens outside a 2-D block or without a surface.
  virtual void Draw(const TDrawSpec& spec);
  virtual void DrawAt(float x, float y, float alpha = 1.0f, float scale = 1.0f, float angle = 0.0f, int flags = 0);
  // Copies `rect` (null: the whole picture) unscaled to (x, y) of `target`, or of the back
  // buffer without one. Refused inside a frame or render-target block.
  virtual void BlitTo(int x, int y, const TRect* rect = nullptr, TTexture* target = nullptr);
  // The picture's size (not the surface's).
  virtual int GetWidth() const;
  virtual int GetHeight() const;

  bool HasAlpha() const { return data_ && (data_->flags & kTextureAlpha) != 0; }
  bool IsSimple() const { return data_ && (data_->flags & kTextureSimple) != 0; }
  // The picture's size with its padding: (size + 2 x offset + 1) rounded down to even.
  void GetPaddedSize(int* width, int* height) const;
  // 0xAARRGGBB pixels, `pitch` pixels a row, until Unlock.
  bool Lock(uint32_t** pixels, int* pitch);
  void Unlock();
  // The file name and the alpha picture's name joined by ".".
  str GetFileName() const;

  TTextureData* GetData() const { return data_.get(); }

 private:
  std::unique_ptr<TTextureData> data_;
  str renderTargetKey_;  // erased from the registry on destruction

  friend std::shared_ptr<TTexture> CreateTextureAsset(const str& key);
};

// The live texture under a registry key, or empty.
std::shared_ptr<TTexture> FindTexture(const str& key);
// A new texture registered under `key` ("%x:tex:r" of its address when empty).
std::shared_ptr<TTexture> CreateTextureAsset(const str& key);

// The key of a single picture asked for with Get's flags (plus ":s" when simple).
str TextureKey(const str& name, int flags, bool simple);

// Registers the "png" and "jpg" loaders of asset maps.
void RegisterTextureLoaders();
