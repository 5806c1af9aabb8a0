#pragma once
// TTextSprite: a sprite that draws a text block in a box, anchored by alignment flags, and
// follows the position, scale, rotation and alpha of the sprite tree above it. Floating
// texts, score and heads-up labels and hints use it; it is meant for short texts, since
// every draw lays the text out again for the current rotation.

#include <memory>

#include "core/app/color.h"
#include "core/base/str.h"
#include "core/base/vector.h"
#include "core/sprite/sprite.h"

class TTextBlock;

class TTextSprite : public TSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TTextSprite::ClassId); }

  explicit TTextSprite(int width, int height, int layer = 0);
  ~TTextSprite() override;

  // A text sprite with the box, alignment (when not 0), font (when named) and size.
  static std::shared_ptr<TTextSprite> Create(int width, int height, int alignment, const str& fontName, int fontSize,
                                             const TColor& color, int layer);

  const char* GetClassName() const override { return "TTextSprite"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

  void Draw(const TDrawSpec& parent, int depth = -1) override;
  // Bounds of the texture and children only: the text is not measured.
  TRect GetRect(const TDrawSpec& parent, int depth = -1) override;
  // Inside the bounds (left and top inclusive); no pixel test.
  bool HitTest(int x, int y, const TDrawSpec& parent, int alphaThreshold, int depth = -1) override;

  void SetText(const str& text);
  str GetText() const;
  void SetColor(const TColor& color);
  // A dark outline keeps light text readable over any picture (see TTextBlock::SetOutline).
  void SetOutline(float size, const TColor& color);
  void SetFont(const str& name);
  void SetFontSize(int size);
  void SetAlignment(int flags);
  void SetBoxSize(int width, int height);
  void SetLineGap(int gap) { lineGap_ = gap; }
  // The point of the box that lies at the sprite's position.
  TVec2 GetOrigin() const { return anchor_; }
  int GetAlignment() const { return alignment_; }
  TTextBlock* GetBlock() const { return block_.get(); }

 private:
  void UpdateAnchor();
  void DrawText(const TDrawSpec& spec);

  int boxWidth_;
  int boxHeight_;
  int alignment_ = 0;
  int lineGap_ = 0;
  TVec2 anchor_{0, 0};
  std::unique_ptr<TTextBlock> block_;
};
