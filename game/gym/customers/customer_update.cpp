// The customer's per-tick update: a dispatch on its animation state, the energy timers of
// waiting, anger and panic, the shower time, the workout tick, and walking out.
#include <algorithm>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/stations/req_bubble.h"

namespace {

constexpr int kTiredBelow = 5;
constexpr int kFlightSoundFrame = 6;

}  // namespace

void TBrellumCustomer::Update(int elapsedMs) {
  const int state = GetState();
  if (state == kStateNone) return;
  // Walking out removes the customer from the level's lists, perhaps the last owner but this.
  const std::shared_ptr<TBrellumCustomer> keepAlive = GetSelf();
  switch (state) {
    case kStateWaiting:
    case kStateHovered:
      UpdateWaiting(elapsedMs);
      break;
    case kStateAngry:
      UpdateAngry(elapsedMs);
      break;
    case kStatePanic:
      UpdatePanic(elapsedMs);
      break;
    case kStateIdleOnce:
      UpdateIdle(elapsedMs);
      break;
    case kStateCarried:
      break;  // held by the player: no timer runs
    case kStateStretching:
      UpdateStretching(elapsedMs);
      break;
    case kStateLeaving:
    case kStateFleeing:
      UpdateLeaving(elapsedMs);
      break;
    case kStateInShower:
      UpdateInShower(elapsedMs);
      break;
    default:
      if (IsWorkingOut()) {
        UpdateWorkout(elapsedMs);
        // A customer who panicked in this tick raises no request any more.
        if (IsWorkingOut()) CheckRequests();
      }
      break;
  }
  BlinkEnergyBar(elapsedMs);
  KeepBubbleClearOfMarks();
}

void TBrellumCustomer::ResetWaitTimer() { waitCountdownMs_ = waitDecayMs_; }

bool TBrellumCustomer::IsBelowQuarter() const {
  return static_cast<float>(energy_) < static_cast<float>(maxEnergy_) * 0.25f;
}

bool TBrellumCustomer::WaitTimerRanOut(int elapsedMs) {
  waitCountdownMs_ -= elapsedMs;
  // A type without a waiting period loses nothing while it waits (instead of every tick).
  if (waitDecayMs_ <= 0 || waitCountdownMs_ >= 1) return false;
  waitCountdownMs_ = waitDecayMs_;
  return true;
}

void TBrellumCustomer::UpdateWaiting(int elapsedMs) {
  if (!IsVisible()) return;
  if (showered_) {
    waitCountdownMs_ = waitDecayMs_;
    PlayOnce(kStateLeaving, 1);
    TallyOnce(kTallyServed);
    return;
  }
  if (request_ == kRequestNone) {
    if (machine_) AlignToMachine();
    if (WaitTimerRanOut(elapsedMs)) AddEnergy(-1);
  } else {
    requestCountdownMs_ -= elapsedMs;
    if (requestCountdownMs_ < 1) {
      requestCountdownMs_ = TuningInt(&TGameTuning::requestTimerDelay);
      AddEnergy(-TuningInt(&TGameTuning::heartLostOnRequestDelay));
      BlinkBubble(kRequestShower);
    }
  }
  if (IsBelowQuarter() && GetState() != kStateAngry) {
    waitCountdownMs_ = waitDecayMs_;
    SetState(kStateAngry);
  }
}

void TBrellumCustomer::UpdateAngry(int elapsedMs) {
  const bool ranOut = WaitTimerRanOut(elapsedMs);
  if (static_cast<float>(energy_) > static_cast<float>(maxEnergy_) * 0.25f) {
    waitCountdownMs_ = waitDecayMs_;
    SetState(kStateWaiting);
    return;
  }
  if (ranOut) {
    AddEnergy(-1);
    BlinkBubble(kRequestShower);
  }
  if (energy_ == 0) Panic();
  if (!IsPlaying(0) && GetState() == kStateAngry) {
    waitCountdownMs_ = waitDecayMs_;
    SetState(IsBelowQuarter() ? kStateAngry : kStateWaiting);
  }
}

void TBrellumCustomer::Panic() {
  fleeCountdownMs_ = TuningInt(&TGameTuning::fleeInPanicTimerDelay);
  PlaySound(kSoundPanic);
  SetState(kStatePanic);
  // Out of hearts in the player's hand, she leaves it: the release to come finds her running
  // off and leaves her be, and she must not read as carried while she goes.
  carried_ = false;
  refusedLook_ = false;
  // Out of hearts she is picked up no more, so the shower she asks for is out of reach, and
  // off her machine Kesh brings her nothing: her bubble goes as she turns to go. On her
  // machine, an item she asked for still reaches her in these moments, and the bubble says
  // which.
  if (request_ <= kRequestShower || !machine_) ShowBubble(kRequestNone);
}

void TBrellumCustomer::PanicOnMachine() {
  if (energyBar_) {
    const TGamePoint hearts = EnergyBarPlace();
    energyBar_->SetPosition(static_cast<float>(hearts.x), static_cast<float>(hearts.y), 0);
  }
  Panic();
  if (machine_) machine_->PlayLoop(TMachines::kStateNormal);
}

