#pragma once
// KRTTextSprite: one laid-out text in a box, placed like every game sprite and shifted at
// draw time by its default anchor, so a text can hang centred on a point. The loading box
// and every floating text use it.

#include <memory>

#include "core/app/color.h"
#include "core/base/str.h"
#include "game/sprite/brellum_sprite.h"

class TTextBlock;

class KRTTextSprite : public TBrellumSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&KRTTextSprite::ClassId); }

  explicit KRTTextSprite(int layer = 0);
  ~KRTTextSprite() override;
  static std::shared_ptr<KRTTextSprite> Create(int layer = 0);

  const char* GetClassName() const override { return "KRTTextSprite"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumSprite::IsKindOf(id); }

  // The text in its box at the combined translation, shifted by the default anchor (far
  // edges at the full width and height), scaled by the transform's first row and faded by
  // the combined alpha; then the picture and children as any sprite. Hidden: nothing. A
  // transform no text can be drawn with (IsDrawableTextPlacement) leaves the text out.
  void Draw(const TDrawSpec& parent, int depth = -1) override;
  // GetTextRect moved by the direct parent's translation; the depth is not used.
  TRect GetScreenBounds(int depth) override;
  // The part of GetScreenBounds the text's laid-out lines take; the whole box without text.
  TRect GetLinesBounds();
  // Where Draw puts the text's laid-out lines on the screen when its parent is drawn with
  // `parent` at scale 1 (GetLinesBounds leaves out the anchor and the parents' transforms);
  // empty without a text.
  TRect GetDrawnLinesBounds(const TDrawSpec& parent) const;

  // Makes a new text block; the box size is kept for drawing and measuring.
  void SetText(const str& text, int boxWidth, int boxHeight, int alignment, const str& fontName, int fontSize,
               const TColor& color);
  // Replaces the text of the block; nothing without one.
  virtual void SetString(const str& text);
  // The block's text, empty without one.
  virtual str GetString() const;
  // (x, y, x + box width, y + box height) at GetPosition; the anchor is not applied.
  virtual TRect GetTextRect() const;
  // Where the text was last drawn, on the screen.
  const TRect& GetDrawnRect() const { return drawnRect_; }
  TTextBlock* GetBlock() const { return block_.get(); }

 private:
  // The box Draw lays the text in for its combined transform: at the translation, shifted
  // by the default anchor.
  TRect BoxAt(const TMat3& transform) const;

  TRect drawnRect_;
  std::unique_ptr<TTextBlock> block_;
  TVec2 boxSize_{0, 0};
};
