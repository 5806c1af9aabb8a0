#include "game/sprite/state_anim.h"

#include "core/base/log.h"
#include "core/render/animated_texture.h"
#include "core/script/script.h"
#include "game/asset_source/game_asset_source.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/do_anim_script.h"

TBrellumStateAnim::TBrellumStateAnim(int layer) : TBrellumAnimSprite(layer) {}

std::shared_ptr<TBrellumStateAnim> TBrellumStateAnim::Create(int layer) {
  return std::make_shared<TBrellumStateAnim>(layer);
}

void TBrellumStateAnim::SetPosition(float x, float y, int anchor) {
  (void)anchor;
  position_ = TVec2(x, y);
  spec_.transform.Set(2, 0, x);
  spec_.transform.Set(2, 1, y);
}

TRect TBrellumStateAnim::GetBounds(int depth) {
  const std::shared_ptr<TAnimatedTexture> animation = GetCurrentAnimation();
  if (!animation) return TBrellumAnimSprite::GetBounds(depth);
  const TRect frame = animation->GetFrameBounds(GetAnimation() == animation.get() ? MeasuredFrame() : animation->GetCurrentFrame());
  const TGamePoint at = GetPosition();
  return TRect(frame.left + at.x, frame.top + at.y, frame.right + at.x, frame.bottom + at.y);
}

TRect TBrellumStateAnim::GetScreenBounds(int depth) { return MovedByParent(*this, GetBounds(depth)); }

bool TBrellumStateAnim::Select(int state, const char* operation) {
  if (HasState(state)) return true;
  DebugLog("%s: %s(%d) on a sprite with %d states", GetClassName(), operation, state, GetStateCount());
  return false;
}

void TBrellumStateAnim::PlayLoop(int state) {
  if (!Select(state, "PlayLoop")) return;
  frameToShow_ = 0, singleFrame_ = false, loop_ = true, repeatCount_ = 1;
  state_ = state;
  StartCurrentState();
}

void TBrellumStateAnim::Play(int state, int count) {
  if (!Select(state, "Play")) return;
  frameToShow_ = 0, singleFrame_ = false, loop_ = false, repeatCount_ = count;
  state_ = state;
  StartCurrentState();
}

void TBrellumStateAnim::ShowFrame(int state, int frame) {
  if (!Select(state, "ShowFrame")) return;
  frameToShow_ = frame, singleFrame_ = true, loop_ = true, repeatCount_ = 1;
  state_ = state;
  StartCurrentState();
}

void TBrellumStateAnim::StartCurrentState() {
  const std::shared_ptr<TAnimatedTexture> animation = states_[static_cast<size_t>(state_)];
  SetTexture(animation);
  if (!animation) return;
  TDoAnimPlan plan;
  plan.frameCount = animation->GetNumFrames();
  plan.delayMs = frameDelayMs_;
  plan.loop = loop_;
  plan.singleFrame = singleFrame_;
  plan.frameToShow = frameToShow_;
  plan.repeatCount = repeatCount_;
  const str text = BuildDoAnimScript(plan);
  LoadScript();
  GetScript()->DoLuaString(text.c_str(), static_cast<int>(text.length()));
  SetFrame(0);
  TAnimatedSprite::Play(str("DoAnim"));
}

void TBrellumStateAnim::RestartScript() { LoadScript(); }

void TBrellumStateAnim::AddState(const str& animationPath) { states_.push_back(LoadGameAnimation(animationPath)); }

void TBrellumStateAnim::ClearStates() {
  RestartScript();
  states_.clear();
}

void TBrellumStateAnim::SetState(int state) {
  if (!Select(state, "SetState")) return;
  state_ = state;
  SetTexture(states_[static_cast<size_t>(state)]);
}

std::shared_ptr<TAnimatedTexture> TBrellumStateAnim::GetCurrentAnimation() const {
  return HasState(state_) ? states_[static_cast<size_t>(state_)] : nullptr;
}

TRect TBrellumStateAnim::GetStateDrawnBounds(int state) const {
  TRect drawn(0, 0, 0, 0);
  if (!HasState(state) || !states_[static_cast<size_t>(state)]) return drawn;
  const TAnimatedTexture& animation = *states_[static_cast<size_t>(state)];
  for (int i = 0; i < animation.GetNumFrames(); ++i) {
    const TRect frame = animation.GetFrameDrawnBounds(i);
    if (frame.right <= frame.left || frame.bottom <= frame.top) continue;
    if (drawn.right <= drawn.left)
      drawn = frame;
    else
      drawn.SetUnion(drawn, frame);
  }
  return drawn;
}

void TBrellumStateAnim::SetColorCode(int code) { spec_.color = ColorOfCode(code); }

TColor TBrellumStateAnim::ColorOfCode(int code) {
  switch (code) {
    case 0: return TColor(1, 1, 1, 1);
    case 1: return TColor(0, 1, 0, 1);
    case 2: return TColor(0, 0.52f, 1, 1);
    case 3: return TColor(1, 0, 0, 1);
    case 4:
    case 5: return TColor(0.95f, 1, 0, 1);
    default: return TColor(0, 0, 0, 0);
  }
}
