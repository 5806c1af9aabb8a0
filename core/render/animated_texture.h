#pragma once
// TAnimatedTexture: a frame animation drawn like a texture. One picture (a sprite sheet)
// holds every frame; drawing draws the current frame at its registration point, with the
// frame's own transform and alpha. The animated sprite steps the current frame from the
// animation's script.
//
// Animations are read from "<name>", "<name>.xml" or "<name>.anm" (see
// animated_texture_xml.h and anm_file.h) and shared through the asset manager under
// "<name>:<image>:<mask>".

#include <memory>
#include <vector>

#include "core/render/animated_texture_record.h"
#include "core/render/texture.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class TAnimatedTexture : public TTexture {
 public:
  ASSET_CLASS(TAnimatedTexture, TTexture)

  // A texture without frames or picture; `path` is the animation's name as asked for.
  explicit TAnimatedTexture(const str& path);
  ~TAnimatedTexture() override;

  // The live animation under the key of these names, else a new one read from its file
  // with its picture. A non-empty image or mask name replaces the file's. Empty when the
  // file or the picture cannot be read.
  static std::shared_ptr<TAnimatedTexture> Get(const str& name, const str& imageName = str(),
                                               const str& maskName = str());

  // Reads the animation file (see the class comment); overrides as in Get.
  bool Load(const str& imageOverride, const str& maskOverride);
  // Loads the picture with alpha, first beside the animation file, then by its own name.
  bool LoadImage();

  void RestoreResources() override;
  // Draws the current frame (nothing while it is -1).
  void Draw(const TDrawSpec& spec) override;
  void DrawAt(float x, float y, float alpha = 1.0f, float scale = 1.0f, float angle = 0.0f, int flags = 0) override;
  void BlitTo(int x, int y, const TRect* rect = nullptr, TTexture* target = nullptr) override;
  // The current frame's size; 0 without one.
  int GetWidth() const override;
  int GetHeight() const override;

  int GetNumFrames() const { return record_->FrameCount(); }
  int GetCurrentFrame() const { return record_->currentFrame; }
  // Selects frame i; -1 hides the animation; anything else out of range is ignored.
  void SetCurrentFrame(int i);
  const str& GetScript() const { return record_->script; }
  const str& GetFolder() const { return record_->folder; }
  // The registration point of frame i ((0, 0) out of range).
  void GetFrameRegistration(int i, int* regx, int* regy) const;
  // Frame i relative to its registration point; (0, 0, 0, 0) out of range.
  TRect GetFrameBounds(int i) const;
  // Frame i's rectangle in the picture; (0, 0, 0, 0) out of range.
  TRect GetFrameSourceRect(int i) const;
  // The part of frame i that shows (pixels at least kDrawnAlpha opaque), relative to its
  // registration point like GetFrameBounds: a figure without the empty rows and columns
  // around it. Measured once, as the picture is read. (0, 0, 0, 0) out of range or for a
  // frame with nothing drawn; the frame's bounds while the picture was never read.
  TRect GetFrameDrawnBounds(int i) const;
  static constexpr uint32_t kDrawnAlpha = 16;
  // Frame i, or null out of range.
  const TAnimationFrame* GetFrame(int i) const;
  const TAnimationRecord& GetRecord() const { return *record_; }

 private:
  // Fills drawnBounds_ from the picture, one rectangle a frame.
  void MeasureDrawnFrames(const uint32_t* pixels, uint32_t pitch, uint32_t width, uint32_t height);

  std::unique_ptr<TAnimationRecord> record_;
  std::vector<TRect> drawnBounds_;
};

// The asset-manager key of an animation: "<name>:<image>:<mask>".
str MakeAnimAssetKey(const str& name, const str& imageName, const str& maskName);

// Registers the "xml" and "anm" loaders of asset maps.
void RegisterAnimationLoaders();