void TBrellumCustomer::UpdatePanic(int elapsedMs) {
  waitCountdownMs_ -= elapsedMs;
  if (waitCountdownMs_ < 1) {
    waitCountdownMs_ = waitDecayMs_;
    if (bubble_ && bubble_->IsVisible() && energy_ < 1 && request_ > 0) BlinkBubble(kRequestShower + 1);
  }
  fleeCountdownMs_ -= elapsedMs;
  if (fleeCountdownMs_ > 0) return;
  fleeCountdownMs_ = 0;
  if (GetState() == kStateFleeing) return;
  if (energyBar_) RemoveChild(energyBar_);
  if (marksPlate_) RemoveChild(marksPlate_);
  for (int i = 0; i < kGoalSlots; ++i)
    if (needsBars_[static_cast<size_t>(i)]) RemoveChild(needsBars_[static_cast<size_t>(i)]);
  // What she asked for can no longer be brought: her bubble goes as she turns to go.
  nextWorkout_ = kNoGoal;
  ShowBubble(kRequestNone);
  PlayOnce(kStateFleeing, 1);
  TallyOnce(kTallyLost);
  // It pays what giving up costs and says goodbye as it turns to go, over itself: once it is
  // gone, the line moves up into its place, and a word there would be another customer's.
  PayAndSayGoodbye(GetMiddle());
}

void TBrellumCustomer::UpdateIdle(int elapsedMs) {
  (void)elapsedMs;
  if (IsPlaying(0) || GetState() != kStateIdleOnce) return;
  waitCountdownMs_ = waitDecayMs_;
  SetState(kStateWaiting);
}

void TBrellumCustomer::UpdateStretching(int elapsedMs) {
  (void)elapsedMs;
  BlinkBubble(kRequestShower);
  if (energy_ < 1) PanicOnMachine();
}

void TBrellumCustomer::UpdateInShower(int elapsedMs) {
  showerCountdownMs_ -= elapsedMs;
  if (showerCountdownMs_ >= 1) return;
  // It steps out where it showered, then joins the line of those leaving: its smiley rises
  // over its own stall, not over the stall the line stands before.
  UseShower(false, shower_);
  if (LevelOf(*this))
    if (std::shared_ptr<TWaitingLine> line = LevelOf(*this)->GetWaitingLine()) {
      line->AddToSecondLine(GetSelf());
      line->LayoutSecondLine();
    }
}

void TBrellumCustomer::UpdateWorkout(int elapsedMs) {
  if (carried_) return;
  fillCountdownMs_ -= elapsedMs;
  sweatCountdownMs_ -= elapsedMs;
  if (fillCountdownMs_ < 1) {
    fillCountdownMs_ = kFillPeriodMs;
    FillGoals();
  }
  if (energy_ < kTiredBelow) {
    if (GetState() == workoutState_) SetState(tiredState_);
  } else if (GetState() == tiredState_) {
    SetState(workoutState_);
  }
  // A customer whose last goal on this machine was reached in this tick has stopped: a sweat
  // threshold passed at that moment waits for the next machine, or the customer would sweat
  // on a seat with nothing left to fill and never leave it.
  if (sweaty_ == 1 && IsWorkingOut()) UpdateSweating();
  if (energy_ == 0) PanicOnMachine();
}

void TBrellumCustomer::UpdateLeaving(int elapsedMs) {
  (void)elapsedMs;
  if (!showered_ && GetFrame() == kFlightSoundFrame) PlaySound(kSoundFlight);
  if (IsPlaying(0) || gone_) return;
  if (LevelOf(*this) && LevelOf(*this)->GetHoveredCustomer().get() == this && LevelOf(*this)->GetCursorKind() != 0) LevelOf(*this)->SetCursor(0);
  const std::shared_ptr<TBrellumCustomer> self = GetSelf();
  if (LevelOf(*this)) {
    if (std::shared_ptr<TWaitingLine> line = LevelOf(*this)->GetWaitingLine()) {
      line->RemoveFromSecondLine(self);
      line->LayoutSecondLine();
      line->RemoveFromQueue(self);
      line->LayoutQueue();
    }
    LevelOf(*this)->RemoveCustomer(self);
  }
  SetVisible(false);
  SetPosition(kGoneX, kGoneY);
  gone_ = true;

  // One who gave up has paid already, as it turned to go.
  if (showered_) PayAndSayGoodbye(showerExit_);
  if (machine_) machine_->ReleaseCustomer();
  machine_.reset();
}

void TBrellumCustomer::TallyOnce(int outcome) {
  // One customer, one line of the day's card, whichever way she leaves.
  if (tallied_) return;
  tallied_ = true;
  if (LevelOf(*this)) LevelOf(*this)->CountCustomer(outcome);
}

void TBrellumCustomer::PayAndSayGoodbye(const TGamePoint& at) {
  const int points = Pay();
  // The amount is what the cash changed by: a walk-out when the cash is gone costs nothing,
  // and says only goodbye.
  if (points == 0 && showered_) return;
  str text = str(kTextOutline);
  if (points != 0) text += str::Format(points > 0 ? "+%d<br>" : "%d<br>", points);
  // A payment thanks; "Bye!" is kept for one who walks out.
  text += Label(showered_ ? "customer.thanks" : "customer.leaving") + paymentCaption_;
  ShowText(text, at.x, at.y);
}

void TBrellumCustomer::BlinkEnergyBar(int elapsedMs) {
  blinkCountdownMs_ -= elapsedMs;
  if (blinkCountdownMs_ > 0) return;
  blinkCountdownMs_ = kBlinkPeriodMs;
  if (energyBar_) energyBar_->SetBlink(blinkPhase_);
  blinkPhase_ = !blinkPhase_;
}

void TBrellumCustomer::BlinkBubble(int minRequest) {
  if (!bubble_ || !bubble_->IsVisible()) return;
  // The workout she waits for blinks as the shower's bubble does: it asks nothing of Kesh.
  const int asked = request_ != kRequestNone || nextWorkout_ == kNoGoal ? request_ : int{kRequestShower};
  if (energy_ < 1 && asked >= minRequest) {
    const int frame = bubble_->GetFrame();
    bubble_->ShowFrame(0, frame == 2 || frame == 0 ? 1 : 2);
  } else if (energy_ > 0 && asked >= kRequestShower) {
    bubble_->ShowFrame(0, 0);
  }
}
