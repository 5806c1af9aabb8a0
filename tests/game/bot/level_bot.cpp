#include "tests/game/bot/level_bot.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/app/event.h"
#include "core/ui/modal_window.h"
#include "core/ui/window.h"
#include "core/ui/window_manager.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/customer_definition.h"
#include "game/gym/dialogs/image_button.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/showers/disaster_object.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_steps.h"

namespace game_bot {
namespace {

// How far around an object's anchor the bot looks for a point its hit test takes, and in
// which steps.
constexpr int kSearchReach = 160;
constexpr int kSearchStep = 8;

// The first point near (x, y) that `hit` takes, searched outward in rings.
template <class Hit>
bool FindPoint(int x, int y, Hit&& hit, int& outX, int& outY) {
  for (int reach = 0; reach <= kSearchReach; reach += kSearchStep)
    for (int dy = -reach; dy <= reach; dy += kSearchStep)
      for (int dx = -reach; dx <= reach; dx += kSearchStep) {
        if (std::abs(dx) != reach && std::abs(dy) != reach) continue;  // the ring only
        if (hit(TGamePoint{x + dx, y + dy})) {
          outX = x + dx;
          outY = y + dy;
          return true;
        }
      }
  return false;
}

// Waiting in line, standing by a machine whose goals are done, or warming up on a mat.
bool IsWaitingForSeat(const TBrellumCustomer& customer) {
  return customer.IsVisible() && !customer.IsGone() && !customer.IsCarried() && !customer.HasShowered() &&
         (customer.IsPickable() || customer.IsStretching()) && customer.GetRequest() <= TBrellumCustomer::kRequestNone;
}

// How much of its goals a customer still has to fill, in goal steps.
float GoalLeft(const TBrellumCustomer& customer) {
  float left = 0;
  for (int i = 0; i < kGoalSlots; ++i)
    if (customer.GetGoal(i) != kNoGoal) left += std::max(0.0f, TBrellumCustomer::kGoalComplete - customer.GetProgress(i));
  return left;
}

// A power-up is worth a trip when it saves at least one whole goal.
constexpr float kPowerUpWorth = TBrellumCustomer::kGoalComplete;

bool IsReadyForShower(const TBrellumCustomer& customer) {
  return customer.IsVisible() && !customer.IsGone() && !customer.IsCarried() && !customer.HasShowered() &&
         (customer.IsPickable() || customer.IsStretching()) &&
         (customer.GetRequest() == TBrellumCustomer::kRequestShower || customer.AreAllGoalsDone());
}

}  // namespace

LevelBot::LevelBot(TGame& game, PointerSink pointer, bool idle, Tutorial tutorial)
    : game_(game), pointer_(std::move(pointer)), idle_(idle), tutorial_(idle ? Tutorial::kSkip : tutorial) {}

void LevelBot::Tick() {
  if (++ticks_ % period_ != 0) return;
  if (PressDialogButtons()) return;
  const int state = game_.Model().GetState();
  if (idle_ || (state != kLevelPlay && state != kLevelTutorialPlay)) return;
  if (tutorial_ == Tutorial::kFollow && FollowTutorial()) return;
  // One action per decision: a hand does one thing at a time.
  if (ServeRequests()) return;
  if (SeatCustomers()) return;
  if (CleanUp()) return;
  if (GiveWater()) return;
  // A power-up saves a customer minutes of workout, but the trip for it waits until nothing
  // more pressing is left to do.
  UsePowerUps();
}

// ---- Dialogs and the screen's buttons ----------------------------------------------------

bool LevelBot::PressDialogButtons() {
  // Skipped, the tutorial's hints ask for nothing the bot does not do anyway. The skip
  // button asks first, and the bot means it.
  if (TWindow* yes = QuestionButton("skipquestion", "skipyes")) {
    ClickWindow(*yes);
    return true;
  }
  if (tutorial_ == Tutorial::kSkip && PressScreenButton("skiptutorial")) return true;
  if (PressScreenButton("ContinueTutorial")) return true;
  const int state = game_.Model().GetState();
  if (state != kLevelIntro) return false;
  TLevelDialog* dialog = game_.GetLevelDialog();
  if (!dialog || !dialog->TakesClicks()) return false;
  if (TImageButton* button = dialog->GetWorkoutButton(); button && button->IsVisible()) {
    ClickWindow(*button);
    return true;
  }
  return false;
}

bool LevelBot::PressScreenButton(const char* name) {
  if (!game_.IsButtonShown(str(name)) || !game_.GetParent()) return false;
  TWindow* button = game_.GetParent()->FindChild(str(name), -1);
  if (!button || !button->IsVisible()) return false;
  ClickWindow(*button);
  return true;
}

TWindow* LevelBot::QuestionButton(const char* question, const char* button) const {
  TWindowManager* manager = GetInstalledWindowManager();
  TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
  if (!top || top->GetName() != question) return nullptr;
  TWindow* found = top->FindChild(str(button), -1);
  return found && found->IsVisible() ? found : nullptr;
}

// ---- The tutorial ----------------------------------------------------------------------------

bool LevelBot::FollowTutorial() {
  auto* tutorial = dynamic_cast<FTutorialManager*>(game_.GetTutorialManager());
  if (!tutorial || !game_.Model().IsTutorialRunning()) return false;
  const TTutorialAsk ask = tutorial->GetAsk();
  int x = 0, y = 0, toX = 0, toY = 0;
  switch (ask.kind) {
    case TTutorialAsk::kPress:
      return PressObject(ask.target) || game_.Model().IsTutorialFilterOn();
    case TTutorialAsk::kDrag: {
      const auto machine = std::dynamic_pointer_cast<TMachines>(ask.target);
      const auto shower = std::dynamic_pointer_cast<TShower>(ask.target);
      const bool found = machine ? PointOnMachine(*machine, toX, toY) : shower && PointOnShower(*shower, toX, toY);
      if (found && PointOnCustomer(*ask.customer, x, y)) DragFromTo(x, y, toX, toY);
      return true;
    }
    case TTutorialAsk::kTidy:
      CleanUp();
      return true;
    case TTutorialAsk::kNothing:
      break;
  }
  // The step waits for the gym; while it holds the clicks there is nothing else to do.
  return game_.Model().IsTutorialFilterOn();
}

bool LevelBot::PressObject(const std::shared_ptr<TBrellumStateAnim>& target) {
  int x = 0, y = 0;
  bool found = false;
  if (const auto machine = std::dynamic_pointer_cast<TMachines>(target))
    found = PointOnMachine(*machine, x, y);
  else if (const auto station = std::dynamic_pointer_cast<TStations>(target))
    found = PointOnStation(*station, x, y);
  else if (const auto shower = std::dynamic_pointer_cast<TShower>(target))
    found = PointOnShower(*shower, x, y);
  else if (const auto item = std::dynamic_pointer_cast<TRequestItem>(target))
    found = PointOnItem(*item, x, y);
  else if (const auto customer = std::dynamic_pointer_cast<TBrellumCustomer>(target))
    found = PointOnCustomer(*customer, x, y);
  else if (const auto object = std::dynamic_pointer_cast<TDisasterObject>(target))
    found = FindPoint(object->GetPosition().x, object->GetPosition().y,
                      [&](const TGamePoint& p) { return object->OnMouseDown(p); }, x, y);
  if (found) ClickAt(x, y);
  return found;
}

namespace {

// The items the bot fetches from their station, and takes back there once used: a shelf's
// and a bar's. A counter's power-up it hands out as soon as one is made (UsePowerUps).
bool FetchedFromStation(int itemKind) {
  const TStationKindInfo* station = StationKindOfItem(itemKind);
  return station && station->style != TStationStyle::kCounter;
}

}  // namespace

// ---- Play ----------------------------------------------------------------------------------

bool LevelBot::ServeRequests() {
  if (HeroineIsBusy()) return false;
  const bool handsFull = game_.Model().GetKesh()->GetHands().IsFull();
  bool fetchNeedsAHand = false;
  for (const auto& customer : game_.Model().GetCustomers()) {
    const int request = customer->GetRequest();
    if (customer->IsGone() || !customer->IsVisible() || request <= TBrellumCustomer::kRequestShower) continue;
    const std::shared_ptr<TMachines> machine = customer->GetMachine();
    if (!machine) continue;
    int x = 0, y = 0;
    // A repair needs nothing fetched; what a shelf or a bar gives comes from there first.
    if (FetchedFromStation(request)) {
      if (!HeroineHolds(request)) {
        // With both hands full she takes nothing there ("Hands full!"): what she holds may
        // serve another customer first, else a hand is freed below.
        if (handsFull) {
          fetchNeedsAHand = true;
          continue;
        }
        const std::shared_ptr<TStations> station = StationOfItem(request);
        if (!station || !PointOnStation(*station, x, y)) continue;
        ClickAt(x, y);
        return true;
      }
    }
    if (!PointOnMachine(*machine, x, y)) continue;
    ClickAt(x, y);
    return true;
  }
  return fetchNeedsAHand && FreeAHand();
}

bool LevelBot::FreeAHand() {
  // A shelf takes back whatever of its own she brings while her other hand is full, used or
  // fresh; a used one goes first, as it serves nobody. A bar's glass or a power-up she keeps
  // for a customer.
  const std::shared_ptr<TBrellumKesh> heroine = game_.Model().GetKesh();
  std::shared_ptr<TStations> shelf;
  for (const auto& item : heroine->GetHands().Items()) {
    const TStationKindInfo* info = item ? StationKindOfItem(item->GetItemKind()) : nullptr;
    if (!info || info->style != TStationStyle::kShelf) continue;
    if (!shelf || item->GetFrame() == TRequestItem::kFrameUsed) shelf = StationOfItem(item->GetItemKind());
  }
  int x = 0, y = 0;
  if (!shelf || !PointOnStation(*shelf, x, y)) return false;
  ClickAt(x, y);
  return true;
}

bool LevelBot::SeatCustomers() {
  int x = 0, y = 0, toX = 0, toY = 0;
  for (const auto& customer : game_.Model().GetCustomers()) {
    if (IsReadyForShower(*customer)) {
      for (const auto& shower : game_.Model().GetShowers()) {
        if (!shower->IsVisible() || shower->IsInDisaster() || shower->GetCustomer()) continue;
        if (!PointOnCustomer(*customer, x, y) || !PointOnShower(*shower, toX, toY)) continue;
        DragFromTo(x, y, toX, toY);
        return true;
      }
      continue;
    }
    if (!IsWaitingForSeat(*customer)) continue;
    // The free machine that serves an open goal, one of the customer's colour first.
    std::shared_ptr<TMachines> best;
    int bestRank = -1;
    for (const auto& machine : game_.Model().GetMachines()) {
      if (!machine->IsVisible() || machine->IsPlaceholder() || machine->GetCustomer()) continue;
      if (machine->IsDirty() || machine->IsBroken()) continue;
      const int kind = machine->GetWorkOutType();
      if (!customer->AcceptsWorkout(kind) || customer->AreGoalsOfKindDone(kind)) continue;
      if (kind == kWorkoutMat && customer->GetGoalProgressSum() > 0) continue;  // a mat only to warm up
      int rank = kind == kWorkoutMat ? 0 : 1;
      if (customer->GetColour() != 0 && machine->GetColorCode() == customer->GetColour()) rank += 2;
      if (rank > bestRank) {
        bestRank = rank;
        best = machine;
      }
    }
    if (!best || !PointOnCustomer(*customer, x, y) || !PointOnMachine(*best, toX, toY)) continue;
    DragFromTo(x, y, toX, toY);
    return true;
  }
  return false;
}

bool LevelBot::CleanUp() {
  if (HeroineIsBusy()) return false;
  int x = 0, y = 0;
  // A used bottle or towel in her hands goes back to its station.
  const std::shared_ptr<TBrellumKesh> heroine = game_.Model().GetKesh();
  for (const auto& item : heroine->GetHands().Items()) {
    if (!item || item->GetFrame() == TRequestItem::kFrameFresh) continue;
    const std::shared_ptr<TStations> station = StationOfItem(item->GetItemKind());
    if (station && PointOnStation(*station, x, y)) {
      ClickAt(x, y);
      return true;
    }
  }
  for (const auto& item : game_.Model().GetFloorItems())
    if (item->IsVisible() && PointOnItem(*item, x, y)) {
      ClickAt(x, y);
      return true;
    }
  for (const auto& shower : game_.Model().GetShowers())
    if (shower->IsVisible() && shower->IsInDisaster() && PointOnShower(*shower, x, y)) {
      ClickAt(x, y);
      return true;
    }
  for (const auto& machine : game_.Model().GetMachines())
    if (machine->IsVisible() && !machine->GetCustomer() && (machine->IsDirty() || machine->IsBroken()) &&
        PointOnMachine(*machine, x, y)) {
      ClickAt(x, y);
      return true;
    }
  return false;
}

bool LevelBot::GiveWater() {
  if (HeroineIsBusy()) return false;
  int x = 0, y = 0;
  for (const auto& customer : game_.Model().GetCustomers()) {
    const std::shared_ptr<TMachines> machine = customer->GetMachine();
    if (!machine || !customer->IsWorkingOut() || customer->GetRequest() > TBrellumCustomer::kRequestShower) continue;
    if (customer->GetEnergy() * 2 > customer->GetMaxEnergy() || customer->HasHadEnoughWater()) continue;
    if (!HeroineHolds(kItemWater)) {
      const std::shared_ptr<TStations> station = StationOfItem(kItemWater);
      if (!station || station->GetAvailableItems() == 0 || !PointOnStation(*station, x, y)) return false;
      ClickAt(x, y);
      return true;
    }
    if (!PointOnMachine(*machine, x, y)) continue;
    ClickAt(x, y);
    return true;
  }
  return false;
}

bool LevelBot::UsePowerUps() {
  if (HeroineIsBusy()) return false;
  // The customer it helps most: on a machine, asking for nothing (a power-up is handed
  // only then), with at least a whole goal still to fill; the more it has left and the more
  // tired it is (a tired customer may walk out before it is done), the better.
  std::shared_ptr<TBrellumCustomer> best;
  float bestWorth = 0;
  for (const auto& customer : game_.Model().GetCustomers()) {
    if (customer->IsGone() || !customer->IsVisible() || !customer->GetMachine() || !customer->IsWorkingOut()) continue;
    if (customer->GetRequest() != TBrellumCustomer::kRequestNone) continue;
    const float left = GoalLeft(*customer);
    if (left < kPowerUpWorth) continue;
    const int maxEnergy = std::max(customer->GetMaxEnergy(), 1);
    const float worth = left * (2.0f - static_cast<float>(customer->GetEnergy()) / static_cast<float>(maxEnergy));
    if (worth > bestWorth) {
      bestWorth = worth;
      best = customer;
    }
  }
  if (!best) return false;
  int x = 0, y = 0;
  if (HeroineHoldsPowerUp()) {
    if (!PointOnMachine(*best->GetMachine(), x, y)) return false;
    ClickAt(x, y);
    return true;
  }
  const std::shared_ptr<TBrellumKesh> heroine = game_.Model().GetKesh();
  if (heroine->GetHands().Count() >= 2) return false;
  for (const auto& station : game_.Model().GetStations()) {
    if (!station->IsVisible() || station->GetStationKind() != kStationSnack) continue;
    for (const auto& item : station->GetItems())
      if (item->IsVisible() && item->GetFrame() == TRequestItem::kFrameWaiting && PointOnItem(*item, x, y)) {
        ClickAt(x, y);
        return true;
      }
  }
  return false;
}

// ---- What the bot reads ----------------------------------------------------------------------

std::shared_ptr<TStations> LevelBot::StationOfItem(int itemKind) const {
  if (!FetchedFromStation(itemKind)) return nullptr;
  const StationKind kind = StationKindOfItem(itemKind)->kind;
  for (const auto& station : game_.Model().GetStations())
    if (station->IsVisible() && station->GetStationKind() == kind) return station;
  return nullptr;
}

bool LevelBot::HeroineHolds(int itemKind) const {
  const std::shared_ptr<TBrellumKesh> heroine = game_.Model().GetKesh();
  if (!heroine) return false;
  // A used bottle or towel picked off the floor serves nobody.
  for (const auto& item : heroine->GetHands().Items())
    if (item && item->GetItemKind() == itemKind && item->GetFrame() == TRequestItem::kFrameFresh) return true;
  return false;
}

bool LevelBot::HeroineHoldsPowerUp() const {
  const std::shared_ptr<TBrellumKesh> heroine = game_.Model().GetKesh();
  if (!heroine) return false;
  for (const auto& item : heroine->GetHands().Items())
    if (item && item->GetItemKind() == kItemPowerUp) return true;
  return false;
}

bool LevelBot::HeroineIsBusy() const {
  const std::shared_ptr<TBrellumKesh> heroine = game_.Model().GetKesh();
  return !heroine || heroine->GetTaskCount() > 0;
}

bool LevelBot::PointOnMachine(const TMachines& machine, int& x, int& y) const {
  const TGamePoint at = machine.GetPosition();
  return FindPoint(at.x + 60, at.y + 65, [&](const TGamePoint& p) { return machine.IsOnMachine(p); }, x, y);
}

bool LevelBot::PointOnStation(const TStations& station, int& x, int& y) const {
  const TGamePoint at = station.GetPosition();
  return FindPoint(at.x + 50, at.y + 50, [&](const TGamePoint& p) { return station.IsOnStation(p); }, x, y);
}

bool LevelBot::PointOnShower(const TShower& shower, int& x, int& y) const {
  const TGamePoint at = shower.GetPosition();
  return FindPoint(at.x, at.y, [&](const TGamePoint& p) { return shower.IsOnShower(p); }, x, y);
}

bool LevelBot::PointOnItem(TRequestItem& item, int& x, int& y) const {
  // An item lying on the floor is placed in the game's space; one on a station is placed on
  // the station, so it is searched from where the screen shows it.
  TGamePoint at = item.GetPosition();
  if (dynamic_cast<TStations*>(item.GetParent())) {
    const TRect bounds = item.GetGameBounds();
    at = TGamePoint{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  }
  return FindPoint(at.x, at.y, [&](const TGamePoint& p) { return item.IsOnItem(p); }, x, y);
}

bool LevelBot::PointOnCustomer(TBrellumCustomer& customer, int& x, int& y) const {
  const TRect hit = customer.GetHitRect();
  if (hit.right <= hit.left || hit.bottom <= hit.top) return false;
  x = (hit.left + hit.right) / 2;
  y = (hit.top + hit.bottom) / 2;
  return true;
}

// ---- The hand ----------------------------------------------------------------------------------

void LevelBot::ClickAt(int x, int y) {
  const TRect window = game_.GetScreenRect();
  pointer_(kEventMouseMove, window.left + x, window.top + y);
  pointer_(kEventLeftDown, window.left + x, window.top + y);
  pointer_(kEventLeftUp, window.left + x, window.top + y);
  ++clicks_;
}

void LevelBot::DragFromTo(int fromX, int fromY, int toX, int toY) {
  const TRect window = game_.GetScreenRect();
  const int ox = window.left, oy = window.top;
  pointer_(kEventMouseMove, ox + fromX, oy + fromY);
  pointer_(kEventLeftDown, ox + fromX, oy + fromY);
  constexpr int kMoves = 6;
  for (int i = 1; i <= kMoves; ++i)
    pointer_(kEventMouseMove, ox + fromX + (toX - fromX) * i / kMoves, oy + fromY + (toY - fromY) * i / kMoves);
  pointer_(kEventLeftUp, ox + toX, oy + toY);
  ++drags_;
}

void LevelBot::ClickWindow(const TWindow& window) {
  const TRect rect = window.GetScreenRect();
  const int x = (rect.left + rect.right) / 2;
  const int y = (rect.top + rect.bottom) / 2;
  pointer_(kEventMouseMove, x, y);
  pointer_(kEventLeftDown, x, y);
  pointer_(kEventLeftUp, x, y);
  ++clicks_;
}

}  // namespace game_bot
