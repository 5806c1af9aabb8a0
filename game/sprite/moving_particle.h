#pragma once
// TMovingParticle: a sprite that travels toward a target point by a fixed number of pixels
// per step (fractions are carried to the next step), or bounces between two points for a
// while. It shows a picture (a flying icon) or a text child (a floating text). Its owner
// steps it on every level update and drops it once Step answers false.

#include <memory>

#include "core/app/color.h"
#include "core/base/str.h"
#include "game/sprite/brellum_sprite.h"

class KRTTextSprite;

class TMovingParticle : public TBrellumSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TMovingParticle::ClassId); }
  static constexpr float kDefaultSpeed = 10.0f;

  explicit TMovingParticle(int layer = 0);
  static std::shared_ptr<TMovingParticle> Create(int layer = 0);

  const char* GetClassName() const override { return "TMovingParticle"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumSprite::IsKindOf(id); }

  // SetPosition with the default anchor.
  void SetPositionInt(int x, int y);
  // Shows the picture (through the game's asset source) and heads for the target.
  void SetImage(const str& textureName, int targetX, int targetY, float speed);
  // Shows the text centred on the particle in a box `boxWidth` wide and one, two or three
  // lines of (font size + 5) high for up to 5, up to 20 and more bytes; heads for the target.
  void SetFloatingText(const str& text, int targetX, int targetY, float speed, int fontSize, int boxWidth,
                       const TColor& color, int alignment);
  // Bounces between (x, y) and the current target for `durationMs`, starting at (x, y).
  void StartBounce(int x, int y, int durationMs);
  // Stands where it is and fades out over `durationMs` instead of travelling: each step
  // lowers its alpha (its children's with it).
  void FadeOut(int durationMs);
  bool IsFading() const { return fadeTotalMs_ > 0; }
  // One step toward the target; false once the particle has arrived (or its bounce time
  // is spent, or it has faded out) and may be dropped.
  bool Step(int elapsedMs);

  TGamePoint GetTarget() const { return target_; }
  // Pixels a step, and the time a bounce has left (0 when it bounces no more).
  float GetSpeed() const { return speed_; }
  int GetBounceLeftMs() const { return bouncing_ ? bounceLeftMs_ : 0; }
  KRTTextSprite* GetText() const { return text_.get(); }

 private:
  // Where the particle stands: its text's corner, else its own bounds' corner.
  TGamePoint CurrentPoint();

  std::shared_ptr<KRTTextSprite> text_;
  TGamePoint target_;
  float speed_ = kDefaultSpeed;
  TVec2 carry_{0, 0};
  bool bouncing_ = false;
  int fadeTotalMs_ = 0;  // 0: not fading
  int fadeLeftMs_ = 0;
  int bounceLeftMs_ = 0;
  TGamePoint bounceA_;
  TGamePoint bounceB_;
};

// The font every floating text is drawn in.
extern const char* const kFloatingTextFont;
