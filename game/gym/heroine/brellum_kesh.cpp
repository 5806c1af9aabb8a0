#include "game/gym/heroine/brellum_kesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/log.h"
#include "core/base/random.h"
#include "core/sound/sound.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/heroine/kesh_definition.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/object_tags.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/brellum_sprite.h"

namespace {

// Her animations in state order; every path lies below the art folder.
// Said over a clicked target when she takes no more jobs, and when she already trains the
// customer on the machine clicked.
constexpr const char* kQueueFullLabel = "queueFull";
constexpr const char* kTrainingAlreadyLabel = "trainingAlready";
// Said over a clicked target she is on her way to already.
constexpr const char* kOnHerWayLabel = "onHerWay";
// Said as she waits for a customer out of hearts to run off the machine she came to.
constexpr const char* kRunnerLabel = "clickOutOfHearts";
// Said over her as a bar's item she holds goes back to the bar: its order is gone.
constexpr const char* kOrderGoneLabel = "orderGoneBackToBar";
constexpr const char* kAnimationFiles[] = {
    "stand/s_idle1.xml", "stand/s_idle2.xml", "stand/s_idle3.xml",  // standing, 0 to 2 items
    "walk/west1.xml",    "walk/west2.xml",    "walk/west3.xml",     //
    "walk/south1.xml",   "walk/south2.xml",   "walk/south3.xml",    //
    "walk/north1.xml",   "walk/north2.xml",   "walk/north3.xml",    //
    "walk/east1.xml",    "walk/east2.xml",    "walk/east3.xml",     //
    "stand/s_idle1.xml", "stand/s_idle2.xml", "stand/s_idle3.xml",  // fidget, played once
    "clean/clean.xml",   "advice/s_talk1.xml", "fixing/fixing.xml",
};
constexpr int kMappedStates[] = {0, 3, 6, 9, 12, 15, 16, 17, 18, 19, 20};

// Where held items hang, relative to her, by facing: one item; two items, first and second.
struct HandOffsets {
  TGamePoint one, firstOfTwo, secondOfTwo;
};
constexpr HandOffsets kHandOffsets[] = {
    {{-23, -44}, {-23, -44}, {-28, -46}},  // west
    {{9, -42}, {9, -42}, {-28, -42}},      // south
    {{-27, -50}, {-27, -50}, {7, -50}},    // north
    {{5, -47}, {5, -47}, {5, -47}},        // east
    {{6, -45}, {6, -45}, {-28, -42}},      // front
};

// The gym floor she walks on, the whole screen in gym points.
const TRect kFloor(0, 0, 800, 600);

// A walk step that lands this close to its point has arrived there.
constexpr float kArrivalDistance = 0.5f;
// Walking one tick never takes more steps than this, whatever the path holds.
constexpr int kMaxStepsPerTick = 1000;
// A click this close to the machine she trains at concerns that training.
constexpr int kTrainingReach = 70;

bool IsStationKind(int kind) { return StationKindOfTag(kind) != nullptr; }

// Where she stands to serve a station: on the floor left of its front.
TPathPoint StationSpot(TStations& station) {
  const TRect bounds = station.GetBounds(-1);
  return {bounds.left - station.GetWidth() / 4, bounds.bottom};
}

// A task on the target as an object of class T; none when it is of another class.
template <class T>
std::optional<TKeshTask> VisitOf(TBrellumStateAnim* target) {
  T* object = dynamic_cast<T*>(target);
  if (!object) return std::nullopt;
  // An object that is not (or no longer) shared by its owner gives a link that is gone from
  // the start: the task is stale.
  return TKeshTask::For(std::static_pointer_cast<T>(object->weak_from_this().lock()));
}

}  // namespace

TBrellumKesh::TBrellumKesh(const str& definition, int layer)
    : TBrellumStateAnim(layer), definition_(definition), pathfinding_(std::make_unique<TKeshPathfinding>()) {}

TBrellumKesh::~TBrellumKesh() { RemoveAllChildren(); }

std::shared_ptr<TBrellumKesh> TBrellumKesh::Create(const str& definition, int layer) {
  return std::make_shared<TBrellumKesh>(definition, layer);
}

bool TBrellumKesh::InUpgradeScreen() const { return LevelOf(*this) && LevelOf(*this)->GetState() == kUpgradeScreenState; }

