#include "core/ui/image_window.h"

#include <cmath>
#include <numbers>

#include "core/base/log.h"
#include "core/render/draw_spec.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/ui/window_services.h"
#include "core/ui/window_style.h"

namespace {

// Sizes come from scripts: a NaN or absurd scale gives an empty window, never an overflow.
int32_t NearestSize(float value) {
  if (!(value > 0.0f)) return 0;
  if (value > 1.0e6f) return 1000000;
  return static_cast<int32_t>(value + 0.5f);
}

}  // namespace

std::unique_ptr<TWindow> TImage::ClassId() { return std::make_unique<TImage>(true); }

TImage* CastToImage(TWindow* window) {
  return window && window->IsKindOf(ClassIdOf(&TImage::ClassId)) ? static_cast<TImage*>(window) : nullptr;
}

TImage::TImage(bool marked) {
  SetFlagBits(kWindowScreenMark, marked);
  SetOpaque(true);
}

TImage::~TImage() = default;

void TImage::SetOpaque(bool opaque) {
  const uint32_t flags = GetFlags() & kWindowSettableFlags;
  SetFlags(opaque ? (flags | kWindowOpaque) : (flags & ~kWindowOpaque));
}

void TImage::Init(TWindowStyle& style) {
  const str image = style.GetString("image", str(""));
  const str mask = style.GetString("mask", str(""));
  const float scale = static_cast<float>(style.GetNumber("scale", 1.0));
  const bool alpha = style.GetBool("alpha", false);
  const bool mipmap = style.GetBool("mipmap", false);
  int flip = 0;
  if (style.GetBool("hflip", false)) flip |= kFlipHorizontal;
  if (style.GetBool("vflip", false)) flip |= kFlipVertical;
  rotated_ = style.GetBool("rotate", false);
  flip_ = flip;

  const int flags = (alpha ? TTexture::kGetAlpha : 0) | (mipmap ? TTexture::kGetMipmap : 0);
  std::shared_ptr<TTexture> texture;
  if (image.length() > 0) {
    texture = mask.length() > 0 ? TTexture::GetWithAlphaImage(image, mask, flags) : TTexture::Get(image, flags);
    // The window stays (empty) and the screen goes on; the log says what is missing.
    if (!texture) DebugLog("ERROR: Bitmap '%s': no picture %s", GetName().c_str(), image.c_str());
  }
  if (alpha) SetOpaque(false);
  SetImage(texture, scale);
  // Sides the window spec table gives win over the picture's: the layout fills only sides that are 0.
  const bool givesWidth = !std::isnan(style.GetNumber("w", NAN));
  const bool givesHeight = !std::isnan(style.GetNumber("h", NAN));
  if (givesWidth || givesHeight) SetSize(givesWidth ? 0 : GetWidth(), givesHeight ? 0 : GetHeight());
  TWindow::Init(style);
}

void TImage::FitToImage() {
  if (!texture_) return;
  const int32_t width = NearestSize(static_cast<float>(texture_->GetWidth()) * scale_);
  const int32_t height = NearestSize(static_cast<float>(texture_->GetHeight()) * scale_);
  if (rotated_)
    SetSize(height, width);
  else
    SetSize(width, height);
}

void TImage::SetImage(const std::shared_ptr<TTexture>& texture, float scale) {
  texture_ = texture;
  scale_ = std::isfinite(scale) ? scale : 1.0f;
  FitToImage();
  RequestRedraw();
}

void TImage::SetScriptImage(const str& imageName, float scale) {
  SetImage(imageName.length() > 0 ? TTexture::Get(imageName, 0) : nullptr, scale);
}

void TImage::SetAlpha(float alpha) {
  alpha_ = alpha;
  SetOpaque(alpha == 1.0f && texture_ && !texture_->HasAlpha());
  RequestRedraw();
}

void TImage::SetFlip(int bits) {
  flip_ = bits & (kFlipHorizontal | kFlipVertical);
  RequestRedraw();
}

void TImage::SetRotate(bool rotated) {
  if (rotated == rotated_) return;
  rotated_ = rotated;
  FitToImage();
  RequestRedraw();
}

void TImage::Draw() {
  if (!texture_) return;
  TRenderer::Begin2dScope block;
  if (!block.Begin()) return;
  // The picture's top-left corner lies at the window's; turned, its bottom-left corner does
  // and the quarter turn swings the picture into the window.
  TDrawSpec spec(TVec2(0, 0), alpha_, scale_, flip_ | TDrawSpec::kOrigin);
  spec.origin = TVec2(0, 0);
  if (rotated_) {
    spec.origin = TVec2(0, static_cast<float>(texture_->GetHeight()));
    spec.transform.Rotate(std::numbers::pi_v<float> / 2);
  }
  texture_->Draw(spec);
}
