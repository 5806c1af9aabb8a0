// The player's input: presses, releases and moves offered to the gym's object lists, and
// the keys (pause and the developer keys).
#include "core/ui/window_manager.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machine_under_pointer.h"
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

// Only a day under way takes orders. Before it begins its intro card stands over the gym, and
// once it is over its won or lost card does; the card takes no presses of its own, and a press
// beside it would put up ticks for jobs the player never meant to give, or nobody does.
bool IsCardUp(int state) { return state == kLevelIntro || state == kLevelWon || state == kLevelLost; }

}  // namespace

TGame::CustomerList TGame::CustomersTopFirst() const {
  const std::vector<TSprite*> order = SceneOrder();
  const std::shared_ptr<TBrellumCustomer> above = CustomerAboveScene();
  // Not drawn by the scene (on the way in or out): below all of those drawn, in list order.
  const auto rank = [&](const std::shared_ptr<TBrellumCustomer>& customer) {
    if (customer == above) return static_cast<int>(order.size());
    const auto at = std::find(order.begin(), order.end(), customer.get());
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
  };
  CustomerList customers = model_->GetCustomers();
  std::stable_sort(customers.begin(), customers.end(),
                   [&](const auto& a, const auto& b) { return rank(a) > rank(b); });
  return customers;
}

bool TGame::OnMouseDown(const TWindowPoint& point) {
  model_->RecordPointer(ToGame(point));
  pressedCustomer_.reset();
  pressedMachine_.reset();
  pressAnswered_ = false;
  const int state = model_->GetState();
  if (state == kLevelLoading || state == kLevelInterlude || IsCardUp(state)) return true;
  const bool blocking =
      model_->IsTutorialRunning() && !model_->IsCleanupHintOn() && tutorial_ && tutorial_->IsBlocking();
  if ((blocking || model_->IsTutorialFilterOn()) && tutorial_) {
    tutorial_->OnMouseDown(point);
    // As in play, the release ending the lesson's carry comes here wherever it happens.
    if (tutorial_->GetHeldCustomer()) SetMouseCapture(this, true);
    return true;
  }
  const TGamePoint p = ToGame(point);
  // An item on the floor is what the player sees where it lies: the one drawn on top there
  // takes the press alone, and its release is no click on what lies under it.
  if (const std::shared_ptr<TRequestItem> item = FloorItemAt(p); item && item->OnMouseDown(p)) {
    pressAnswered_ = true;
    return true;
  }
  // Read afresh for each object: a handler may change it.
  const auto carried = [this] { return model_->GetSelectedCustomer(); };
  // Every list is offered the press. A machine takes a press without doing anything: what a
  // press on it means comes with the release.
  const bool onMachine =
      !!FirstTaker(model_->GetMachines(), [&](TMachines& m) { return m.OnMouseDownCarrying(p, carried()); });
  if (onMachine) pressedMachine_ = MachineUnderPointer(model_->GetMachines(), p, carried());
  bool acted = false;
  acted |= !!FirstTaker(model_->GetStations(), [&](TStations& s) { return s.OnMouseDown(p); });
  acted |= !!FirstTaker(model_->GetShowers(), [&](TShower& s) { return s.OnMouseDownCarrying(p, carried()); });
  acted |=
      !!FirstTaker(model_->GetRequestItems(), [&](TRequestItem& i) { return !i.LiesOnFloor() && i.OnMouseDown(p); });
  // Just as the line moves up, a press goes to the customer the player saw there, not to
  // the one walking into her place.
  std::shared_ptr<TBrellumCustomer> picked;
  if (const auto line = model_->GetWaitingLine())
    if (const auto stood = line->StoodJustNowAt(p); stood && stood->TakePress(p)) picked = stood;
  // Otherwise the customer drawn on top under the pointer is the one pressed: one working out
  // is not picked up, and neither is one she stands over.
  const std::shared_ptr<TBrellumCustomer> onTop =
      FirstTaker(CustomersTopFirst(), [&](TBrellumCustomer& c) { return c.IsUnderPointer(p); });
  if (!picked && onTop && onTop->OnMouseDown(p)) picked = onTop;
  if (picked) {
    model_->SetSelectedCustomer(picked);
    // The release that ends the carry comes here wherever it happens: over a button of the
    // level screen, or off the window.
    SetMouseCapture(this, true);
  }
  // The customer under a press that nothing else acted on, picked up or not (one working out
  // is not): its release close by is a click on that customer.
  if (!acted) {
    pressedCustomer_ = picked ? picked : onTop;
    pressPoint_ = p;
    // One out of play and seated nowhere is neither picked up nor served: the press is
    // answered over her now, and its release is no drop and no click on what lies under it.
    // Passing over a machine with a job for Kesh, she leaves the click to the machine.
    const std::shared_ptr<TBrellumCustomer> pressed = pressedCustomer_.lock();
    const auto machine = MachineUnderPointer(model_->GetMachines(), p, carried());
    if (!picked && pressed && pressed->AnswersPressAtOnce() && !(machine && machine->HasJobForClick())) {
      pressedCustomer_.reset();
      pressAnswered_ = true;
      pressed->OnClicked();
      return true;
    }
  }
  const bool taken = onMachine || acted || picked;
  if (taken) return true;
  // A click nothing took on the snack cart beside its bar is a click on the cart: it fetches
  // the bar or says the cart is making one.
  if (FirstTaker(model_->GetStations(), [&](TStations& s) { return s.OnCounterPicturePress(p); })) return true;
  // On the bar's counter before the snack cart comes, it says why nothing happens rather
  // than nothing.
  if (auto bar = FirstTaker(model_->GetStations(), [&](TStations& s) { return s.IsOnEmptyCounter(p); }))
    bar->SayCounterEmpty();
  return true;
}

