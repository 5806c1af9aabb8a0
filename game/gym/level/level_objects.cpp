// What the level model asks of its objects (TLevelObjects): the level window answers, as the
// one folder that sees every kind of object.
#include <algorithm>
#include <optional>

#include "core/sprite/text_sprite.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/energy_bar.h"
#include "game/gym/customers/needs_bar.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/req_bubble.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/state_anim.h"

THeroineTaskQueue* TGame::TaskQueue() const { return model_->GetKesh().get(); }

TCustomerQueue* TGame::CustomerQueue() const { return model_->GetWaitingLine().get(); }

TScoreEvents* TGame::ScoreEvents() const { return model_->GetScoreBoard().get(); }

int TGame::CountBrokenMachines() const {
  const TLevelModel::MachineList& machines = model_->GetMachines();
  return static_cast<int>(std::count_if(machines.begin(), machines.end(),
                                        [](const std::shared_ptr<TMachines>& m) { return m->IsBroken(); }));
}

std::shared_ptr<TStations> TGame::FindStation(int kind) const {
  for (const auto& station : model_->GetStations())
    if (station->GetKind() == kind) return station;
  return nullptr;
}

void TGame::SendEventToNeighbourMachines(int column, int row, int code) {
  std::vector<TGamePoint> cells;
  if (row - 1 >= 0) cells.push_back({column, row - 1});
  if (row + 1 <= 2) cells.push_back({column, row + 1});
  if (column - 1 >= 0) cells.push_back({column - 1, row});
  if (column + 1 <= 2) cells.push_back({column + 1, row});

  int x = 0, y = 0;
  for (const auto& machine : model_->GetMachines()) {
    const TGamePoint cell = machine->GetGridPosition();
    if (cell.x == column && cell.y == row) {
      const TRect bounds = machine->GetBounds(-1);
      x = bounds.left + bounds.Width() / 2;
      y = bounds.top + bounds.Height() / 2;
      break;
    }
  }
  // A copy: a machine's handler may change the list.
  const TLevelModel::MachineList machines = model_->GetMachines();
  for (const TGamePoint& target : cells)
    for (const auto& machine : machines) {
      const TGamePoint cell = machine->GetGridPosition();
      if (cell.x <= 2 && cell.x == target.x && cell.y == target.y) machine->OnCustomerEvent(code, x, y);
    }
}

void TGame::RemoveCustomer(const std::shared_ptr<TBrellumCustomer>& customer) {
  if (!customer) return;
  model_->TakeCustomerOutOfPlay(customer);
}

std::vector<TRect> TGame::EffectWordAreas() const {
  std::vector<TRect> areas = model_->GetSpecialEffects().TextAreas();
  // The lesson's hint box stands as still over the gym, and its words are read at length.
  if (const std::optional<TRect> hint = LessonHintArea()) areas.push_back(*hint);
  // So does the HUD's panel: a word is not read over the figures, nor they under it.
  areas.push_back(TScoreBoard::CoveredFloor());
  // So does the last-customer tag: a word rising over it from a machine below hides the tag's
  // text and is lost on the tag itself.
  if (const auto line = model_->GetWaitingLine(); line && !model_->IsEndless())
    if (const TBrellumSprite* sign = line->GetSign(); sign && sign->IsVisible()) {
      const TGamePoint at = sign->GetPosition();
      areas.emplace_back(at.x, at.y, at.x + sign->GetWidth(), at.y + sign->GetHeight());
    }
  return areas;
}

std::vector<TRect> TGame::MachineWordAreas() const {
  std::vector<TRect> areas;
  for (const auto& machine : model_->GetMachines())
    if (const std::optional<TRect> said = machine->ShownMessageArea()) areas.push_back(*said);
  return areas;
}

std::optional<TRect> TGame::LessonHintArea() const {
  if (!model_->IsTutorialRunning() || !tutorial_) return std::nullopt;
  return tutorial_->ShownBubbleArea();
}

std::vector<TRect> TGame::LessonArrowAreas() const {
  std::vector<TRect> areas;
  if (!model_->IsTutorialRunning() || !tutorial_) return areas;
  for (TBrellumStateAnim* arrow : {tutorial_->GetLeftArrow(), tutorial_->GetDownArrow()})
    if (arrow && arrow->IsVisible()) areas.push_back(arrow->GetBounds(0));
  return areas;
}

