// Requests raised by progress, sweat and the neighbours' events, items from the heroine,
// the shower, and the payment when the customer leaves.
#include <algorithm>
#include <cstdlib>

#include "core/sound/sound.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/effects/effect_launch_spec.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/level_support.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/moving_particle.h"

namespace {

constexpr const char* kSweatingEffect = "fx/fx_sweating.lua";
constexpr const char* kShowerEffect = "fx/fx_shower.lua";
constexpr const char* kShowerMoreEffect = "fx/fx_shower_more.lua";
constexpr const char* kSadIcon = "assets/images/fx/fx_icons/sadicon01";
constexpr const char* kHappyIcon = "assets/images/fx/fx_icons/happycon01";
constexpr int kIconLayer = 10503;
constexpr float kIconSpeed = 2.0f;
constexpr float kSadIconScale = 0.75f;
// The face a sweating neighbour sends is read in flight, from one machine to the next.
constexpr float kNuisanceIconScale = 1.5f;
constexpr const char* kSweatyNeighbourLabel = "sweatyNeighbour";
constexpr int kIconRise = 60;
constexpr int kTextX = 65;
constexpr int kItemTextX = 30;
constexpr int kItemTextY = 20;
constexpr int kShowerTextX = 85;
constexpr int kShowerTextY = 50;
constexpr int kPowerUpTextY = 60;
constexpr int kUsedItemGap = 25;
constexpr int kFirstDropOffset = -25;
constexpr int kLastDropOffset = 25;
constexpr int kDropRows = (kLastDropOffset - kFirstDropOffset) / kUsedItemGap + 1;
// Rows lower down beside the machine, for when the three rows are all taken.
constexpr int kLowerDropRows = 2;
// The side of an item's picture.
constexpr int kUsedItemSize = 32;
constexpr int kShowerEffectEnergy = 4;
constexpr int kShowerMoreEnergy = 8;
// A customer who flees costs 25 points and 25 more for every 50 of its payment.
constexpr int kFleeBasePenalty = 25;
constexpr int kFleePenaltyStep = 50;
// Disaster kind the shower sends to every customer: it only refreshes the bar.
constexpr int kShowerDisasterNotice = 4;

// A request for an item is the item's kind, which no other request may take.
static_assert(int{TBrellumCustomer::kRequestShower} == int{kItemNone});

TItemUse UseOf(const TItemKindInfo* item) { return item ? item->use : TItemUse::kNone; }

}  // namespace

void TBrellumCustomer::CheckRequests() {
  if (AreAllGoalsDone()) return;
  const int total = GetGoalProgressSum();
  for (const TItemKindInfo& item : AllItemKinds()) {
    if (!item.requestEvent) continue;
    for (int& threshold : requestAt_[static_cast<size_t>(item.kind)]) {
      if (threshold == kNoThreshold || threshold > total) continue;
      threshold = kNoThreshold;
      RaiseRequest(item.kind, item.requestStatistic);
    }
  }
}

const TThresholds& TBrellumCustomer::GetRequestThresholds(int itemKind) const {
  if (itemKind < 0 || itemKind >= kItemKindLimit) return kNoThresholds;
  return requestAt_[static_cast<size_t>(itemKind)];
}

void TBrellumCustomer::RaiseRequest(int request, const char* statistic) {
  const TItemKindInfo* item = ItemKindInfo(request);
  const bool breaksMachine = item && item->requestBreaksMachine;
  requestCountdownMs_ = TuningInt(&TGameTuning::requestTimerDelay);
  CountStatistic(statistic);
  request_ = request;
  ShowOpenGoalBars(false);
  ShowBubble(request);
  alignPending_ = true;
  AlignToMachine();
  if (breaksMachine) PlaySound(kSoundBroken);
  waitCountdownMs_ = waitDecayMs_;
  SetState(kStateWaiting);
  if (breaksMachine) {
    if (machine_) machine_->SetBroken(true);
    if (LevelOf(*this))
      if (std::shared_ptr<TRequestItem> toolbox = LevelOf(*this)->GetToolbox()) toolbox->ShowWithGlow();
    return;
  }
  if (std::shared_ptr<TStations> bar = BarKeepingFor(request)) bar->AddBarRequest();
  if (machine_) machine_->PlayLoop(TMachines::kStateNormal);
}