bool TGame::OnMouseUp(const TWindowPoint& point) {
  model_->RecordPointer(ToGame(point));
  SetMouseCapture(this, false);
  const std::shared_ptr<TBrellumCustomer> pressed = pressedCustomer_.lock();
  pressedCustomer_.reset();
  const std::shared_ptr<TMachines> pressedMachine = pressedMachine_.lock();
  pressedMachine_.reset();
  const bool answered = pressAnswered_;
  pressAnswered_ = false;
  const int state = model_->GetState();
  if (state == kLevelLoading || state == kLevelInterlude || answered) return true;
  // With a card up a release only lets go of a customer still in hand, back where it was
  // picked up.
  const bool cardUp = IsCardUp(state);
  if (cardUp && !model_->GetSelectedCustomer()) return true;
  const bool blocking =
      model_->IsTutorialRunning() && !model_->IsCleanupHintOn() && tutorial_ && tutorial_->IsBlocking();
  if ((blocking || model_->IsTutorialFilterOn()) && tutorial_) {
    tutorial_->OnMouseUp(point);
    return true;
  }
  const TGamePoint p = cardUp ? TGamePoint{0, 0} : ToGame(point);
  // Read afresh for each object: a handler may change it.
  const auto carried = [this] { return model_->GetSelectedCustomer(); };
  const auto putDown = [&] {
    if (FirstTaker(model_->GetCustomers(), [&](TBrellumCustomer& c) { return c.OnMouseUp(p); }))
      model_->SetSelectedCustomer(nullptr);
  };
  // A press on a customer released close by, never dragged away, is a click on that customer
  // and no drop: picked up, it goes back where it stood, and the click is its own, wherever
  // its picture lies over another machine's area. It is served at its place or answered.
  // One only passing over a machine (not seated anywhere, not picked up: on the way out, or
  // running off) leaves the click to the machine when it has a job for Kesh: the player
  // clicked the machine, and the passer-by would only say why nothing can be done for her.
  const auto machine = MachineUnderPointer(model_->GetMachines(), p, carried());
  const bool passingOverAJob = pressed && pressed != carried() && !pressed->GetMachine() && machine &&
                               machine->HasJobForClick();
  if (pressed && !cardUp && !passingOverAJob && pressed->EndsClick(pressPoint_, p)) {
    putDown();
    pressed->OnClicked();
    return true;
  }
  // A drag from a customer who could not be taken along (out of hearts, waiting for what she
  // asked for, working out): the player meant to move her, and is told why she stays.
  if (pressed && !cardUp && !passingOverAJob && pressed != carried() && pressed->SayWhyNotCarried()) return true;
  // The machine the pointer showed her on is the one that takes her. With nobody carried the
  // release is a click on the machine only where the press began on it: a press beside it
  // (on a customer the line had just moved on) dragged over it means nothing there.
  if (machine && (carried() || machine == pressedMachine)) machine->OnMouseUpCarrying(p, carried());
  FirstTaker(model_->GetStations(), [&](TStations& s) { return s.OnMouseUp(p); });
  const std::shared_ptr<TBrellumCustomer> dropped = carried();
  const bool inAStall = FirstTaker(model_->GetShowers(), [&](TShower& s) { return s.OnMouseUpCarrying(p, carried()); }) != nullptr;
  if (inAStall && carried()) model_->SetSelectedCustomer(nullptr);
  // Let go where no machine, mat or stall answered (over the floor, a station, the bar's
  // counter), she goes back all the same, and the player is told why: let go off the window
  // (the carry holds the pointer), at the edge nearest the drop, where it can be read.
  if (dropped && !cardUp && !machine && !inAStall) dropped->SayWhyNotDropped(model_->WithinView(p));
  putDown();
  return true;
}

