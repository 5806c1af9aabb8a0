#include "game/sprite/layered_anim_sprite.h"

#include "core/base/log.h"
#include "core/render/animated_texture.h"
#include "game/asset_source/game_asset_source.h"

KRAnimSprite::KRAnimSprite(int layer) : TAnimatedSprite(layer) { AddLayer(); }

std::shared_ptr<KRAnimSprite> KRAnimSprite::Create(int layer) { return std::make_shared<KRAnimSprite>(layer); }

void KRAnimSprite::SetPosition(float x, float y) {
  spec_.transform.Set(2, 0, x);
  spec_.transform.Set(2, 1, y);
}

void KRAnimSprite::AddLayer() {
  layers_.emplace_back();
  AddSection(static_cast<int>(layers_.size()) - 1);
}

void KRAnimSprite::AddSection(int layer) {
  if (layer < 0 || layer >= GetLayerCount()) {
    ReportFailure("Assert error, KRAnimSprite:AddSection(int layer), layer out of range");
    return;
  }
  Section section;
  section.sprite = TAnimatedSprite::Create(0);
  AddChild(section.sprite);
  section.sprite->SetVisible(true);
  section.sprite->GetSpec().transform.Set(2, 0, 0.0f);
  section.sprite->GetSpec().transform.Set(2, 1, 0.0f);
  layers_[static_cast<size_t>(layer)].push_back(std::move(section));
}

int KRAnimSprite::GetSectionCount(int layer) const {
  return layer >= 0 && layer < GetLayerCount() ? static_cast<int>(layers_[static_cast<size_t>(layer)].size()) : 0;
}

TAnimatedSprite* KRAnimSprite::GetPart(int layer, int section) const {
  if (section < 0 || section >= GetSectionCount(layer)) return nullptr;
  return layers_[static_cast<size_t>(layer)][static_cast<size_t>(section)].sprite.get();
}

void KRAnimSprite::AddStates(const str& animationPath, int layer, int section) {
  if (layer < 0 || layer >= GetLayerCount()) {
    ReportFailure("Assert error, KRAnimSprite:AddStates(str XMLPath,int layer,int section), layer out of range");
    return;
  }
  if (section < 0 || section >= GetSectionCount(layer)) {
    ReportFailure("Assert error, KRAnimSprite:AddStates(str XMLPath,int layer,int section), section out of range");
    return;
  }
  layers_[static_cast<size_t>(layer)][static_cast<size_t>(section)].states.push_back(LoadGameAnimation(animationPath));
}

std::shared_ptr<TAnimatedTexture> KRAnimSprite::StateOf(const Section& section, int state) {
  return state >= 0 && state < static_cast<int>(section.states.size()) ? section.states[static_cast<size_t>(state)]
                                                                       : nullptr;
}

void KRAnimSprite::LinkSections() {
  // Linking again starts over rather than linking every part twice.
  linked_.clear();
  hasMaster_ = true;
  Master().sprite->SetTexture(StateOf(Master(), state_));
  for (size_t layer = 0; layer < layers_.size(); ++layer) {
    for (size_t section = 0; section < layers_[layer].size(); ++section) {
      if (layer == 0 && section == 0) continue;
      linked_.push_back(Link{layer, section});
      At(linked_.back()).sprite->SetTexture(StateOf(At(linked_.back()), state_));
    }
  }
}

void KRAnimSprite::Start(int state, const str& function) {
  if (!hasMaster_ || state < 0 || state >= static_cast<int>(Master().states.size())) {
    ReportFailure("Assert error, KRAnimSprite:Start(int state), state out of range");
    return;
  }
  state_ = state;
  TAnimatedSprite& master = *Master().sprite;
  const std::shared_ptr<TAnimatedTexture> animation = StateOf(Master(), state);
  const bool otherAnimation = master.GetAnimation() != animation.get();
  master.SetTexture(animation);
  // The function named is the new animation's own: its script replaces the old one's.
  if (otherAnimation) master.LoadScript();
  master.Play(function);
  for (const Link& link : linked_)
    if (link.section < layers_[link.layer].size()) At(link).sprite->SetTexture(StateOf(At(link), state));
}

void KRAnimSprite::SetColor(const TColor& color, int layer, int section) {
  if (TAnimatedSprite* part = GetPart(layer, section)) part->GetSpec().color = color;
}

void KRAnimSprite::Draw(const TDrawSpec& parent, int depth) {
  if (hasMaster_) {
    sharedFrame_ = Master().sprite->GetFrame();
    for (const Link& link : linked_)
      if (link.section < layers_[link.layer].size()) At(link).sprite->SetFrame(sharedFrame_);
  }
  TAnimatedSprite::Draw(parent, depth);
}
