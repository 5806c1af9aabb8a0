// The player's mouse on a customer: pressing picks a waiting customer up, moving drags it
// (after 30 px) or highlights a waiting customer under the pointer, releasing puts it back
// where it was picked up unless a machine or the shower has seated it first. A press and
// release without a drag is a click on the customer: served at its place, or answered with
// a word.
#include <cstdlib>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/object_kinds.h"

namespace {

constexpr int kHitWidenLeft = 10;
constexpr int kHitWidenRight = 20;
constexpr int kNearHomeSquared = 20;
// What a click on a customer who has no place in the gym says: Kesh serves customers only
// where they work out.
constexpr const char* kClickNeedsSeatLabel = "clickNeedsSeat";
// ... or that nothing can be done for one who is out of hearts and about to run off,
constexpr const char* kClickOutOfHeartsLabel = "clickOutOfHearts";
// ... or for one on the way out after the shower.
constexpr const char* kClickDoneLabel = "clickDone";
// A drag from a customer on a machine mid-workout: she stays until it is done.
constexpr const char* kDragWorkingOutLabel = "dragWorkingOut";

enum Cursor : int { kCursorNormal = 0, kCursorOver = 1, kCursorHolding = 2 };

}  // namespace

TRect TBrellumCustomer::GetHitRect() {
  const TRect frame = TBrellumStateAnim::GetBounds(0);
  // One walking up the waiting line to her new spot is taken only where she is drawn: the
  // room the hit area gives beside her reaches the spot ahead of her, where the player may be
  // aiming at the customer who has just left it.
  if (IsWalkingUpTheLine()) return frame;
  return TRect(frame.left - kHitWidenLeft, frame.top, frame.right + kHitWidenRight, frame.bottom);
}

bool TBrellumCustomer::IsWalkingUpTheLine() const {
  const TGamePoint at = GetPosition();
  return inLine_ && !machine_ && !carried_ && IsVisible() && at.y == homeY_ && at.x != homeX_;
}