std::shared_ptr<TStations> TBrellumCustomer::BarKeepingFor(int request) const {
  const TStationKindInfo* station = StationKindOfItem(request);
  if (!station || station->style != TStationStyle::kBar || !LevelOf(*this)) return nullptr;
  return LevelOf(*this)->FindStation(station->objectTag);
}

void TBrellumCustomer::UpdateSweating() {
  const int total = GetGoalProgressSum();
  if (GetState() != sweatState_ && !sweating_) {
    for (int& threshold : sweatAt_) {
      if (threshold == kNoThreshold || threshold > total) continue;
      threshold = kNoThreshold;
      sweating_ = true;
      sweatCountdownMs_ = TuningInt(&TGameTuning::sweatingTimer);
      SetState(sweatState_);
      if (machine_) machine_->PlayLoop(TMachines::kStateRunning);
      if (const auto& sound = sounds_[kSoundSweating]) sound->StopAll();
      PlaySound(kSoundSweating);
      PlaySweatEffect();
      return;
    }
  }
  if (sweating_ && sweatCountdownMs_ < 1) {
    sweatCountdownMs_ = TuningInt(&TGameTuning::sweatingTimer);
    NotifyNeighbours(kEventSweat);
    PlaySound(kSoundSweating);
    PlaySweatEffect();
  }
}

void TBrellumCustomer::PlaySweatEffect() {
  const TGamePoint at = GetPosition();
  PlayEffect(kSweatingEffect, at.x + GetWidth() / 2 + 50, at.y + GetHeight() / 2);
}

void TBrellumCustomer::OnSweatPenalty(int x, int y) {
  AddEnergy(-TuningInt(&TGameTuning::energyBonusSweat));
  // Whom it bothers and why, at a glance: the sad face flies from the sweating neighbour
  // onto her, and a word over her says what costs her the hearts.
  LaunchIcon(kSadIcon, kNuisanceIconScale, TGamePoint{x, y}, GetPosition());
  const TRect frame = GetBounds(0);
  ShowText(str(kTextOutline) + Label(kSweatyNeighbourLabel) + "</outline>", (frame.left + frame.right) / 2,
           (frame.top + frame.bottom) / 2);
}

void TBrellumCustomer::OnRelationshipBonus(int x, int y, int code) {
  (void)x;
  (void)y;
  const bool takes = (code == kEventFromBodyBuilder && id_ >= 7 && id_ <= 12) ||
                     (code == kEventFromSportsWoman && id_ >= 1 && id_ <= 6);
  // Out of hearts and waving, he turns to go whatever comes: a cheer would pay and give a heart
  // to one walking out the next moment.
  if (!takes || IsPanicking()) return;
  AddEnergy(TuningInt(&TGameTuning::energyBonusBodyBuilderWomen));
  str caption;
  const int points = AddScoreFor(&TGameTuning::scoringRelationshipBonus, kScoreRelationship, caption);
  const TGamePoint at = GetPosition();
  // What it scored on a line of its own, as every other score says it.
  if (points > 0) ShowText(ScoreText(points, "scoreRelationship") + caption, at.x + kTextX, at.y);
  LaunchIcon(kHappyIcon, 1.0f, at.x, at.y - kIconRise);
}

void TBrellumCustomer::LaunchIcon(const char* picture, float scale, int targetX, int targetY) {
  LaunchIcon(picture, scale, GetPosition(), TGamePoint{targetX, targetY});
}

void TBrellumCustomer::LaunchIcon(const char* picture, float scale, TGamePoint from, TGamePoint to) {
  auto icon = TMovingParticle::Create(kIconLayer);
  if (scale != 1.0f) icon->GetSpec().transform.Scale(scale, scale);
  icon->SetPositionInt(from.x, from.y);
  icon->SetImage(picture, to.x, to.y, kIconSpeed);
  if (LevelOf(*this)) {
    LevelOf(*this)->AddToRoot(icon);
    LevelOf(*this)->AddFloatingText(icon);
  }
}

bool TBrellumCustomer::ComplainUnlessDone() {
  if (!goalsDone_ && !showered_) {
    waitCountdownMs_ = waitDecayMs_;
    PlayOnce(kStateAngry, 3);
  }
  return goalsDone_;
}

