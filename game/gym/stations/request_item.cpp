#include "game/gym/stations/request_item.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "game/asset_source/game_asset_source.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/scoring/score_board.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/moving_particle.h"

namespace {

constexpr const char* kCheckmark = "assets/images/backgrounds/themes/common/checkmark.xml";
constexpr const char* kGlowTexture = "assets/images/accessories/powerup/glow_0001.png";
constexpr int kLayerGlow = -10;
constexpr float kGlowScale = 2.0f;
// The gym's floor, where a level has no view to say otherwise.
constexpr int kFloorWidth = 800;
constexpr int kFloorHeight = 600;
// How much of `a` lies over `b`.
int Shared(const TRect& a, const TRect& b) {
  TRect both;
  both.SetIntersection(a, b);
  return both.Width() > 0 && both.Height() > 0 ? both.Width() * both.Height() : 0;
}

// What the tick of an item on the floor keeps clear of: first the customers, what the gym
// shows of its objects and the HUD; then, giving way to those, the customers' request bubbles
// (one hung over the item itself leaves no place clear of it).
struct TFloorClearance {
  std::vector<TRect> marks;
  std::vector<TRect> bubbles;
};

TFloorClearance FloorClearanceOf(const TLevelModel& game) {
  TFloorClearance clear;
  clear.marks = game.GetCustomerAreas();
  for (const TRect& mark : game.GetInformationAreas()) clear.marks.push_back(mark);
  clear.marks.push_back(TScoreBoard::CoveredFloor());
  clear.bubbles = game.GetRequestBubbleAreas();
  return clear;
}

// How much of what it keeps clear of lies over a tick at `mark`: its marks, then the bubbles.
std::pair<int, int> CoverOf(const TRect& mark, const TFloorClearance& clear) {
  std::pair<int, int> covered{0, 0};
  for (const TRect& other : clear.marks) covered.first += Shared(mark, other);
  for (const TRect& bubble : clear.bubbles) covered.second += Shared(mark, bubble);
  return covered;
}

}  // namespace

TRequestItem::TRequestItem(const str& animationPath, int kind, int layer)
    : TBrellumStateAnim(layer), animationPath_(animationPath) {
  AddState(animationPath);
  const TItemKindInfo* info = ItemKindInfo(kind);
  ShowFrame(0, info && info->arrivesWaiting ? kFrameWaiting : kFrameFresh);
  SetVisible(false);
  SetKind(kind);
  MakeTaskBadge();
  if (info && info->glows) MakeGlow();
}

TRequestItem::~TRequestItem() = default;

std::shared_ptr<TRequestItem> TRequestItem::Create(const str& animationPath, int kind, int layer) {
  return std::make_shared<TRequestItem>(animationPath, kind, layer);
}

std::shared_ptr<TRequestItem> TRequestItem::Cast(const std::shared_ptr<TSprite>& sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TRequestItem>(sprite);
}

void TRequestItem::MakeTaskBadge() {
  // Drawn above the objects of the gym, so that none hides it.
  taskBadge_ = TBrellumStateAnim::Create(GetLayer() + 1);
  taskBadge_->SetDrawnLater(true);
  taskBadge_->AddState(kCheckmark);
  AddChild(taskBadge_);
  // At the bottom-right corner of the item's current frame.
  const TRect bounds = GetBounds(-1);
  const TGamePoint at = GetPosition();
  badgeHome_ = TGamePoint{GetWidth() + bounds.left - at.x, GetHeight() + bounds.top - at.y};
  taskBadge_->SetPosition(static_cast<float>(badgeHome_.x), static_cast<float>(badgeHome_.y));
  taskBadge_->SetVisible(false);
  SetPendingTasks(0);
}

void TRequestItem::MakeGlow() {
  const TItemKindInfo* info = ItemKindInfo(GetKind());
  glow_ = TBrellumSprite::Create(kLayerGlow);
  glow_->SetTexture(LoadGameTexture(kGlowTexture));
  AddChild(glow_);
  glow_->SetPosition(0, 0);
  if (info && info->bigGlow) {
    glow_->GetSpec().transform.Set(0, 0, kGlowScale);
    glow_->GetSpec().transform.Set(1, 1, kGlowScale);
  }
  glow_->SetVisible(info && info->glowLit);
  // Centred on the item, with integer halves of both sizes.
  const TRect item = GetBounds(-1);
  const TRect glow = glow_->GetBounds(-1);
  const int x = item.left + ((item.right - item.left) / 2 - (glow.right - glow.left) / 2);
  const int y = item.top + ((item.bottom - item.top) / 2 - (glow.bottom - glow.top) / 2);
  glow_->SetPosition(static_cast<float>(x), static_cast<float>(y), kAnchorDefault);
}

