#pragma once
// TTextSpecialEffect: a text in a 400 x 300 box centred on its point, optionally outlined,
// that turns, moves, scales and fades like an image piece. It stays centred on its point at
// every scale.

#include <memory>

#include "core/app/color.h"
#include "core/base/rect.h"
#include "core/base/vector.h"
#include "game/gym/effects/special_effect.h"

class TTextBlock;

class TTextSpecialEffect : public TSpecialEffect {
 public:
  static constexpr int kBoxWidth = 400;
  static constexpr int kBoxHeight = 300;

  TTextSpecialEffect();
  ~TTextSpecialEffect() override;

  bool Update(float dt) override;
  void Draw(float scale, const TVec2* position) override;
  // The markup drawn: the text, wrapped in an outline tag when the outline size is above 0.
  str BuildMarkup() const;
  // Lays the text out in its box with the font, size and colour.
  void BuildBlock(const str& font);
  // Where the text's lines lie on the screen when drawn at `textScale` at its own point;
  // empty without a text.
  TRect ScreenBounds(float textScale) const;
  // The largest scale of its life, where it covers the most.
  float LargestScale() const { return startScale_ > endScale_ ? startScale_ : endScale_; }

  std::unique_ptr<TTextBlock> block_;
  str text_;
  int fontSize_ = 18;
  TColor color_{0, 0, 0, 1};
  TColor outlineColor_{1, 1, 1, 1};
  int outlineSize_ = 0;

 private:
  // The top-left corner of the box the block is drawn in, so that its text, drawn at
  // `textScale`, keeps its middle on `point`: the block grows from the box's top and from
  // each line's left end.
  TVec2 BoxCorner(const TVec2& point, float textScale) const;
};