TGamePoint TBrellumCustomer::ShowerWordPoint(const TShower& shower) {
  const TRect stall = shower.GetPressArea();
  return TGamePoint{(stall.left + stall.right) / 2, (stall.top + stall.bottom) / 2};
}

void TBrellumCustomer::UseShower(bool enter, const std::shared_ptr<TShower>& shower) {
  auto keepAlive = GetSelf();
  if (enter) {
    if (machine_) machine_->ReleaseCustomer();
    machine_.reset();
    ReceiveItem(kItemNone);
    shower_ = shower;
    showerCountdownMs_ = shower ? shower->GetActionTime() * 1000 : 0;
    // The stall takes her out of the player's hand: the release that follows finds her in the
    // shower and leaves her be, and she must not read as carried on her way out (a lesson's
    // arrow at her would hide, and words would rise over her as over nobody).
    carried_ = false;
    refusedLook_ = false;
    SetState(kStateInShower);
    SetVisible(false);
    PlaySound(kSoundShower);
    str caption;
    const int points = AddScoreFor(&TGameTuning::scoringShower, kScoreShower, caption);
    const TGamePoint at = GetPosition();
    const TGamePoint said = shower ? ShowerWordPoint(*shower) : TGamePoint{at.x + kShowerTextX, at.y + kShowerTextY};
    if (points > 0) ShowText(ScoreText(points, "scoreShower") + caption, said.x, said.y);
    if (shower) MatchColour(*shower, false, &TGameTuning::energyBonusColorMatchingShower);
    for (int i = 0; i < kGoalSlots; ++i)
      if (TNeedsBar* bar = GetNeedsBar(i)) bar->SetVisible(false);
    return;
  }
  showered_ = true;
  if (shower_) shower_->ReleaseCustomer();
  shower_.reset();
  showerExit_ = GetMiddle();
  if (energy_ > kShowerEffectEnergy)
    PlayEffect(energy_ > kShowerMoreEnergy ? kShowerMoreEffect : kShowerEffect, showerExit_.x, showerExit_.y);
  PlayOnce(kStateIdleOnce, 1);
  SetVisible(true);
}

void TBrellumCustomer::OnDisaster(int kind, int x, int y) {
  (void)x;
  (void)y;
  if (!IsVisible()) return;
  if (kind != kShowerDisasterNotice) {
    AddEnergy(-TuningInt(&TGameTuning::energyBonusDisaster));
    const TGamePoint at = GetPosition();
    LaunchIcon(kSadIcon, kSadIconScale, at.x, at.y - kIconRise);
  }
  RefreshEnergyBar();
}