void TBrellumKesh::Init() {
  TKeshDefinition definition;
  ReadKeshDefinition(definition_, &definition);
  speedUpgrade1_ = definition.speedUpgrade1;
  speedUpgrade2_ = definition.speedUpgrade2;
  upgradeCost1_ = definition.upgradeCost1;
  upgradeCost2_ = definition.upgradeCost2;
  upgradeCost3_ = definition.upgradeCost3;

  ClearStates();
  for (const char* file : kAnimationFiles) AddState(str(kArtFolder) + file);
  animationMap_.clear();
  for (int state : kMappedStates) animationMap_[state] = state;

  SetState(kStand, 1);
  Place(kHomeX, kHomeY);
  homeX_ = kHomeX;
  homeY_ = kHomeY;
  halted_ = false;
  for (auto& sound : sounds_)
    if (!sound) sound = TSound::Get(kActionSound, true, TSound::kEffectsGroup);
  speed_ = definition.speed;
  if (!(speed_ > 0)) DebugLog("Kesh: \"%s\" has no walking speed; she will not walk", definition_.c_str());
}

void TBrellumKesh::SetState(int state) { SetAnimationState(state, true, 0); }

void TBrellumKesh::SetState(int state, int count) { SetAnimationState(state, false, count); }

void TBrellumKesh::SetAnimationState(int state, bool loop, int count) {
  // Her hands first: an item moving over to her first hand plays a state of its own
  // (PutInHand), which must not take the place of the one asked for here. An action left so
  // would never end, and she would stay busy for good.
  NormalizeHands();
  const bool action = state == kCleaning || state == kTraining || state == kRepairing;
  const int offset = action ? 0 : hands_.Count();
  const auto mapped = animationMap_.find(state);
  const int animation = (mapped != animationMap_.end() ? mapped->second : state) + offset;
  // Made, she is in state 0 (standing) with nothing shown yet: that state starts too.
  if (animation != GetState() || HasNoScript(-1) || !GetTexture()) {
    if (loop)
      PlayLoop(animation);
    else
      Play(animation, count);
  }
  logicalState_ = state;
  PositionHandItems();
}

void TBrellumKesh::SetObstacles(const std::vector<TRect>& obstacles) {
  obstacles_ = obstacles;
  RebuildGrid();
}

void TBrellumKesh::KeepOutOf(const TRect& area) {
  keptOut_ = area;
  keptOutPoints_ = area;
  // Her picture's box around her point; without a picture she is her point alone.
  const TRect bounds = GetBounds(-1);
  const TGamePoint at = GetPosition();
  if (bounds.right > bounds.left && bounds.bottom > bounds.top) {
    const TRect body(bounds.left - at.x, bounds.top - at.y, bounds.right - at.x, bounds.bottom - at.y);
    // A point p puts her picture over the area when p + body overlaps it.
    keptOutPoints_ = TRect(area.left - body.right + 1, area.top - body.bottom + 1, area.right - body.left,
                           area.bottom - body.top);
    // A point p shows her whole picture when p + body lies inside the floor.
    onFloorPoints_ = TRect(kFloor.left - body.left, kFloor.top - body.top, kFloor.right - body.right + 1,
                           kFloor.bottom - body.bottom + 1);
  }
  RebuildGrid();
}

void TBrellumKesh::RebuildGrid() {
  std::vector<TRect> blocked = obstacles_;
  const TRect& kept = keptOutPoints_;
  if (kept.right > kept.left && kept.bottom > kept.top) blocked.push_back(kept);
  // The strips along the floor's edges where her picture would reach past them.
  const TRect& on = onFloorPoints_;
  if (on.right > on.left && on.bottom > on.top) {
    for (const TRect& strip : {TRect(kFloor.left, kFloor.top, on.left, kFloor.bottom),
                               TRect(kFloor.left, kFloor.top, kFloor.right, on.top),
                               TRect(on.right, kFloor.top, kFloor.right, kFloor.bottom),
                               TRect(kFloor.left, on.bottom, kFloor.right, kFloor.bottom)})
      if (strip.right > strip.left && strip.bottom > strip.top) blocked.push_back(strip);
  }
  pathfinding_->BuildGrid(kFloor.left, kFloor.top, kFloor.right, kFloor.bottom, blocked, kCellSize);
}

