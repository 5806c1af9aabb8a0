#pragma once
// TImage: a window showing one texture, scaled, optionally mirrored and turned a quarter
// turn, with an alpha. Buttons show their faces through it and sliders their knob; scripts
// make it as the window type "Bitmap".

#include <memory>

#include "core/ui/script_widgets.h"
#include "core/ui/window.h"

class TTexture;

class TImage : public TWindow, public TScriptImage {
 public:
  // Flip bits.
  static constexpr int kFlipHorizontal = 1;
  static constexpr int kFlipVertical = 2;

  // The creator of the type "Bitmap" (marked like the widgets the window script makes).
  static std::unique_ptr<TWindow> ClassId();

  // `marked` sets the screen-mark flag. A new image window is opaque.
  explicit TImage(bool marked = false);
  ~TImage() override;

  const char* GetClassName() const override { return "TImage"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TImage::ClassId) || TWindow::IsKindOf(classId);
  }

  // Reads "image", "mask", "scale", "alpha", "mipmap", "hflip", "vflip" and "rotate", shows
  // the picture, then places the window, so explicit "w" and "h" win over the picture's size.
  void Init(TWindowStyle& style) override;
  void Draw() override;

  // Stores both; with a texture the window takes the picture's size times the scale
  // (rounded to the nearest pixel, swapped when turned).
  void SetImage(const std::shared_ptr<TTexture>& texture, float scale);
  // The window is opaque only at alpha 1 with a picture that has no alpha of its own.
  void SetAlpha(float alpha);
  void SetFlip(int bits);
  void SetRotate(bool rotated);

  // The script's face: a picture by name.
  bool HasTexture() override { return texture_ != nullptr; }
  void SetScriptImage(const str& imageName, float scale) override;

  const std::shared_ptr<TTexture>& GetTexture() const { return texture_; }
  float GetScale() const { return scale_; }
  float GetAlpha() const { return alpha_; }
  int GetFlip() const { return flip_; }
  bool IsRotated() const { return rotated_; }

 private:
  void FitToImage();
  void SetOpaque(bool opaque);

  std::shared_ptr<TTexture> texture_;
  float scale_ = 1.0f;
  float alpha_ = 1.0f;
  int flip_ = 0;
  bool rotated_ = false;
};

// The window as an image window, or null.
TImage* CastToImage(TWindow* window);