void TRequestItem::StepGlow() {
  if (!glow_ || !glow_->IsVisible()) return;
  if (glowDirection_ < 0) {
    glowAlpha_ -= kGlowStep;
    if (glowAlpha_ <= 0.0f) glowAlpha_ = 0.0f, glowDirection_ = 1;
  } else {
    glowAlpha_ += kGlowStep;
    if (glowAlpha_ >= 1.0f) glowAlpha_ = 1.0f, glowDirection_ = -1;
  }
  glow_->GetSpec().alpha = glowAlpha_;
}

void TRequestItem::Draw(const TDrawSpec& parent, int depth) {
  StepGlow();
  TBrellumStateAnim::Draw(parent, depth);
}

void TRequestItem::SetFrame(int frame) {
  ShowFrame(0, frame);
  if (frame == kFrameWaiting) energyValue_ = kWaitingEnergyValue;
}

void TRequestItem::ShowWithGlow() {
  SetVisible(true);
  if (glow_) glow_->SetVisible(true);
}

void TRequestItem::SetPendingTasks(int count) {
  if (count < 0) count = 0;
  const int before = GetPendingTasks();
  TBrellumStateAnim::SetPendingTasks(count);
  if (!taskBadge_) return;
  if (count == 0) {
    taskBadge_->SetVisible(false);
    return;
  }
  if (taskNumber_.KeepsNumber(before, count)) return;
  // Where an earlier stay on the floor left it, the tick goes back to the item's corner.
  taskBadge_->SetPosition(static_cast<float>(badgeHome_.x), static_cast<float>(badgeHome_.y));
  // Beside the screen's right edge (a power-up on the snack cart) the number stands left of
  // the tick, where it stays on the screen.
  const int badgeLeft = GetPosition().x + taskBadge_->GetPosition().x;  // in the holder's space
  taskNumber_.side = BadgeNumberSideAt(ToGameSpace(TRect(badgeLeft, 0, badgeLeft, 0)).left, *taskBadge_);
  taskNumber_.Show(*taskBadge_, LevelOf(*this));
  if (LiesOnFloor()) PlaceFloorBadge();
}

bool TRequestItem::LiesOnFloor() const {
  TLevelModel* game = LevelOf(*this);
  return game && GetParent() && GetParent() == game->GetRootSprite();
}