void TBrellumKesh::Place(int x, int y) {
  targetX_ = x;
  targetY_ = y;
  exactPosition_ = TVec2(static_cast<float>(x), static_cast<float>(y));
  PlaceSprite();
}

void TBrellumKesh::PlaceSprite() {
  const int x = static_cast<int>(exactPosition_.x + 0.5f);
  const int y = static_cast<int>(exactPosition_.y + 0.5f);
  TBrellumStateAnim::SetPosition(static_cast<float>(x), static_cast<float>(y));
}

TPathPoint TBrellumKesh::WholePosition() const {
  return {static_cast<int32_t>(exactPosition_.x), static_cast<int32_t>(exactPosition_.y)};
}

// ---- Tasks --------------------------------------------------------------------------------

std::optional<TKeshTask> TBrellumKesh::TaskFor(TBrellumStateAnim* target) {
  const int kind = target->GetKind();
  if (kind == kTagMachine) {
    std::optional<TKeshTask> task = VisitOf<TMachines>(target);
    auto* machine = dynamic_cast<TMachines*>(target);
    if (task && machine && machine->GetCustomer()) task->sentTo = machine->GetCustomer();
    return task;
  }
  if (kind == kTagShower) return VisitOf<TShower>(target);
  if (IsStationKind(kind)) return VisitOf<TStations>(target);
  return VisitOf<TRequestItem>(target);
}

void TBrellumKesh::ChangePendingTasks(const TKeshTask& task, int delta) {
  std::visit(
      [delta](const auto& visit) {
        if (const auto object = visit.object.lock()) object->SetPendingTasks(object->GetPendingTasks() + delta);
      },
      task.target);
}

void TBrellumKesh::AdvanceTaskNumber(const TKeshTask& task) {
  std::visit(
      [](const auto& visit) {
        if (const auto object = visit.object.lock()) object->AdvanceTaskNumber();
      },
      task.target);
}

bool TBrellumKesh::RefusesTrainingClick(TBrellumStateAnim* target) {
  if (target->GetKind() != kTagMachine || GetState() != kTraining) return false;
  auto* machine = dynamic_cast<TMachines*>(target);
  const TCustomerPtr customer = machine ? machine->GetCustomer() : nullptr;
  // A machine without a customer has no training to protect: the click goes through.
  if (!customer) return false;
  const TRect mine = NeutralBounds(*this, -1);
  const TRect theirs = NeutralBounds(*target, -1);
  const int dx = mine.left + (mine.right - mine.left) / 2 - theirs.right;
  const int dy = mine.bottom - theirs.bottom;
  if (std::abs(dx) >= kTrainingReach || std::abs(dy) >= kTrainingReach) return false;
  // A sweating customer may be dried in the middle of a training.
  if (!customer->IsSweating()) return true;
  return !hands_.HoldsUse(TItemUse::kDry);
}

void TBrellumKesh::AddTask(TBrellumStateAnim* target) {
  if (!target || InUpgradeScreen()) return;
  // The click does nothing: said where it was made, so that the player does not click on.
  if (RefusesTrainingClick(target)) {
    SayOverTarget(*target, kTrainingAlreadyLabel);
    return;
  }
  if (GetState() == kTraining && busy_) EndTraining();

  const std::optional<TKeshTask> made = TaskFor(target);
  if (!made) {
    DebugLog("Kesh: a task target of kind %d is of no class she serves", target->GetKind());
    return;
  }
  const TKeshTask& task = *made;
  const bool pickUp = task.Is<TRequestItem>();
  // A click on where she is going already gives no second job, and says so where it was
  // made. A station may be visited twice in a row, and a customer she brings two things.
  if (pickUp && !queue_.empty() && queue_.back() == task) {
    SayOverTarget(*target, kOnHerWayLabel);
    return;
  }
  // A power-up keeps its waiting look in her hand and the toolbox answers clicks while a
  // machine is broken; either, held, is nothing to fetch.
  if (pickUp && target->GetParent() == this) return;
  if (IsOnHerWay(task)) {
    SayOverTarget(*target, kOnHerWayLabel);
    return;
  }
  goHomeDisabled_ = false;
  if (static_cast<int>(queue_.size()) >= capacity_ - 1) {
    DebugLog("Kesh: her task queue is full (%d tasks); the click is refused", static_cast<int>(queue_.size()));
    SayOverTarget(*target, kQueueFullLabel);
    return;
  }
  queue_.push_back(task);
  ChangePendingTasks(task, +1);
  if (!current_) StartNextTask();
}