void TBrellumCustomer::GiveItem(const std::shared_ptr<TRequestItem>& item, int kind) {
  // One who has turned to go is counted on the day's card already and takes nothing more: a
  // power bar finishing her goals would have her wait for the shower again, on her way out.
  if (!item || !TakesItems()) return;
  itemEnergy_ = item->GetEnergyValue();
  itemBonus_ = item->GetWorkoutBonus();
  const TItemKindInfo* info = ItemKindInfo(kind);
  const TItemUse use = UseOf(info);
  if (!LeavesUsedItem(use)) {
    ReceiveItem(kind);
    // Drunk or eaten: nothing is left of it to put down.
    if (LevelOf(*this)) LevelOf(*this)->RemoveRequestItem(item);
    return;
  }
  str caption;
  str text;
  if (use == TItemUse::kDry) {
    if (request_ == kind) {
      const int points = ScoreFor(*info, info->points, caption);
      text = ScoreText(points, info->scoreLabel);
      if (caption.length() > 0) {
        CountStatistic(info->requestChainStatistic);
        text += caption;
      }
    } else {
      // A towel nobody asked for is for sweat: it scores only for a customer in a panic.
      if (GetState() == kStatePanic) {
        const int points = ScoreFor(*info, &TGameTuning::scoringSweating, caption);
        text = ScoreText(points, info->scoreLabel) + caption;
      }
      CountStatistic(info->unaskedStatistic);
    }
  } else if (energy_ < maxEnergy_) {
    const int points = ScoreFor(*info, info->points, caption);
    text = ScoreText(points, info->scoreLabel) + caption;
  }
  ReceiveItem(kind);
  const TGamePoint at = GetPosition();
  ShowText(text, at.x + kItemTextX, at.y + kItemTextY);
  if (LevelOf(*this)) LevelOf(*this)->AddCleanupCount(1);

  // The used item is put down beside the machine, the next one lower, in three rows; a row
  // where an item still lies (left by whoever used the machine before) is passed over, as the
  // new one would hide it. With all three taken (nobody tidied up), it goes lower down beside
  // the machine, and only where even that is taken, half an item aside from the row it would
  // have had. Where that spot still lies on or under another item or something the player
  // clicks, it goes to the nearest spot where it shows whole and apart (PutDownOnFloor).
  item->ShowFrame(0, TRequestItem::kFrameWaiting);
  const TRect machineBounds = machine_ ? machine_->GetBounds(0) : TBrellumStateAnim::GetBounds(0);
  const int x = machineBounds.right + kUsedItemGap;
  const auto taken = [&](int offset) {
    if (!LevelOf(*this)) return false;
    const int y = machineBounds.top + offset;
    const auto& lying = LevelOf(*this)->GetFloorItems();
    return std::any_of(lying.begin(), lying.end(), [&](const std::shared_ptr<TRequestItem>& other) {
      const TGamePoint at = other->GetPosition();
      return other != item && std::abs(at.x - x) < kUsedItemGap && std::abs(at.y - y) < kUsedItemGap;
    });
  };
  const auto nextRow = [](int offset) {
    return offset + kUsedItemGap > kLastDropOffset ? kFirstDropOffset : offset + kUsedItemGap;
  };
  // Clear of the HUD's panel and above the screen's bottom edge.
  const auto onTheFloor = [&](int offset) {
    const TRect hud = TScoreBoard::CoveredFloor();
    const TRect spot(x, machineBounds.top + offset, x + kUsedItemSize, machineBounds.top + offset + kUsedItemSize);
    return !spot.Overlaps(hud) && spot.bottom <= hud.bottom;
  };
  int tried = 0;
  while (tried < kDropRows && taken(dropOffset_)) {
    dropOffset_ = nextRow(dropOffset_);
    ++tried;
  }
  TGamePoint place{x, machineBounds.top + dropOffset_};
  if (tried == kDropRows) {
    bool laid = false;
    for (int row = 1; row <= kLowerDropRows && !laid; ++row) {
      const int lower = kLastDropOffset + row * kUsedItemGap;
      if (!onTheFloor(lower) || taken(lower)) continue;
      place.y = machineBounds.top + lower;
      laid = true;
    }
    if (!laid) place.x += kUsedItemGap / 2;
  }
  // The item lies in the customer's level, whoever made it.
  if (LevelOf(*this)) item->SetGame(LevelOf(*this));
  item->PutDownOnFloor(place);
  dropOffset_ = nextRow(dropOffset_);
}

void TBrellumCustomer::ClearRequest() {
  request_ = kRequestNone;
  ShowOpenGoalBars(true);
  ShowBubble(BubbleIcon());
  alignPending_ = true;
}

void TBrellumCustomer::ReceiveItem(int kind) {
  int points = 0;
  str caption;
  str text;
  if (kind == kItemNone) {
    ClearRequest();
    PlaySound(kSoundWithdrawal);
  }
  const TItemKindInfo* info = ItemKindInfo(kind);
  // The scoreboard counts an item as given by its score type; one whose type is shared
  // is counted here.
  if (info && ItemKindOfScoreType(info->scoreType) != info) CountStatistic(info->givenStatistic);
  switch (UseOf(info)) {
    case TItemUse::kDrink:
      AddEnergy(itemEnergy_);
      PlaySound(kSoundDrink);
      ++watersReceived_;
      break;
    case TItemUse::kDry:
      ClearRequest();
      AddEnergy(itemEnergy_);
      PlaySound(kSoundDry);
      sweating_ = false;
      if (machine_) machine_->ResumeWorkout();
      break;
    case TItemUse::kBoost:
      if (request_ == kind) {
        ClearRequest();
        if (std::shared_ptr<TStations> bar = BarKeepingFor(kind)) bar->RemoveBarRequest();
      }
      AddEnergy(itemEnergy_);
      fillCarry_ = static_cast<float>(itemBonus_);
      itemBonus_ = 0;
      FillGoals();
      points = ScoreFor(*info, info->points, caption);
      text = ScoreText(points, info->scoreLabel) + caption;
      if (machine_) machine_->ResumeWorkout();
      PlaySound(kSoundBoost);
      break;
    case TItemUse::kPowerUp:
      points = ReceivePowerUp(*info, caption);
      text = ScoreText(points, info->scoreLabel) + caption;
      break;
    case TItemUse::kNone:
      break;
  }
  const TGamePoint at = GetPosition();
  if (points > 0) ShowText(text, at.x + kTextX, at.y);
}

