#pragma once
// TBrellumSprite: the base of the game's sprites that show a still picture or only hold
// children (the loading box, text sprites, moving particles). It places itself by a point
// and one of nine anchors (sprite_anchor.h), reads its position back in whole pixels,
// measures itself in its parent's space and on the screen, and hit-tests a point against
// its rectangle.
//
// The position lives twice: in the stored top-left corner and in the draw spec's
// translation. Placing sets the draw spec's origin flag with origin (0, 0), so the picture
// hangs from its top-left corner instead of being centred on the translation.

#include <memory>

#include "core/sprite/sprite.h"
#include "game/sprite/game_point.h"
#include "game/sprite/sprite_anchor.h"

class TBrellumSprite : public TSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TBrellumSprite::ClassId); }

  explicit TBrellumSprite(int layer = 0);
  static std::shared_ptr<TBrellumSprite> Create(int layer = 0);

  const char* GetClassName() const override { return "TBrellumSprite"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

  using TSprite::HitTest;
  // Inside GetBounds (whole subtree), left and top inclusive, right and bottom exclusive.
  virtual bool HitTest(const TGamePoint& point);
  // Places the anchor point at (x, y); kAnchorDefault uses the default anchor. A value that
  // is no anchor keeps the stored corner but still re-applies it to the draw spec.
  virtual void SetPosition(float x, float y, int anchor = kAnchorDefault);
  // The stored corner, each coordinate truncated toward zero.
  virtual TGamePoint GetPosition() const;
  // The rectangle in the parent's space: the sprite's own transform applies, and `depth`
  // levels of children join in (-1: all).
  virtual TRect GetBounds(int depth);
  // GetBounds moved by the direct parent's translation (truncated); further ancestors are
  // not added.
  virtual TRect GetScreenBounds(int depth);
  // The picture's size; 0 without one.
  virtual int GetHeight() const;
  virtual int GetWidth() const;

  void SetDefaultAnchor(int anchor) { defaultAnchor_ = anchor; }
  int GetDefaultAnchor() const { return defaultAnchor_; }

 protected:
  TVec2 position_{0, 0};
  int defaultAnchor_ = kAnchorTopLeft;
};

// The sprite's rectangle under a neutral parent spec; shared by the game's sprite bases.
TRect NeutralBounds(TSprite& sprite, int depth);
// `bounds` moved by the translation of the sprite's direct parent, truncated.
TRect MovedByParent(const TSprite& sprite, TRect bounds);
// Stores the anchored corner of a width x height box and puts it into the draw spec as the
// translation, with the origin flag set. Shared by both sprite bases.
void PlaceAnchored(TSprite& sprite, TVec2& position, float x, float y, int anchor, int width, int height);