bool TBrellumKesh::IsOnHerWay(const TKeshTask& task) const {
  const bool current = current_ && *current_ == task;
  // A lying item she is not on her way to yet is left to the check on her list's last job:
  // sent again behind other jobs, the later visit finds it gone and passes.
  if (task.Is<TRequestItem>()) return current;
  // A shelf or a bar may be visited again and again (a second bottle, the glass once poured);
  // the snack cart is visited only to give its items back.
  if (const auto station = task.Live<TStations>()) {
    const TStationKindInfo* info = StationKindOfTag(station->GetKind());
    if (!info || info->style != TStationStyle::kCounter) return false;
  }
  const int visits = (current ? 1 : 0) + static_cast<int>(std::count(queue_.begin(), queue_.end(), task));
  return visits > 0 && visits >= VisitsWanted(task);
}

int TBrellumKesh::VisitsWanted(const TKeshTask& task) const {
  const std::shared_ptr<TMachines> machine = task.Live<TMachines>();
  const TCustomerPtr customer = machine ? machine->GetCustomer() : nullptr;
  if (!customer) return 1;
  // What she holds that he takes, and what the station visits on her list fetch that he takes,
  // all of them before the visit a click now adds at its end: the player who sends her to two
  // stations and then twice to him means both, and so does one who sends her to him, to a
  // station, and to him again. A station visit for someone else is no second thing for him: a
  // second visit would hand nothing over and drop her list.
  const int things = ItemsTakenBy(*customer) + FetchesTakenBy(*customer);
  return std::clamp(things, 1, 2);  // her two hands
}

void TBrellumKesh::ComputeSpot(const TKeshTask& task) {
  // A target that has left play leaves her spot as it was.
  std::visit(TOverloaded{
                 [this](const TKeshTask::MachineVisit& visit) {
                   const std::shared_ptr<TMachines> machine = visit.object.lock();
                   if (!machine) return;
                   const TRect bounds = machine->GetBounds(-1);
                   const int width = machine->GetWidth();
                   const int height = machine->GetHeight();
                   const int state = machine->GetState();
                   if (state == TMachines::kStateDirty ||
                       (state == TMachines::kStateBroken && hands_.HoldsMender())) {
                     targetX_ = bounds.left + width / 2;
                     targetY_ = bounds.top + height;
                     homeX_ = bounds.left + width;
                     homeY_ = bounds.top + height;
                     // In the bottom row the panels leave no floor in front of the machine:
                     // she works from its side, where she serves its customer, rather than
                     // from behind it.
                     if (!CanStandAt(targetX_, targetY_)) {
                       targetX_ = bounds.left + width;
                       targetY_ = bounds.bottom;
                     }
                   } else {
                     targetX_ = homeX_ = bounds.left + width;
                     targetY_ = homeY_ = bounds.bottom;
                   }
                 },
                 [this](const TKeshTask::ShowerVisit& visit) {
                   const std::shared_ptr<TShower> shower = visit.object.lock();
                   if (!shower) return;
                   const TRect bounds = shower->GetBounds(-1);
                   targetX_ = bounds.left + shower->GetWidth() / 2;
                   targetY_ = bounds.top + 140;
                 },
                 [this](const TKeshTask::StationVisit& visit) {
                   const std::shared_ptr<TStations> station = visit.object.lock();
                   if (!station) return;
                   const TPathPoint spot = StationSpot(*station);
                   targetX_ = homeX_ = spot.x;
                   targetY_ = homeY_ = spot.y;
                 },
                 [this](const TKeshTask::ItemPickup& visit) {
                   const std::shared_ptr<TRequestItem> item = visit.object.lock();
                   if (!item) return;
                   const TRect bounds = item->GetGameBounds();
                   targetX_ = bounds.left + (bounds.right - bounds.left) / 2;
                   targetY_ = bounds.top + 5;
                   // An item a station still holds (a power-up on the snack cart) may lie
                   // where she cannot stand: she takes it from where she serves the station.
                   auto* station = dynamic_cast<TStations*>(item->GetParent());
                   if (station && !CanStandAt(targetX_, targetY_)) {
                     const TPathPoint spot = StationSpot(*station);
                     targetX_ = spot.x;
                     targetY_ = spot.y;
                   }
                 },
             },
             task.target);
}

