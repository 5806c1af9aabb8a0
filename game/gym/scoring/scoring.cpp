#include "game/gym/scoring/scoring.h"

#include "core/script/game_state.h"
#include "core/sound/sound.h"
#include "game/assets/game_asset_maps.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/model/score_types.h"
#include "game/sprite/moving_particle.h"

namespace {

constexpr const char* kChainSound = "assets/audio/sfx/machine_fix.ogg";
constexpr const char* kOutlineAboveZero = "<outline color=\"46380a\" size=\"2\">";
constexpr const char* kOutlineNotAboveZero = "<outline color=\"410516\" size=\"2\">";
constexpr int kCentred = 5;

// The television is answered without an item, so its statistics are its own; every other
// service's come from its item's row.
constexpr const char* kTvAnswered = "++TvAnswered";
constexpr const char* kTvChain = "++TvRequestChain";

// The play statistic each score type counts, if any.
const char* ServiceStatistic(int type) {
  if (const TItemKindInfo* item = ItemKindOfScoreType(type)) return item->givenStatistic;
  return type == kScoreTv ? kTvAnswered : nullptr;
}

// The statistic a chain of the type counts, if any.
const char* ChainStatistic(int type) {
  if (const TItemKindInfo* item = ItemKindOfScoreType(type)) return item->chainStatistic;
  return type == kScoreTv ? kTvChain : nullptr;
}

}  // namespace

std::shared_ptr<TScoring> TScoring::Create(TLevelModel* game, int layer, int x, int y) {
  auto scoring = std::make_shared<TScoring>(game, x, y);
  scoring->text_ = TMovingParticle::Create(layer);
  if (game) game->AddToRoot(scoring->text_);
  scoring->text_->SetVisible(true);
  scoring->text_->SetPositionInt(x, y);
  if (!scoring->chainSound_) scoring->chainSound_ = GetGameSound(kChainSound, true, TSound::kEffectsGroup);
  scoring->UpdateText(0);
  return scoring;
}

TScoring::TScoring(TLevelModel* game, int x, int y) : textX_(x), textY_(y), game_(game) {
  if (game_) chainingBonus_ = game_->GetTuning().scoringChainingBonus;
}

TScoring::~TScoring() = default;

void TScoring::CountStatistic(const char* key) const {
  if (!key) return;
  if (TGameState* state = TGameState::GetGameState()) state->SetState(key, "1");
}

int TScoring::AddScore(int points, int type, str& chainText) {
  CountStatistic(ServiceStatistic(type));
  int bonus = 0;
  if (type == kTypeNeutral || type == kTypeNeutralToo) {
    // Neither extends nor breaks the chain.
  } else if (type == lastType_ && type != kTypeUnchained) {
    ++chainLength_;
    bonus = static_cast<int>(chainingBonus_) * (chainLength_ - 1);
    chainText = str::Format(" x%d", chainLength_);
    if (chainSound_) chainSound_->Play(false);
    CountStatistic(ChainStatistic(type));
  } else {
    chainLength_ = 1;
    lastType_ = type;
  }
  const int32_t before = total_;
  const int64_t sum = static_cast<int64_t>(total_) + points + bonus;
  total_ = sum < 0 ? 0 : sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
  if (total_ > best_) best_ = total_;
  // What the cash changed by: a loss the cash could not cover shows as what it took.
  return total_ - before;
}

str TScoring::FormatTotal(int total) {
  return str(total > 0 ? kOutlineAboveZero : kOutlineNotAboveZero) + str::Format("$%d", total) + "</outline>";
}

void TScoring::UpdateText(int dt) {
  if (!text_) return;
  text_->RemoveAllChildren();
  text_->SetFloatingText(FormatTotal(total_), textX_, textY_, 0.0f, kTextFontSize, kTextBoxWidth, GetTextColor(),
                         kCentred);
  text_->Step(dt);
}

void TScoring::SetColors(const TColor& notAboveZero, const TColor& aboveZero) {
  colorNotAboveZero_ = notAboveZero;
  colorAboveZero_ = aboveZero;
  // The text shows the new colours at once: shown before play updates it (under a day's
  // intro card), it would keep the colours it was made with.
  UpdateText(0);
}