void TGame::LetGoOfCustomerOutOfPlay() {
  if (!model_->GetSelectedCustomer() || !model_->GetSelectedCustomer()->IsOutOfPlay()) return;
  model_->SetSelectedCustomer(nullptr);
  SetCursor(0);
}

bool TGame::OnMouseLeave() {
  // Still holding the pointer, the level only lost sight of it: the carry goes on. Having
  // lost the hold means a window came over the level (a pause screen, a dialog); the
  // release goes to that window, so the carried customer goes back now.
  TWindowManager* manager = GetInstalledWindowManager();
  const bool held = manager && manager->HoldsMouse(this);
  if (!held) model_->RecordPointer(std::nullopt);
  if (IsCarrying() && !held) PutBackCarried();
  return false;
}

bool TGame::IsCarrying() const {
  return model_->GetSelectedCustomer() || (tutorial_ && tutorial_->GetHeldCustomer());
}

bool TGame::OnMouseMove(const TWindowPoint& point) {
  model_->RecordPointer(ToGame(point));
  const int state = model_->GetState();
  if (state == kLevelLoading || state == kLevelInterlude || IsCardUp(state)) return true;
  if (model_->GetState() == kLevelUpgradeScreen && IsButtonShown("ContinueTutorial") && !model_->IsTutorialFilterOn())
    return true;
  if (model_->IsTutorialRunning() && tutorial_ && tutorial_->IsBlocking()) {
    tutorial_->OnMouseMove(point);
    return true;
  }
  const TGamePoint p = ToGame(point);
  if (auto customer = FirstTaker(CustomersTopFirst(), [&](TBrellumCustomer& c) { return c.OnMouseMove(p); }))
    model_->SetHoveredCustomer(customer);
  for (const auto& shower : TLevelModel::ShowerList(model_->GetShowers()))
    shower->OnMouseMoveCarrying(p, model_->GetSelectedCustomer());
  MovePointerOverMachines(model_->GetMachines(), p, model_->GetSelectedCustomer());
  for (const auto& station : TLevelModel::StationList(model_->GetStations())) station->OnMouseMove(p);
  return true;
}

bool TGame::OnKeyDown(char key, int modifiers) {
  if (key == 27) {
    // A day that is over (its end cheered, its won or lost card up) has nothing to pause:
    // the pause would offer to go back to work.
    const int state = model_->GetState();
    if (state != kLevelInterlude && state != kLevelWon && state != kLevelLost) Pause();
    return true;
  }
  TGameProfile* profile = GetGameProfile();
  if (!profile || !profile->IsCheatMode()) return false;
  // Only a day under way: on a card a win or a loss would slip in under it, and the card's
  // button would then go on as from the other end (the intro's to the next day).
  const int state = model_->GetState();
  if (state != kLevelPlay && state != kLevelTutorialPlay) return false;
  // An upper-case letter matches with any modifiers, a lower-case one only under Ctrl alone.
  const auto is = [&](char upper) {
    return key == upper || (key == static_cast<char>(upper - 'A' + 'a') && modifiers == 2);
  };
  if (key == '1') {
    str chain;
    if (model_->GetScoreBoard()) model_->GetScoreBoard()->AddScore(1000, kScoreUnchained, chain);
  } else if (is('W')) {
    ClearLevel();
    model_->MoveToState(kLevelWon);
  } else if (is('L')) {
    ClearLevel();
    model_->MoveToState(kLevelLost);
  } else if (is('S')) {
    model_->GetSpecialEffects().PlayScript("fx/fx_sweating.lua", nullptr);
  }
  return false;
}