bool TBrellumKesh::IsStale(const TKeshTask& task) const {
  if (task.IsGone()) return true;
  const std::shared_ptr<TRequestItem> item = task.Live<TRequestItem>();
  if (!item) return false;
  // In her own hands, or put away in a station: nothing lies there to pick up. A station's
  // item that waits to be picked up (a power-up) is still there for her.
  if (item->GetParent() == this) return true;
  return dynamic_cast<const TStations*>(item->GetParent()) && item->GetFrame() != TRequestItem::kFrameWaiting;
}

bool TBrellumKesh::IsSentToGone(const TKeshTask& task, const TMachines& machine) const {
  if (!task.sentTo) return false;
  const TCustomerPtr customer = task.sentTo->lock();
  // Out of hearts, he runs off whatever she did not bring him.
  return !customer || machine.GetCustomer() != customer || customer->IsOutOfPlay();
}

bool TBrellumKesh::IsCustomerInHand(const TMachines& machine) const {
  const TCustomerPtr customer = machine.GetCustomer();
  return customer && LevelOf(*this) && LevelOf(*this)->GetSelectedCustomer() == customer;
}

bool TBrellumKesh::WaitsForRunnerToLeave(const TMachines& machine) const {
  const TCustomerPtr customer = machine.GetCustomer();
  if (!customer || !customer->IsOutOfPlay() || machine.IsBroken() || machine.GetWorkOutType() == kWorkoutMat)
    return false;
  // One out of hearts who asked for something still takes it and stays: the player may be
  // fetching it, and she goes on to the rest as at any visit.
  const bool asks = customer->GetRequest() > TBrellumCustomer::kRequestShower && !customer->IsLeaving();
  return !asks && ItemsTakenBy(*customer) == 0;
}

void TBrellumKesh::DropStaleTasks() {
  while (!queue_.empty() && IsStale(queue_.front())) {
    ChangePendingTasks(queue_.front(), -1);
    queue_.pop_front();
    AdvanceQueuedTaskNumbers();
  }
}

void TBrellumKesh::AdvanceQueuedTaskNumbers() {
  // A target queued more than once moves up one place, not one per entry: each of its
  // badges already counts down by itself.
  for (auto it = queue_.begin(); it != queue_.end(); ++it)
    if (std::find(queue_.begin(), it, *it) == it) AdvanceTaskNumber(*it);
}

void TBrellumKesh::StartNextTask() {
  DropStaleTasks();
  if (queue_.empty()) {
    if (!busy_) {
      facing_ = kFront;
      SetState(kStand, 1);
    }
    current_.reset();
    return;
  }
  const TKeshTask next = queue_.front();
  queue_.pop_front();
  ComputeSpot(next);
  current_ = next;
  PlanPath();
}

TPathPoint TBrellumKesh::StandingPoint(int x, int y) const {
  // A spot inside an obstacle moves just below it; each move goes strictly down, so the
  // scan ends.
  for (size_t i = 0; i < obstacles_.size();) {
    const TRect& r = obstacles_[i];
    if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) {
      y = r.bottom + 1;
      i = 0;
    } else {
      ++i;
    }
  }
  // Her whole picture shows: a spot nearer an edge moves in (it may then lie in an
  // obstacle; she walks as near as she can get).
  const TRect& on = onFloorPoints_;
  if (on.right > on.left && on.bottom > on.top) {
    x = std::clamp(x, on.left, on.right - 1);
    y = std::clamp(y, on.top, on.bottom - 1);
  }
  // She stands clear above the panels: a spot that would put her over them moves up.
  const TRect& kept = keptOutPoints_;
  if (kept.left <= x && x < kept.right && kept.top <= y && y < kept.bottom) y = kept.top - 1;
  return {x, y};
}

