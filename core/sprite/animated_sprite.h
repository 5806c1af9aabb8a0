#pragma once
// TAnimatedSprite: a sprite that shows one frame of a TAnimatedTexture and runs the
// animation's script. Each sprite has a script state of its own holding the animation
// library (frames, loop, fades, pauses; see animation_library.h) and natives bound to the
// sprite. Play starts a coroutine of that state on the platform task list; the coroutine
// waits between frames by rescheduling its task.
//
// Script states and coroutines that end are taken off the task list and parked, not
// deleted: the one that ends may be the one running (a script calling "Die"). Parked
// scripts are disposed of at the next teardown, and only once no script can be running.
//
// The platform task list owns the scripts while they are on it, so animated sprites with a
// script state must be released before the application object is.

#include <memory>

#include "core/base/str.h"
#include "core/sprite/sprite.h"

class TScript;
struct lua_State;

class TAnimatedSprite : public TSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TAnimatedSprite::ClassId); }

  explicit TAnimatedSprite(int layer = 0);
  ~TAnimatedSprite() override;

  static std::shared_ptr<TAnimatedSprite> Create(int layer = 0);

  const char* GetClassName() const override { return "TAnimatedSprite"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TSprite::IsKindOf(id); }

  void Draw(const TDrawSpec& parent, int depth = -1) override;
  // Places the frame's registration point at the sprite's position, as the animation draws.
  TRect GetRect(const TDrawSpec& parent, int depth = -1) override;
  bool HitTest(int x, int y, const TDrawSpec& parent, int alphaThreshold, int depth = -1) override;
  // The animation becomes the texture when it is a TAnimatedTexture, else none.
  void SetTexture(const std::shared_ptr<TTexture>& texture) override;

  int GetFrame() const { return frame_; }
  // The animation's frame count, 1 without an animation.
  int GetFrameCount() const;
  // Indices below -1 are ignored; a valid index is selected in the animation at once.
  void SetFrame(int index);
  TAnimatedTexture* GetAnimation() const { return animation_.get(); }

  // A fresh script state with the library, the natives and the animation's own script.
  void LoadScript();
  // Starts a play of the global function `name` (loading the script state first when
  // there is an animation but no state); it runs until its first wait.
  void Play(const str& name);
  // The play's coroutine, else the script state (loaded when missing).
  TScript* GetScript();
  // Ends the play and the script state.
  void StopScript();

  // Depth counts levels of animated children: 0 this sprite, negative the whole subtree.
  void Pause(bool pause, int depth);
  bool IsPlaying(int depth);
  bool HasNoScript(int depth);

 private:
  friend struct TAnimationNatives;

  void StopCoroutine();
  void StartCoroutine();
  void DefineNatives();
  // Selects the sprite's frame in the animation.
  void SelectFrame();

  int frame_ = 0;
  std::shared_ptr<TAnimatedTexture> animation_;
  TScript* script_ = nullptr;
  TScript* coroutine_ = nullptr;
  TScript* parkedScript_ = nullptr;
  TScript* parkedCoroutine_ = nullptr;
  // Inside the script state: the natives reach the sprite through this cell, which is
  // cleared when the state ends, so a script still running then reaches nothing.
  TAnimatedSprite** nativeCell_ = nullptr;
};

// The sprite as a TAnimatedSprite when it is one, else null.
TAnimatedSprite* CastToAnimatedSprite(TSprite* sprite);