namespace {

// Where a part of a gym object shows on the screen: the objects stand in screen coordinates,
// their parts relative to them, through every parent below the level's root.
TRect OnScreen(TBrellumStateAnim& part) {
  TRect rect = part.GetBounds(0);
  for (const TSprite* up = part.GetParent(); up && up->GetParent(); up = up->GetParent()) {
    const int dx = static_cast<int>(up->GetSpec().transform.At(2, 0));
    const int dy = static_cast<int>(up->GetSpec().transform.At(2, 1));
    rect = TRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
  }
  return rect;
}

// The part, when it shows (it and every object it hangs from).
void AddShown(std::vector<TRect>& areas, TBrellumStateAnim* part) {
  if (!part) return;
  for (const TSprite* up = part; up; up = up->GetParent())
    if (!up->IsVisible()) return;
  const TRect rect = OnScreen(*part);
  if (rect.right > rect.left && rect.bottom > rect.top) areas.push_back(rect);
}

// What a customer shows over her picture: her hearts, goal bars and tick.
void AddCustomersMarks(std::vector<TRect>& areas, TBrellumCustomer& customer) {
  // A fleeing customer has taken her bars off.
  if (customer.GetEnergyBar() && customer.GetEnergyBar()->GetParent() == &customer)
    AddShown(areas, customer.GetEnergyBar());
  for (int goal = 0; goal < kGoalSlots; ++goal)
    if (TNeedsBar* bar = customer.GetNeedsBar(goal); bar && bar->GetParent() == &customer) AddShown(areas, bar);
  AddShown(areas, customer.GetTaskBadge());
}

}  // namespace

std::vector<TRect> TGame::InformationAreas() const {
  std::vector<TRect> areas;
  // The customer in the hand too: a word said as she is dropped (her seat's points) rises
  // where her hearts then stay.
  for (const auto& customer : model_->GetCustomers())
    if (customer->IsVisible()) AddCustomersMarks(areas, *customer);
  for (const auto& machine : model_->GetMachines()) {
    if (!machine->IsVisible() || machine->IsPlaceholder()) continue;
    if (machine->GetMatchText() && machine->GetMatchText()->IsVisible()) areas.push_back(machine->GetMatchCountPlace());
    AddShown(areas, machine->GetTaskBadge());
    // The warning light and smoke of a broken machine stand on its frame.
    if (machine->IsBroken()) areas.push_back(machine->GetBounds(0));
    // A machine in use is left dirty as its customer goes, often while her word still rises.
    const bool dirtToCome = machine->GetCustomer() && machine->GetWorkOutType() != TMachines::kWorkOutMat;
    for (int spot = 0; spot < 3; ++spot) {
      TBrellumStateAnim* dirt = machine->GetDirtSpot(spot);
      if (machine->IsDirty()) AddShown(areas, dirt);
      else if (dirtToCome && dirt) areas.push_back(OnScreen(*dirt));
    }
  }
  // The lesson's arrows and what they point at: what the player is asked to click shows.
  if (tutorial_ && (model_->IsTutorialRunning() || model_->IsCleanupHintOn() || model_->IsMatReminderOn()))
    for (const auto& [arrow, target] : {std::make_pair(tutorial_->GetLeftArrow(), tutorial_->GetLeftArrowTarget()),
                                        std::make_pair(tutorial_->GetDownArrow(), tutorial_->GetDownArrowTarget())}) {
      if (!arrow || !arrow->IsVisible()) continue;
      AddShown(areas, arrow);
      // A customer it points at says his own words over his head, as anywhere.
      if (target && !dynamic_cast<TBrellumCustomer*>(target.get())) AddShown(areas, target.get());
    }
  for (const auto& shower : model_->GetShowers()) {
    if (!shower->IsVisible()) continue;
    if (shower->GetMatchText() && shower->GetMatchText()->IsVisible()) areas.push_back(shower->GetMatchCountPlace());
    AddShown(areas, shower->GetTaskBadge());
    AddShown(areas, shower->GetAlertIcon());
  }
  return areas;
}

std::vector<TRect> TGame::CustomerAreas() const {
  // The one in the hand goes where she is dropped: what rises there is said of her then.
  std::vector<TRect> areas;
  for (const auto& customer : model_->GetCustomers()) {
    if (!customer->IsVisible() || customer->IsCarried()) continue;
    const TRect rect = OnScreen(*customer);
    if (rect.right > rect.left && rect.bottom > rect.top) areas.push_back(rect);
  }
  return areas;
}