bool TBrellumKesh::CanStandAt(int x, int y) const {
  if (pathfinding_->GetColumnCount() == 0 || pathfinding_->GetRowCount(0) == 0) return true;
  const TPathPoint spot = StandingPoint(x, y);
  // The search aims at the spot's cell or, when that is blocked, the first open one below
  // it in its column: farther down than the next row, the way would end elsewhere.
  const TGridCell& cell = pathfinding_->GetCell(pathfinding_->PointToCell(spot.x, spot.y));
  return cell.walkable && cell.y - spot.y <= kCellSize;
}

void TBrellumKesh::PlanPath() {
  const TPathPoint spot = StandingPoint(targetX_, targetY_);
  targetX_ = spot.x;
  targetY_ = spot.y;
  const TPathPoint at = WholePosition();
  path_ = pathfinding_->FindPath(at.x, at.y, targetX_, targetY_);
}

void TBrellumKesh::GoTo(int x, int y) {
  targetX_ = x;
  targetY_ = y;
  if (current_) {
    ChangePendingTasks(*current_, -1);
    current_.reset();
  }
  PlanPath();
}

void TBrellumKesh::ResetTasks() {
  ClearQueue();
  GoTo(kHomeX, kHomeY);
}

void TBrellumKesh::ClearQueue() {
  runnerWaitMs_ = 0;
  const std::deque<TKeshTask> dropped = std::move(queue_);
  queue_.clear();
  for (const TKeshTask& task : dropped) ChangePendingTasks(task, -1);
}

void TBrellumKesh::Halt() {
  halted_ = true;
  SetState(kStand, 1);
}

int TBrellumKesh::GetTaskCount() const { return static_cast<int>(queue_.size()) + (current_ ? 1 : 0); }

// ---- Walking ------------------------------------------------------------------------------

bool TBrellumKesh::WalkStep(int elapsedMs) {
  if (InUpgradeScreen()) return false;
  float seconds = static_cast<float>(static_cast<uint32_t>(elapsedMs)) / 1000.0f;
  if (halted_) return false;
  // A path that stops short of the target is either a search still going on or, once the
  // search is over, the way to the nearest place from which the target can be reached.
  if (pathfinding_->IsSearching() && !pathfinding_->PathEndsInCell(targetX_, targetY_, path_)) {
    path_ = pathfinding_->ContinueSearch(TKeshPathfinding::kSliceBudgetMs);
    return false;
  }
  if (!busy_ && speed_ > 0) {
    for (int steps = 0; seconds > 0 && !path_.empty() && steps < kMaxStepsPerTick; ++steps) {
      idleMs_ = 0;
      const TPathPoint front = path_.front();
      const TPathPoint at = WholePosition();
      const TVec2 d(static_cast<float>(front.x - at.x), static_cast<float>(front.y - at.y));
      const float distance = d.Length();
      if (distance < kArrivalDistance) {
        // Already on the point (by truncation): take it exactly rather than divide by 0.
        exactPosition_ = TVec2(static_cast<float>(front.x), static_cast<float>(front.y));
        PlaceSprite();
        path_.pop_front();
        continue;
      }
      const float move = std::min(distance, speed_ * seconds);
      seconds -= move / speed_;
      exactPosition_ += d * (move / distance);
      PlaceSprite();
      const TGamePoint placed = GetPosition();
      if (placed.x == front.x && placed.y == front.y) {
        // Shown on the point, she stands on it: up to half a pixel short, her truncated
        // position could lie in the cell before it, perhaps a blocked one from which the next
        // search would set off down its column, under the panels.
        exactPosition_ = TVec2(static_cast<float>(front.x), static_cast<float>(front.y));
        path_.pop_front();
      }
    }
  }
  UpdateAnimation(elapsedMs, false);
  // A timed action ends in its own tick: a target reached meanwhile (an empty path) waits,
  // or its action would take the place of the running one and leave her busy for good.
  const bool arrived = !busy_ && path_.empty() && current_.has_value();
  PositionHandItems();
  return arrived;
}

