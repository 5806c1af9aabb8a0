#pragma once
// TBrellumStateAnim: the sprite of every object on the gym floor. It holds one animation
// per numbered state and plays a state in a loop, a number of times, or frozen on one
// frame, by writing a "DoAnim" function (do_anim_script.h) into its animation-script
// state and playing it. It also carries a kind tag (0 for none; the values are the
// owner's), the count of queued tasks that point at it, and a colour-code tint.
//
// TUnderlayerAnimSprite is the same sprite kept by an owner as a second layer in step with
// its own (a customer's body under-layer, a machine's base, a shower's front).

#include <memory>
#include <vector>

#include "core/app/color.h"
#include "game/sprite/brellum_anim_sprite.h"

class TAnimatedTexture;

class TBrellumStateAnim : public TBrellumAnimSprite {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TBrellumStateAnim::ClassId); }

  static constexpr int kDefaultFrameDelayMs = 100;

  explicit TBrellumStateAnim(int layer = 0);
  static std::shared_ptr<TBrellumStateAnim> Create(int layer = 0);

  const char* GetClassName() const override { return "TBrellumStateAnim"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumAnimSprite::IsKindOf(id); }

  // The frame's registration point lies at (x, y); the anchor is not used and the origin
  // flag is left alone.
  void SetPosition(float x, float y, int anchor = kAnchorDefault) override;
  // The current frame relative to its registration point, moved by GetPosition; without an
  // animation for the current state, as the base measures.
  TRect GetBounds(int depth) override;
  TRect GetScreenBounds(int depth) override;

  // Plays the state's frames forever, `count` times (stopping on the last), or frame
  // `frame` alone. Each restarts the animation from frame 0. A state that was never added
  // is logged and ignored.
  virtual void PlayLoop(int state);
  virtual void Play(int state, int count);
  virtual void ShowFrame(int state, int frame);
  // Hooks the gym objects may fill; empty here.
  virtual void OnStateHook(int value) { (void)value; }
  virtual void OnPointerHook() {}
  virtual void OnValueHook(int value) { (void)value; }
  // Reloads the animation-script state, which ends the animation playing.
  virtual void RestartScript();

  // Appends the animation (loaded through the game's asset source) as the next state. A
  // missing animation still takes its number, so later states keep theirs; playing it
  // shows nothing.
  void AddState(const str& animationPath);
  // Ends the animation and forgets every state; the current state number stays.
  void ClearStates();
  int GetStateCount() const { return static_cast<int>(states_.size()); }
  int GetState() const { return state_; }
  // Shows the state's animation without touching the running script, which goes on
  // setting frame numbers on it.
  void SetState(int state);
  std::shared_ptr<TAnimatedTexture> GetCurrentAnimation() const;
  // What any frame of the state shows (TAnimatedTexture::GetFrameDrawnBounds), relative to
  // the registration point: the place of the figure whichever frame is on. Empty (right <=
  // left) for a state without an animation or with nothing drawn.
  TRect GetStateDrawnBounds(int state) const;
  // 0 white, 1 green, 2 blue, 3 red, 4 and 5 yellow; any other code makes it invisible.
  void SetColorCode(int code);
  // The tint of a colour code, for pictures that show a coloured object elsewhere.
  static TColor ColorOfCode(int code);

  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  void SetPendingTasks(int count) { pendingTasks_ = count; }
  int GetPendingTasks() const { return pendingTasks_; }
  void SetFrameDelay(int ms) { frameDelayMs_ = ms; }
  int GetFrameDelay() const { return frameDelayMs_; }

 protected:
  bool HasState(int state) const { return state >= 0 && state < GetStateCount(); }

 private:
  // Shows the current state's animation and plays the DoAnim built from the play settings.
  void StartCurrentState();
  bool Select(int state, const char* operation);

  int kind_ = 0;
  int pendingTasks_ = 0;
  int frameToShow_ = 0;
  bool singleFrame_ = false;
  bool loop_ = false;
  int repeatCount_ = 0;
  int state_ = 0;
  int frameDelayMs_ = kDefaultFrameDelayMs;
  std::vector<std::shared_ptr<TAnimatedTexture>> states_;
};

class TUnderlayerAnimSprite : public TBrellumStateAnim {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TUnderlayerAnimSprite::ClassId); }

  explicit TUnderlayerAnimSprite(int layer = 0) : TBrellumStateAnim(layer) {}
  static std::shared_ptr<TUnderlayerAnimSprite> Create(int layer = 0) {
    return std::make_shared<TUnderlayerAnimSprite>(layer);
  }

  const char* GetClassName() const override { return "TUnderlayerAnimSprite"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }
};