std::vector<TRect> TGame::ShowerAreas() const {
  std::vector<TRect> areas;
  for (const auto& shower : model_->GetShowers())
    if (shower->IsVisible() && !shower->IsPlaceholder()) areas.push_back(shower->GetBounds(-1));
  return areas;
}

std::vector<TRect> TGame::TakenFloor() const {
  std::vector<TRect> areas;
  const auto add = [&](const TRect& rect) {
    if (rect.right > rect.left && rect.bottom > rect.top) areas.push_back(rect);
  };
  for (const auto& machine : model_->GetMachines()) {
    if (!machine->IsVisible()) continue;
    add(machine->GetBounds(0));
    add(machine->GetPressArea());
  }
  for (const auto& station : model_->GetStations()) {
    if (!station->IsVisible()) continue;
    add(station->GetBounds(0));
    add(station->GetPressArea());
  }
  for (const auto& shower : model_->GetShowers()) {
    if (!shower->IsVisible()) continue;
    add(shower->GetBounds(0));
    add(shower->GetPressArea());
  }
  for (const auto& customer : model_->GetCustomers())
    if (customer->IsVisible() && !customer->IsCarried()) add(customer->GetHitRect());
  if (model_->GetWaitingLine()) add(TWaitingLine::RopedOffFloor());
  return areas;
}

std::shared_ptr<TRequestItem> TGame::FloorItemAt(const TGamePoint& point) const {
  const std::vector<TSprite*> order = SceneOrder();
  const auto rank = [&order](const TSprite* sprite) {
    const auto at = std::find(order.begin(), order.end(), sprite);
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
  };
  // The one drawn on top of those whose test passes.
  const auto topmost = [&](auto&& under) {
    std::shared_ptr<TRequestItem> best;
    int bestRank = -1;
    for (const auto& item : model_->GetFloorItems()) {
      if (!item->LiesOnFloor() || !under(*item)) continue;
      if (const int r = rank(item.get()); r > bestRank) best = item, bestRank = r;
    }
    return std::make_pair(best, bestRank);
  };
  if (const auto [item, itemRank] = topmost([&](TRequestItem& i) { return i.IsOnPicture(point); }); item) {
    for (const auto& customer : model_->GetCustomers())
      if (customer->IsVisible() && rank(customer.get()) > itemRank && customer->GetBounds(0).Contains(point.x, point.y))
        return nullptr;
    for (const auto& machine : model_->GetMachines())
      if (machine->IsVisible() && rank(machine.get()) > itemRank && machine->GetBounds(0).Contains(point.x, point.y))
        return nullptr;
    return item;
  }
  // The margin makes a small item easier to hit; it gives way to what the player sees there.
  const std::vector<TRect> taken = TakenFloor();
  if (std::any_of(taken.begin(), taken.end(), [&](const TRect& area) { return area.Contains(point.x, point.y); }))
    return nullptr;
  return topmost([&](TRequestItem& i) { return i.IsOnItem(point); }).first;
}

std::vector<TLevelObjects::TCustomerShown> TGame::CustomersShown() const {
  std::vector<TCustomerShown> shown;
  for (const auto& customer : model_->GetCustomers()) {
    if (!customer->IsVisible()) continue;
    TCustomerShown one;
    one.who = customer.get();
    if (!customer->IsCarried()) one.body = OnScreen(*customer);
    AddCustomersMarks(one.marks, *customer);
    std::vector<TRect> bubble;
    AddShown(bubble, customer->GetBubble());
    if (!bubble.empty()) one.bubble = bubble.front();
    shown.push_back(std::move(one));
  }
  return shown;
}

std::optional<TRect> TGame::HeroineFaceArea() const {
  const std::optional<TRect> picture = HeroineStandingArea();
  if (!picture) return std::nullopt;
  // Her head is the top third of her picture.
  return TRect(picture->left, picture->top, picture->right, picture->top + picture->Height() / 3);
}

std::optional<TRect> TGame::HeroineStandingArea() const {
  const std::shared_ptr<TBrellumKesh> kesh = model_->GetKesh();
  if (!kesh || !kesh->IsVisible() || kesh->IsWalking()) return std::nullopt;
  const TRect picture = kesh->GetBounds(0);
  if (picture.right <= picture.left || picture.bottom <= picture.top) return std::nullopt;
  return picture;
}