TGamePoint TBrellumCustomer::GetMiddle() {
  const TRect frame = TBrellumStateAnim::GetBounds(0);
  if (frame.right <= frame.left || frame.bottom <= frame.top) return GetPosition();
  return TGamePoint{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

bool TBrellumCustomer::IsInHitRect(const TGamePoint& point) {
  const TRect hit = GetHitRect();
  return point.x >= hit.left && point.x < hit.right && point.y >= hit.top && point.y < hit.bottom;
}

void TBrellumCustomer::SetGameCursor(int kind) {
  if (LevelOf(*this)) LevelOf(*this)->SetCursor(kind);
}

int TBrellumCustomer::GameCursor() const { return LevelOf(*this) ? LevelOf(*this)->GetCursorKind() : kCursorNormal; }

bool TBrellumCustomer::OnMouseDown(const TGamePoint& point) { return IsInHitRect(point) && TakePress(point); }

bool TBrellumCustomer::TakePress(const TGamePoint& point) {
  if (!IsVisible() || request_ > kRequestShower) return false;
  if (!IsPickable() && !IsStretching()) return false;
  // A showered customer is on its way out: it is not taken (nor marked as carried, which
  // would leave the holding cursor behind).
  if (showered_) return false;
  pressX_ = point.x;
  pressY_ = point.y;
  carried_ = true;
  draggedAway_ = false;
  refusedLook_ = false;
  SetGameCursor(kCursorHolding);
  const TGamePoint at = GetPosition();
  grabOffsetX_ = point.x - at.x;
  grabOffsetY_ = point.y - at.y;
  homeX_ = at.x;
  homeY_ = at.y;
  return true;
}

bool TBrellumCustomer::OnMouseMove(const TGamePoint& point) {
  if (!IsVisible() || request_ > kRequestShower) return false;
  const int state = GetState();
  // Carried off, she may be in a workout pose: a machine she was just over showed her on it,
  // and lets go of her only after she has been offered this move. She follows the pointer
  // all the same, or she would stay drawn on that machine while the pointer is elsewhere.
  const bool shownOnAMachine = draggedAway_ && IsWorkingOut();
  if (carried_ && !showered_ && (IsPickable() || IsStretching() || shownOnAMachine)) {
    // Over the floor until a place under the pointer says otherwise (places hear the move
    // after her).
    refusedLook_ = false;
    if (std::abs(point.x - pressX_) < kDragThreshold && std::abs(point.y - pressY_) < kDragThreshold) {
      if (machine_) {
        SetPosition(static_cast<float>(homeX_), static_cast<float>(homeY_));
        alignPending_ = true;
        AlignToMachine();
      }
      return true;
    }
    const bool leavesHerPlace = !draggedAway_;
    draggedAway_ = true;
    // Carried off, she hangs under the pointer: her stretching pose would show her sitting on
    // whatever she passes. Only a place that would take her shows her in its pose again, and
    // the mat takes her back into it when she is let go anywhere else.
    if (state == kStateHovered || (leavesHerPlace && state == kStateStretching)) SetState(kStateCarried);
    SetGameCursor(kCursorHolding);
    if (machine_ && state != kStateWaiting && state != kStateIdleOnce && state != kStateHovered)
      machine_->PlayLoop(TMachines::kStateNormal);
    SetPosition(static_cast<float>(point.x - grabOffsetX_), static_cast<float>(point.y - grabOffsetY_));
    return true;
  }
  if (IsInHitRect(point) && state != kStateInShower && !IsLeaving() && state != kStatePanic) {
    if (showered_) return false;
    hovered_ = true;
    if (GameCursor() == kCursorNormal && !IsWorkingOut()) SetGameCursor(kCursorOver);
    const bool nobodyCarried = !LevelOf(*this) || !LevelOf(*this)->GetSelectedCustomer();
    if (state <= kStateIdleOnce && nobodyCarried && !machine_) {
      if (state != kStateHovered) SetState(kStateHovered);
      return true;
    }
    return false;
  }
  if (hovered_) {
    if (showered_) return false;
    hovered_ = false;
    if (GameCursor() != kCursorHolding) SetGameCursor(kCursorNormal);
  }
  if (!showered_ && (state == kStateHovered || state == kStateCarried)) {
    waitCountdownMs_ = waitDecayMs_;
    SetState(kStateWaiting);
    return true;
  }
  return false;
}

bool TBrellumCustomer::OnMouseUp(const TGamePoint& point) {
  if (!IsVisible() || request_ > kRequestShower || !carried_ || showered_) return false;
  const int state = GetState();
  if (state == kStateInShower || IsLeaving() || state == kStatePanic) return false;
  SetGameCursor(IsInHitRect(point) ? kCursorOver : kCursorNormal);
  if (machine_ && request_ <= kRequestShower && machine_->GetWorkOutType() == kWorkoutMat) machine_->ResumeWorkout();
  if (!machine_) SetState(kStateWaiting);
  SetPosition(static_cast<float>(homeX_), static_cast<float>(homeY_));
  carried_ = false;
  refusedLook_ = false;
  return true;
}

bool TBrellumCustomer::IsUnderPointer(const TGamePoint& point) {
  return IsVisible() && !gone_ && IsInHitRect(point);
}

bool TBrellumCustomer::EndsClick(const TGamePoint& press, const TGamePoint& release) const {
  if (carried_ && draggedAway_) return false;
  return std::abs(release.x - press.x) < kDragThreshold && std::abs(release.y - press.y) < kDragThreshold;
}

bool TBrellumCustomer::AnswersPressAtOnce() const { return !machine_ && (IsOutOfPlay() || showered_); }

void TBrellumCustomer::OnClicked() {
  // Seated (until it has walked off its machine), the customer is served at its place: the
  // click is the one its machine takes, where a job Kesh refuses says why itself. One running
  // off is served nowhere any more: the word below says why.
  if (machine_ && !IsLeaving()) {
    machine_->OnClicked();
    return;
  }
  const char* why = kClickNeedsSeatLabel;
  if (showered_ || GetState() == kStateLeaving)
    why = kClickDoneLabel;
  else if (IsPanicking() || GetState() == kStateFleeing)
    why = kClickOutOfHeartsLabel;
  const TRect frame = GetBounds(0);
  const int x = (frame.left + frame.right) / 2;
  const int y = (frame.top + frame.bottom) / 2;
  ShowText(str(kTextOutline) + Label(why) + "</outline>", x, y);
}

bool TBrellumCustomer::SayWhyNotCarried() {
  if (!IsVisible() || carried_ || showered_) return false;
  const char* why = nullptr;
  if (IsPanicking() || GetState() == kStateFleeing)
    why = kClickOutOfHeartsLabel;
  else if (const TItemKindInfo* asked = machine_ && request_ > kRequestShower ? ItemKindInfo(request_) : nullptr)
    why = asked->wantedLabel;
  else if (machine_ && IsWorkingOut())
    why = kDragWorkingOutLabel;
  if (!why) return false;
  const TRect frame = GetBounds(0);
  ShowText(str(kTextOutline) + Label(why) + "</outline>", (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
  return true;
}

void TBrellumCustomer::SayWhyNotDropped(const TGamePoint& point) {
  const char* why = kClickNeedsSeatLabel;
  if (IsPanicking() || GetState() == kStateFleeing)
    why = kClickOutOfHeartsLabel;
  else if (AreGoalsOfKindDone(kWorkoutBoth))
    why = StillToDoLabel(*this);
  ShowText(str(kTextOutline) + Label(why) + "</outline>", point.x, point.y);
}

bool TBrellumCustomer::IsNearTarget() {
  if (!machine_ || !carried_) return false;
  const TGamePoint at = GetPosition();
  const int dx = at.x - homeX_;
  const int dy = at.y - homeY_;
  return dx * dx + dy * dy < kNearHomeSquared;
}
