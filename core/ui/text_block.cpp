#include "core/ui/text_block.h"

#include <cmath>

#include "core/app/platform.h"
#include "core/app/settings.h"

namespace {

bool NearlyEqual(float a, float b) { return std::fabs(a - b) < 0.0001f; }

}  // namespace

TTextBlock::TTextBlock() {
  str mode = TPlatform::GetConfig(setting::kTextSpriteRender, "");
  scaledDrawing_ = mode.ToInt() > 0;
}

TTextBlock* TTextBlock::Create(const str& text, int width, int height, int flags, const char* fontName, int size,
                               const TColor& color) {
  auto* block = new TTextBlock();
  block->flags_ = flags;
  block->SetFont(fontName);
  block->fontSize_ = size;
  block->color_ = color;
  block->boxWidth_ = width;
  block->boxHeight_ = height;
  block->text_ = text;
  block->Layout();
  return block;
}

void DeleteTextBlock(TTextBlock* block) { delete block; }

void TTextBlock::SetText(const str& text) {
  if (text == text_) return;
  text_ = text;
  Layout();
}

void TTextBlock::SetSize(int width, int height) {
  if (width == boxWidth_ && height == boxHeight_) return;
  boxWidth_ = width;
  boxHeight_ = height;
  Layout();
}

void TTextBlock::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Layout();
}

void TTextBlock::SetFlags(int flags) {
  if (flags == flags_) return;
  flags_ = flags;
  Layout();
}

void TTextBlock::SetFont(const char* name) {
  const str wanted = (name && *name) ? str(name) : str("__DEFAULT");
  if (wanted == fontName_) return;
  fontName_ = wanted;
  Layout();
}

void TTextBlock::SetColor(const TColor& color) {
  if (color == color_) return;
  color_ = color;
  Layout();
}

void TTextBlock::SetOutline(float size, const TColor& color) {
  // A size that is no number, or below 0, draws no outline.
  const float wanted = size > 0.0f ? size : 0.0f;
  if (wanted == outlineSize_ && color == outlineColor_) return;
  outlineSize_ = wanted;
  outlineColor_ = color;
  Layout();
}

void TTextBlock::SetRotation(float degrees, int originX, int originY) {
  const double radians = degrees * M_PI / 180.0;
  cosine_ = static_cast<float>(std::cos(radians));
  sine_ = static_cast<float>(std::sin(radians));
  if (NearlyEqual(cosine_, 1.0f) && NearlyEqual(sine_, 0.0f)) {
    cosine_ = 1.0f;
    sine_ = 0.0f;
  }
  rotationX_ = originX;
  rotationY_ = originY;
  Layout();
}

int TTextBlock::GetScrollLimit(float scale, int gap) const {
  float sum = 0.0f;
  for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i) {
    sum += (static_cast<float>(lines_[static_cast<size_t>(i)]->height) + static_cast<float>(gap)) * scale;
    if (sum > static_cast<float>(boxHeight_)) return i + 1;
  }
  return 0;
}

TLineAlignment TTextBlock::BlockAlignment() const {
  if (flags_ & kCenterX) return kLineCenter;
  if (flags_ & kAlignRight) return kLineRight;
  return kLineLeft;
}

void TTextBlock::Layout() {
  ++layoutCount_;
  lines_.clear();
  markup_ = TMarkupState();
  markup_.styles[0] = TFontStyle{fontName_, fontSize_, color_};
  markup_.outlineSize = outlineSize_;
  markup_.outlineColor = outlineColor_;
  TTextLayout layout = LayOutText(text_, markup_, boxWidth_, BlockAlignment(), IsLegacyLineWrapOn());
  lines_ = std::move(layout.lines);
  totalHeight_ = layout.totalHeight;

  if (flags_ & kCenterY) {
    topAnchor_ = boxHeight_ / 2;
    verticalOffset_ = -static_cast<float>(totalHeight_) * 0.5f;
  } else if (flags_ & kAlignBottom) {
    topAnchor_ = boxHeight_;
    verticalOffset_ = -static_cast<float>(totalHeight_);
  } else {
    topAnchor_ = 0;
    verticalOffset_ = 0.0f;
  }
}