void TBrellumKesh::UpdateAnimation(int elapsedMs, bool force) {
  if (InUpgradeScreen()) return;
  facing_ = kFront;
  const bool standing = logicalState_ == kStand || (logicalState_ >= kFidget && logicalState_ <= kFidget + 2);
  if (path_.empty() && standing && IsPlaying(-1)) return;
  if (logicalState_ == kCleaning || logicalState_ == kTraining || logicalState_ == kRepairing) return;

  if (!path_.empty()) {
    const TPathPoint at = WholePosition();
    const int dx = path_.front().x - at.x;
    const int dy = path_.front().y - at.y;
    int state;
    if (dx > 0) {
      facing_ = kEast;
      state = kWalkEast;
    } else if (dx < 0) {
      facing_ = kWest;
      state = kWalkWest;
    } else if (dy > 0) {
      facing_ = kSouth;
      state = kWalkSouth;
    } else {
      facing_ = kNorth;
      state = kWalkNorth;
    }
    walking_ = 1;
    if (!force && state == logicalState_) return;
    SetState(state);
    return;
  }

  if (walking_) {
    facing_ = kFront;
    SetState(kStand, 1);
    fidgetMs_ = RandomInRange(500, 5000);
    walking_ = 0;
  }
  fidgetMs_ -= elapsedMs;
  const int shown = GetState();
  const bool fidgeting = shown >= kFidget && shown <= kFidget + 2 && !HasNoScript(-1);
  if (fidgetMs_ <= 0 && !fidgeting) {
    facing_ = kFront;
    SetState(kFidget, 1);
    fidgetMs_ = RandomInRange(500, 5000);
  }
}

void TBrellumKesh::GoHomeTick(int elapsedMs) {
  if (goHomeDisabled_ || !goHomePending_) return;
  idleMs_ += elapsedMs;
  if (idleMs_ > kGoHomeIdleMs) {
    GoTo(homeX_, homeY_);
    goHomePending_ = false;
  }
}

void TBrellumKesh::Update(int elapsedMs) {
  switch (GetState()) {
    case kCleaning: TickCleaning(elapsedMs); break;
    case kTraining: TickTraining(elapsedMs); break;
    case kRepairing: TickRepair(elapsedMs); break;
    default: break;
  }
  if (!current_ && GetState() != kTraining) {
    WalkStep(elapsedMs);
    GoHomeTick(elapsedMs);
    return;
  }
  if (!WalkStep(elapsedMs) || !current_) return;

  const TKeshTask task = *current_;
  // A visit that waits at its station for the item keeps her list, and runs again next tick.
  if (!RunArrival(task, elapsedMs)) return;
  AdvanceQueuedTaskNumbers();
  StartNextTask();
}

bool TBrellumKesh::RunArrival(const TKeshTask& task, int elapsedMs) {
  // Each arrival holds its target for its length: the target cannot leave play under it.
  return std::visit(TOverloaded{
                        [this, &task, elapsedMs](const TKeshTask::MachineVisit& visit) {
                          const std::shared_ptr<TMachines> machine = visit.object.lock();
                          // Where the player puts him down decides the visit: back on the
                          // machine he is served; seated elsewhere, he leaves it to clean;
                          // out of hearts, he takes nothing. She waits for it. One giving
                          // up on it leaves it dirty in a moment: she says why he gets
                          // nothing and waits to clean it.
                          if (machine && IsCustomerInHand(*machine)) return false;
                          const int32_t longestWaitMs =
                              (LevelOf(*this) ? static_cast<int32_t>(LevelOf(*this)->GetTuning().fleeInPanicTimerDelay)
                                              : 0) +
                              kRunnerWaitMarginMs;
                          if (machine && WaitsForRunnerToLeave(*machine) && runnerWaitMs_ < longestWaitMs) {
                            if (runnerWaitMs_ == 0) ShowLabelText(kRunnerLabel);
                            runnerWaitMs_ += std::max(elapsedMs, 1);
                            return false;
                          }
                          const bool saidWhy = runnerWaitMs_ > 0;
                          runnerWaitMs_ = 0;
                          ArriveMachine(machine.get(), machine && IsSentToGone(task, *machine), saidWhy);
                          return true;
                        },
                        [this](const TKeshTask::ShowerVisit& visit) {
                          ArriveShower(visit.object.lock().get());
                          return true;
                        },
                        [this](const TKeshTask::StationVisit& visit) {
                          return ArriveStation(visit.object.lock().get());
                        },
                        [this, &task](const TKeshTask::ItemPickup& visit) {
                          goHomePending_ = false;
                          if (IsStale(task))
                            ChangePendingTasks(task, -1);
                          else if (const std::shared_ptr<TRequestItem> item = visit.object.lock())
                            ArriveItem(item.get());
                          return true;
                        },
                    },
                    task.target);
}

