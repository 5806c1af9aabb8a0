// The player's input: presses, releases and moves offered to the gym's object lists, and
// the keys (pause and the developer keys).
#include "core/ui/window_manager.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/score_types.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/profile/game_profile.h"

namespace {

TGamePoint ToGame(const TWindowPoint& point) { return TGamePoint{point.x, point.y}; }

template <class T>
std::shared_ptr<T> InPlay(const std::shared_ptr<T>& object) {
  return object;
}
template <class T>
std::shared_ptr<T> InPlay(const TObjectLink<T>& link) {
  return link.lock();
}

// Offers the event to the list in order until one object takes it; answers the taker. An
// object that has left play is passed over.
template <class List, class Offer>
auto FirstTaker(const List& list, Offer&& offer) -> decltype(InPlay(list.front())) {
  // A copy: a handler may change the level's lists.
  const List objects = list;
  for (const auto& entry : objects)
    if (const auto object = InPlay(entry); object && offer(*object)) return object;
  return nullptr;
}

}  // namespace

bool TGame::OnMouseDown(const TWindowPoint& point) {
  if (model_->state_ == kLevelLoading || model_->state_ == kLevelInterlude) return true;
  const bool blocking = model_->tutorialRunning_ && !model_->cleanupHint_ && tutorial_ && tutorial_->IsBlocking();
  if ((blocking || model_->tutorialFilter_) && tutorial_) {
    tutorial_->OnMouseDown(point);
    return true;
  }
  const TGamePoint p = ToGame(point);
  FirstTaker(model_->machines_, [&](TMachines& m) { return m.OnMouseDownCarrying(p, model_->carried_); });
  FirstTaker(model_->stations_, [&](TStations& s) { return s.OnMouseDown(p); });
  FirstTaker(model_->showers_, [&](TShower& s) { return s.OnMouseDownCarrying(p, model_->carried_); });
  FirstTaker(model_->requestItems_, [&](TRequestItem& i) { return i.OnMouseDown(p); });
  if (auto customer = FirstTaker(model_->customers_, [&](TBrellumCustomer& c) { return c.OnMouseDown(p); })) {
    model_->carried_ = customer;
    // The release that ends the carry comes here wherever it happens: over a button of the
    // level screen, or off the window.
    SetMouseCapture(this, true);
  }
  return true;
}

bool TGame::OnMouseUp(const TWindowPoint& point) {
  SetMouseCapture(this, false);
  if (model_->state_ == kLevelLoading || model_->state_ == kLevelInterlude) return true;
  const bool blocking = model_->tutorialRunning_ && !model_->cleanupHint_ && tutorial_ && tutorial_->IsBlocking();
  if ((blocking || model_->tutorialFilter_) && tutorial_) {
    tutorial_->OnMouseUp(point);
    return true;
  }
  const TGamePoint p = ToGame(point);
  FirstTaker(model_->machines_, [&](TMachines& m) { return m.OnMouseUpCarrying(p, model_->carried_); });
  FirstTaker(model_->stations_, [&](TStations& s) { return s.OnMouseUp(p); });
  if (FirstTaker(model_->showers_, [&](TShower& s) { return s.OnMouseUpCarrying(p, model_->carried_); }) &&
      model_->carried_)
    model_->carried_.reset();
  if (FirstTaker(model_->customers_, [&](TBrellumCustomer& c) { return c.OnMouseUp(p); })) model_->carried_.reset();
  return true;
}

void TGame::LetGoOfCustomerOutOfPlay() {
  if (!model_->carried_ || !model_->carried_->IsOutOfPlay()) return;
  model_->carried_.reset();
  SetCursor(0);
}

bool TGame::OnMouseLeave() {
  // Still holding the pointer, the level only lost sight of it: the carry goes on. Having
  // lost the hold means a window came over the level (a pause screen, a dialog); the
  // release goes to that window, so the carried customer goes back now.
  TWindowManager* manager = GetInstalledWindowManager();
  if (model_->carried_ && !(manager && manager->HoldsMouse(this))) PutBackCarried();
  return false;
}

bool TGame::OnMouseMove(const TWindowPoint& point) {
  if (model_->state_ == kLevelLoading || model_->state_ == kLevelInterlude) return true;
  if (model_->state_ == kLevelUpgradeScreen && IsButtonShown("ContinueTutorial") && !model_->tutorialFilter_)
    return true;
  if (model_->tutorialRunning_ && tutorial_ && tutorial_->IsBlocking()) {
    tutorial_->OnMouseMove(point);
    return true;
  }
  const TGamePoint p = ToGame(point);
  if (auto customer = FirstTaker(model_->customers_, [&](TBrellumCustomer& c) { return c.OnMouseMove(p); }))
    model_->hovered_ = customer;
  for (const auto& shower : TLevelModel::ShowerList(model_->showers_)) shower->OnMouseMoveCarrying(p, model_->carried_);
  for (const auto& machine : TLevelModel::MachineList(model_->machines_))
    machine->OnMouseMoveCarrying(p, model_->carried_);
  for (const auto& station : TLevelModel::StationList(model_->stations_)) station->OnMouseMove(p);
  return true;
}

bool TGame::OnKeyDown(char key, int modifiers) {
  if (key == 27) {
    Pause();
    return true;
  }
  TGameProfile* profile = GetGameProfile();
  if (!profile || !profile->IsCheatMode()) return false;
  // An upper-case letter matches with any modifiers, a lower-case one only under Ctrl alone.
  const auto is = [&](char upper) {
    return key == upper || (key == static_cast<char>(upper - 'A' + 'a') && modifiers == 2);
  };
  if (key == '1') {
    str chain;
    if (model_->scoreBoard_) model_->scoreBoard_->AddScore(1000, kScoreUnchained, chain);
  } else if (is('W')) {
    ClearLevel();
    model_->state_ = kLevelWon;
  } else if (is('L')) {
    ClearLevel();
    model_->state_ = kLevelLost;
  } else if (is('S')) {
    model_->effects_->PlayScript("fx/fx_sweating.lua", nullptr);
  }
  return false;
}