void TRequestItem::PlaceFloorBadge() {
  // An item on the floor lies beside a machine, often next to the customer on the one beyond:
  // its tick takes the first place around it that keeps clear of the customers, their request
  // bubbles and what the gym shows of its objects, so that it reads as the item's, and not as
  // her job.
  TLevelModel* game = LevelOf(*this);
  TBrellumStateAnim& badge = *taskBadge_;
  const TRect item = GetBounds(-1);
  const TGamePoint at = GetPosition();
  const int tickWidth = CheckmarkWidth(badge);
  const int tickHeight = std::max(badge.GetHeight(), 1);
  const TRect shown = BadgeMarkBounds(badge);
  const int numberRoom = std::max(0, shown.Width() - tickWidth);  // the number and its gap
  const int middleX = (item.left + item.right) / 2 - tickWidth / 2;
  const int overlap = tickWidth / 3;  // the tick reaches a little over the item's edge
  struct Place {
    int left, top;
    TBadgeNumberSide side;
  };
  const Place places[] = {
      {item.right - overlap, item.bottom - tickHeight, TBadgeNumberSide::kRight},
      {item.left - tickWidth + overlap, item.bottom - tickHeight, TBadgeNumberSide::kLeft},
      {middleX, item.bottom - overlap, TBadgeNumberSide::kRight},
      {middleX, item.top - tickHeight + overlap, TBadgeNumberSide::kRight},
      {item.right - overlap, item.top, TBadgeNumberSide::kRight},
      {item.left - tickWidth + overlap, item.top, TBadgeNumberSide::kLeft},
  };
  const auto markAt = [&](const Place& place) {
    return place.side == TBadgeNumberSide::kLeft
               ? TRect(place.left - numberRoom, place.top, place.left + tickWidth, place.top + tickHeight)
               : TRect(place.left, place.top, place.left + tickWidth + numberRoom, place.top + tickHeight);
  };
  const TFloorClearance clear = FloorClearanceOf(*game);
  const int viewWidth = game->GetViewWidth(), viewHeight = game->GetViewHeight();
  const Place* best = nullptr;
  std::pair<int, int> leastCovered{INT_MAX, INT_MAX};
  for (const Place& place : places) {
    const TRect mark = markAt(place);
    if (mark.left < 0 || mark.top < 0 || (viewWidth > 0 && mark.right > viewWidth) ||
        (viewHeight > 0 && mark.bottom > viewHeight))
      continue;
    const std::pair<int, int> covered = CoverOf(mark, clear);
    if (covered < leastCovered) best = &place, leastCovered = covered;
    if (covered == std::pair<int, int>{0, 0}) break;
  }
  if (!best) return;
  badge.SetPosition(static_cast<float>(best->left - at.x), static_cast<float>(best->top - at.y));
  const TRect chosen = markAt(*best);
  floorBadgeMark_ = TRect(chosen.left - at.x, chosen.top - at.y, chosen.right - at.x, chosen.bottom - at.y);
  floorBadgeCover_ = leastCovered;
  if (best->side != taskNumber_.side) {
    taskNumber_.side = best->side;
    taskNumber_.text = AttachBadgeNumbers(badge, taskNumber_.Places(), best->side);
  }
}

void TRequestItem::KeepFloorBadgeClear() {
  if (!taskBadge_ || !taskBadge_->IsVisible() || !LiesOnFloor()) return;
  // Moved only when a bubble came up over it: a tick hopping back each time a bubble goes, or
  // aside each time a customer walks past, would be harder to follow than one that stays.
  const TGamePoint at = GetPosition();
  const TRect mark(floorBadgeMark_.left + at.x, floorBadgeMark_.top + at.y, floorBadgeMark_.right + at.x,
                   floorBadgeMark_.bottom + at.y);
  if (CoverOf(mark, FloorClearanceOf(*LevelOf(*this))).second > floorBadgeCover_.second) PlaceFloorBadge();
}

void TRequestItem::AdvanceTaskNumber() {
  if (taskBadge_) taskNumber_.CountDown(*taskBadge_);
}

TRect TRequestItem::GetGameBounds() { return ToGameSpace(GetBounds(-1)); }

TRect TRequestItem::ToGameSpace(const TRect& rect) const {
  TSprite* parent = GetParent();
  const bool placedInGame = !parent || (LevelOf(*this) && parent == LevelOf(*this)->GetRootSprite());
  return placedInGame ? rect : MovedByParent(*this, rect);
}

bool TRequestItem::MendsMachines() const { return ItemMendsMachines(GetKind()); }

bool TRequestItem::IsOnItem(const TGamePoint& point) {
  // An item out of the scene (taken away, replaced by a new batch) or hidden takes no press.
  if (!IsVisible() || !GetParent()) return false;
  const TRect bounds = GetGameBounds();
  return bounds.left - kHitMargin <= point.x && point.x < bounds.right + kHitMargin &&
         bounds.top - kHitMargin <= point.y && point.y < bounds.bottom + kHitMargin;
}

bool TRequestItem::IsOnPicture(const TGamePoint& point) {
  if (!IsVisible() || !GetParent()) return false;
  return ToGameSpace(GetBounds(0)).Contains(point.x, point.y);
}

namespace {

// Every shift of a point within `reach`, in steps of `step`, nearest first; of two as near,
// down before up and right before left, so that the choice never depends on the sort.
std::vector<TGamePoint> ShiftsNearestFirst(int reach, int step) {
  std::vector<TGamePoint> shifts;
  for (int dy = -reach; dy <= reach; dy += step)
    for (int dx = -reach; dx <= reach; dx += step)
      if (dx * dx + dy * dy <= reach * reach) shifts.push_back(TGamePoint{dx, dy});
  std::sort(shifts.begin(), shifts.end(), [](const TGamePoint& a, const TGamePoint& b) {
    const int da = a.x * a.x + a.y * a.y, db = b.x * b.x + b.y * b.y;
    if (da != db) return da < db;
    if (a.y != b.y) return a.y > b.y;
    return a.x > b.x;
  });
  return shifts;
}

}  // namespace