// ---- Hands --------------------------------------------------------------------------------

void TBrellumKesh::PutInHand(TKeshHands::Hand hand, std::shared_ptr<TRequestItem> item) {
  EmptyHand(hand);
  hands_.Put(hand, item);
  if (item) {
    item->SetPendingTasks(item->GetPendingTasks() - 1);
    if (LevelOf(*this)) LevelOf(*this)->RemoveFromRoot(item);
    AddChild(item);
    // A used item picked up from the floor shows its in-hand look.
    const TItemKindInfo* info = ItemKindInfo(item->GetItemKind());
    if (item->GetFrame() == TRequestItem::kFrameWaiting && !(info && info->keepsWaitingLook))
      item->SetFrame(TRequestItem::kFrameUsed);
  }
  facing_ = kFront;
  SetState(kFidget, 1);
}

void TBrellumKesh::TakeIntoFreeHand(const std::shared_ptr<TRequestItem>& item) {
  PutInHand(hands_.First() ? TKeshHands::kSecond : TKeshHands::kFirst, item);
}

void TBrellumKesh::EmptyHand(TKeshHands::Hand hand) {
  if (!hands_[hand]) return;
  RemoveChild(hands_[hand]);
  hands_.Take(hand);
}

void TBrellumKesh::DiscardHandItem(TKeshHands::Hand hand) {
  const std::shared_ptr<TRequestItem> item = hands_[hand];
  EmptyHand(hand);
  if (item && LevelOf(*this)) LevelOf(*this)->RemoveRequestItem(item);
}

void TBrellumKesh::NormalizeHands() {
  if (hands_.First() || !hands_.Second()) return;
  const std::shared_ptr<TRequestItem> item = hands_.Second();
  EmptyHand(TKeshHands::kSecond);
  PutInHand(TKeshHands::kFirst, item);
}

void TBrellumKesh::PositionHandItems() {
  if (facing_ < kWest || facing_ > kFront) return;
  const HandOffsets& offsets = kHandOffsets[facing_];
  const auto place = [](const std::shared_ptr<TRequestItem>& item, TGamePoint at) {
    item->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
  };
  if (hands_.IsFull()) {
    place(hands_.First(), offsets.firstOfTwo);
    place(hands_.Second(), offsets.secondOfTwo);
  } else if (hands_.First()) {
    place(hands_.First(), offsets.one);
  }
}

void TBrellumKesh::SetHandItemsVisible(bool visible) {
  for (const std::shared_ptr<TRequestItem>& item : hands_.Items())
    if (item) item->SetVisible(visible);
}

std::vector<std::shared_ptr<TRequestItem>> TBrellumKesh::KeepHeldItems(int itemKind, int n) {
  std::vector<std::shared_ptr<TRequestItem>> letGo;
  int count = hands_.CountKind(itemKind);
  for (const TKeshHands::Hand hand : {TKeshHands::kFirst, TKeshHands::kSecond}) {
    if (count <= n) break;
    const std::shared_ptr<TRequestItem> item = hands_[hand];
    if (!item || item->GetItemKind() != itemKind) continue;
    EmptyHand(hand);
    letGo.push_back(item);
    --count;
  }
  // Her hand empties wherever she stands: the player is told where the item went, and why.
  if (!letGo.empty()) ShowLabelText(kOrderGoneLabel);
  return letGo;
}

// ---- Mouse --------------------------------------------------------------------------------

bool TBrellumKesh::OnMouseDown(const TGamePoint&) {
  NeutralBounds(*this, -1);
  return false;
}

bool TBrellumKesh::OnMouseUp(const TGamePoint&) { return false; }

bool TBrellumKesh::OnMouseMove(const TGamePoint&) { return false; }

int TBrellumKesh::GetUpgradeCost(int level) const {
  return level == 1 ? upgradeCost1_ : level == 2 ? upgradeCost2_ : level == 3 ? upgradeCost3_ : 0;
}