int TBrellumCustomer::ScoreFor(const TItemKindInfo& item, float TGameTuning::*points, str& caption) {
  return points ? AddScoreFor(points, item.scoreType, caption) : 0;
}

int TBrellumCustomer::ReceivePowerUp(const TItemKindInfo& item, str& caption) {
  if (itemEnergy_ == kEnergyToFull) SetEnergy(maxEnergy_);
  if (itemEnergy_ == kEnergyFinishGoals) {
    for (int i = 0; i < kGoalSlots; ++i) {
      if (!IsGoalUsed(i)) continue;
      progress_[static_cast<size_t>(i)] = kGoalComplete;
      if (TNeedsBar* bar = GetNeedsBar(i)) {
        bar->SetValue(static_cast<int>(kGoalComplete));
        bar->SetVisible(false);
      }
    }
    FillGoals();
    AddEnergy(2);
    if (GetState() == kStateStretching || IsPickable()) {
      if (sweating_) StopSweating();
      if (AreAllGoalsDone() && !goalsDone_) FinishAllGoals();
    }
  }
  PlaySound(kSoundPowerUp);
  const int points = ScoreFor(item, item.points, caption);
  const TGamePoint at = GetPosition();
  ShowText(str(kTextOutline) + Label("workoutComplete"), at.x + kTextX, at.y + kPowerUpTextY);
  return points;
}

void TBrellumCustomer::SetPendingTasks(int count) {
  TBrellumStateAnim::SetPendingTasks(count);
  if (!taskBadge_) return;
  if (count > 0) {
    taskBadge_->SetVisible(true);
    taskBadge_->Play(0, 1);
  } else {
    taskBadge_->SetVisible(false);
  }
}

int TBrellumCustomer::PaymentDue() const {
  if (!showered_) return -kFleeBasePenalty - kFleeBasePenalty * (payment_ / kFleePenaltyStep);
  // Half a star per energy point; fewer stars pay less, none (or more than five) in full.
  const float stars = static_cast<float>(energy_) * 0.5f;
  float factor = 1.0f;
  if (stars >= 4.5f && stars <= 5.0f) factor = 1.0f;
  else if (stars >= 3.5f && stars <= 4.0f) factor = 0.8f;
  else if (stars >= 2.5f && stars <= 3.0f) factor = 0.6f;
  else if (stars >= 1.5f && stars <= 2.0f) factor = 0.4f;
  else if (stars >= 0.5f && stars <= 1.0f) factor = 0.2f;
  return static_cast<int>(factor * static_cast<float>(payment_));
}

int TBrellumCustomer::Pay() {
  str caption;
  int points = 0;
  if (showered_) {
    points = AddScore(PaymentDue(), kScorePayment, caption);
    PlaySound(kSoundPayment);
    if (energy_ <= 1)
      CountStatistic("++CustomersEnergy1");
    else if (energy_ >= 6)
      CountStatistic("++CustomersEnergy2");
  } else {
    CountStatistic(machine_ ? "++TotalCustomersLostOnMachine" : "++TotalCustomersLostInQueue");
    // She leaves asking for a towel, or sweating for want of one.
    if (request_ == kItemTowel || sweating_) level_support::CountUp(level_support::kTowelsMissed);
    points = AddScore(PaymentDue(), kScorePayment, caption);
    if (LevelOf(*this)) LevelOf(*this)->LoseEndlessLife();
    if (std::shared_ptr<TStations> bar = BarKeepingFor(request_)) bar->RemoveBarRequest();
    // Its order ends with the payment: the bar no longer keeps a glass for it, so Kesh
    // reaching it on its way out hands nothing over and keeps the glass for the next order.
    request_ = kRequestNone;
  }
  paymentCaption_ = caption;
  return points;
}