TGamePoint TRequestItem::FreeFloorSpot(TGamePoint wanted, const TRect& frame, const TRect& floor, const TRect& covered,
                                       const std::vector<TRect>& taken) {
  const auto fits = [&](int x, int y) {
    const TRect at(frame.left + x, frame.top + y, frame.right + x, frame.bottom + y);
    if (at.left < floor.left || at.top < floor.top || at.right > floor.right || at.bottom > floor.bottom) return false;
    if (at.Overlaps(covered)) return false;
    const TRect apart(at.left - kFloorGap, at.top - kFloorGap, at.right + kFloorGap, at.bottom + kFloorGap);
    return std::none_of(taken.begin(), taken.end(), [&](const TRect& other) { return apart.Overlaps(other); });
  };
  // Near the wanted spot finely; where all of that is taken (a gym left untidied), anywhere
  // on the floor more coarsely.
  static const std::vector<TGamePoint> nearShifts = ShiftsNearestFirst(kFarthestShift, 2);
  static const std::vector<TGamePoint> farShifts = ShiftsNearestFirst(kFloorWidth + kFloorHeight, 8);
  for (const auto* shifts : {&nearShifts, &farShifts})
    for (const TGamePoint& shift : *shifts)
      if (fits(wanted.x + shift.x, wanted.y + shift.y)) return TGamePoint{wanted.x + shift.x, wanted.y + shift.y};
  // Nowhere free: on the floor at least.
  const int left = floor.left - frame.left, top = floor.top - frame.top;
  const int x = std::clamp(wanted.x, left, std::max(left, floor.right - frame.right));
  const int y = std::clamp(wanted.y, top, std::max(top, floor.bottom - frame.bottom));
  return TGamePoint{x, y};
}

void TRequestItem::PutDownOnFloor(TGamePoint wanted) {
  TLevelModel* game = LevelOf(*this);
  SetPosition(static_cast<float>(wanted.x), static_cast<float>(wanted.y), 0);
  if (!game) return;
  const std::shared_ptr<TRequestItem> self = std::static_pointer_cast<TRequestItem>(shared_from_this());
  // The frame as it lies at the origin.
  const TRect bounds = GetBounds(0);
  const TRect frame(bounds.left - wanted.x, bounds.top - wanted.y, bounds.right - wanted.x, bounds.bottom - wanted.y);
  std::vector<TRect> taken = game->GetTakenFloor();
  for (const std::shared_ptr<TRequestItem>& other : game->GetFloorItems())
    if (other != self && other->IsVisible() && other->LiesOnFloor()) taken.push_back(other->GetBounds(0));
  const int width = game->GetViewWidth() > 0 ? game->GetViewWidth() : kFloorWidth;
  const int height = game->GetViewHeight() > 0 ? game->GetViewHeight() : kFloorHeight;
  const TGamePoint spot =
      FreeFloorSpot(wanted, frame, TRect(0, 0, width, height), TScoreBoard::CoveredFloor(), taken);
  SetPosition(static_cast<float>(spot.x), static_cast<float>(spot.y), 0);
  game->AddToRoot(self);
  game->AddFloorItem(self);
}

bool TRequestItem::OnMouseDown(const TGamePoint& point) {
  if (!IsOnItem(point)) return false;
  if (LevelOf(*this) && LevelOf(*this)->GetState() == kLevelUpgradeScreen) return false;
  pressed_ = true;
  const bool ready = MendsMachines() ? (LevelOf(*this) && LevelOf(*this)->CountBrokenMachines() > 0) : GetFrame() == kFrameWaiting;
  if (!ready) return false;
  if (LevelOf(*this)) {
    if (THeroineTaskQueue* tasks = LevelOf(*this)->GetTaskQueue()) tasks->AddTask(this);
  }
  return true;
}

bool TRequestItem::OnMouseUp(const TGamePoint& point) {
  (void)point;
  const bool pressed = pressed_;
  pressed_ = false;
  return pressed;
}

bool TRequestItem::OnMouseMove(const TGamePoint& point) {
  (void)point;
  return false;
}
