#pragma once
// TBrellumAnimSprite: the base of the game's animated sprites (every object on the gym
// floor through TBrellumStateAnim). It places and measures itself like TBrellumSprite, by
// the current frame of its animation, and never takes a point: objects that take clicks
// test their own rectangles (clickable_object.h).

#include <memory>

#include "core/sprite/animated_sprite.h"
#include "game/sprite/game_point.h"
#include "game/sprite/sprite_anchor.h"

class TBrellumAnimSprite : public TAnimatedSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TBrellumAnimSprite::ClassId); }

  explicit TBrellumAnimSprite(int layer = 0);
  static std::shared_ptr<TBrellumAnimSprite> Create(int layer = 0);

  const char* GetClassName() const override { return "TBrellumAnimSprite"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TAnimatedSprite::IsKindOf(id); }

  using TAnimatedSprite::HitTest;
  // Always false.
  virtual bool HitTest(const TGamePoint& point);
  // As TBrellumSprite::SetPosition, measured by the current frame.
  virtual void SetPosition(float x, float y, int anchor = kAnchorDefault);
  TGamePoint GetPosition() const;
  virtual TRect GetBounds(int depth);
  virtual TRect GetScreenBounds(int depth);
  // The size of the frame the sprite shows; 0 without an animation or a frame in range.
  virtual int GetHeight() const;
  virtual int GetWidth() const;

  void SetDefaultAnchor(int anchor) { defaultAnchor_ = anchor; }
  int GetDefaultAnchor() const { return defaultAnchor_; }

 protected:
  // The frame measured: the sprite's own when the animation has it, else the animation's
  // current one; -1 without an animation.
  int MeasuredFrame() const;

  TVec2 position_{0, 0};
  int defaultAnchor_ = kAnchorTopLeft;
};
