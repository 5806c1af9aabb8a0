#include "game/gym/stations/stations.h"

#include <algorithm>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/io/string_table.h"
#include "core/sound/sound.h"
#include "game/asset_source/game_asset_source.h"
#include "game/gym/effects/effect_launch_spec.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/level_model.h"
#include "game/gym/stations/request_item.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/moving_particle.h"

namespace {

constexpr int kColumnX[] = {0, 0, 0, 0, 680};
constexpr int kRowY[] = {210, 295, 380, 490};

constexpr const char* kCheckmark = "assets/images/backgrounds/themes/common/checkmark.xml";
constexpr const char* kStationSound = "assets/audio/sfx/machine_fix.ogg";
constexpr const char* kSnackEffect = "fx/fx_snack.lua";
constexpr const char* kOutlineOpen = "<outline color=\"000000\" size=\"2\">";
// Said over a bar's counter table while nothing stands on it yet (the snack cart comes on
// later days).
constexpr const char* kEmptyCounterLabel = "emptyCounter";
// Said over the snack cart while it makes its next item.
constexpr const char* kCounterMakingLabel = "snackCartMaking";
constexpr int kSoundGroup = 1000;
// The task badges' left edges, back from the station's right edge; the second keeps this
// far from the right edge of the 800-pixel screen.
constexpr int kFirstBadgeFromRight = 70;
constexpr int kSecondBadgeFromRight = 15;
constexpr int kScreenWidth = 800;
constexpr int kBadgeScreenMargin = 4;
// The task badges' top, down from the station's: within the station's own row, on a bar
// above its counter.
constexpr int kBadgeY = 30;
// A bar's items (a glass given back beside the one poured) stand side by side along its
// counter, each a little over the one before, so that three still stand on it.
constexpr int kBarItemStep = 24;


template <size_t N>
int TableValue(const int (&table)[N], int index, const char* what) {
  if (index < 0 || index >= static_cast<int>(N)) {
    DebugLog("TStations: %s %d is outside its table", what, index);
    index = std::clamp(index, 0, static_cast<int>(N) - 1);
  }
  return table[index];
}

std::shared_ptr<TSound> LoadStationSound() { return LoadGameSound(kStationSound, true, kSoundGroup); }

str LabelText(const char* label) {
  const TPlatform* platform = TPlatform::GetInstance();
  const TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : str();
}

// The share of a bar item's values (a juice glass's) still owed while its production runs:
// none once the countdown is over. A zero action time makes every item whole at once.
int BarItemValue(float value, int countdownMs, float actionTime) {
  const int whole = TruncateToInt(value);
  if (actionTime == 0.0f) return whole;
  return whole - TruncateToInt(static_cast<double>(countdownMs) * value / (static_cast<double>(actionTime) * 1000.0));
}

}  // namespace

TStations::TStations(int layer) : TBrellumStateAnim(layer) {}

TStations::~TStations() = default;

std::shared_ptr<TStations> TStations::Create(const TGymObjectEntry& entry, int layer) {
  auto station = std::make_shared<TStations>(layer);
  station->name_ = entry.name;
  station->column_ = entry.column;
  station->row_ = entry.row;
  return station;
}

std::shared_ptr<TStations> TStations::Cast(const std::shared_ptr<TSprite>& sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TStations>(sprite);
}

TStations::StationKind TStations::StationKindOf(int kindNumber) {
  const TStationKindInfo* info = StationKindOfNumber(kindNumber);
  return info ? info->kind : kStationNone;
}

bool TStations::IsBar() const {
  const TStationKindInfo* info = StationKindInfo(GetStationKind());
  return info && info->style == TStationStyle::kBar;
}

int TStations::ColumnX(int column) { return TableValue(kColumnX, column, "column"); }
int TStations::RowY(int row) { return TableValue(kRowY, row, "row"); }

void TStations::Setup(int layer) {
  upgradeLevel_ = UpgradeDigitOf(name_);
  if (upgradeLevel_ == 9) {
    special_ = true;
    upgradeLevel_ = 1;
    name_ = WithLastCharacter(name_, str::Format("%d", upgradeLevel_));
  }
  LoadDefinition(name_);

  const TRect bounds = GetBounds(-1);
  const TGamePoint at = GetPosition();
  // The ticks stand over the station itself: below it they would lie on the station of the
  // next row (the water cooler's on the towel shelf, the shelf's on the bar, level with the
  // bar's own ticks, so that two numbers side by side read as one).
  const int badgeY = kBadgeY;
  // Stations stand at the screen's right edge, where a number right of its tick would run off
  // the screen: each number stands left of its tick, the first tick far enough left that the
  // second number keeps clear of it, and the second tick whole on the screen (the juice bar
  // reaches to the edge).
  for (size_t i = 0; i < badges_.size(); ++i) {
    TaskBadge& badge = badges_[i];
    badge.number.side = TBadgeNumberSide::kLeft;
    if (badge.sprite) {
      RemoveChild(badge.sprite);
      badge.sprite->RemoveAllChildren();
    }
    badge.sprite = TBrellumStateAnim::Create(layer + 1);
    // Drawn above the objects of the gym: the station below (the towel shelf under the
    // water cooler) would hide it.
    badge.sprite->SetDrawnLater(true);
    badge.sprite->AddState(kCheckmark);
    AddChild(badge.sprite);
    badge.sprite->SetVisible(false);
  }
  const int lastX = kScreenWidth - kBadgeScreenMargin - CheckmarkWidth(*badges_[1].sprite) - at.x;
  const int secondX = std::min(GetWidth() + (at.x - bounds.left) - kSecondBadgeFromRight, lastX);
  const int badgeX[2] = {secondX - (kFirstBadgeFromRight - kSecondBadgeFromRight), secondX};
  for (size_t i = 0; i < badges_.size(); ++i)
    badges_[i].sprite->SetPosition(static_cast<float>(badgeX[i]), static_cast<float>(badgeY), kAnchorTopLeft);
  SetPendingTasks(0);

  const StationKind kind = GetStationKind();
  const TStationKindInfo* info = StationKindInfo(kind);
  if (info && info->style == TStationStyle::kBar) {
    // A bar shows the item in the making where the item will stand, and stands on a counter.
    if (unitIndicator_) RemoveChild(unitIndicator_);
    unitIndicator_ = TBrellumStateAnim::Create(layer + 1);
    unitIndicator_->AddState(info->barMakingArt);
    unitIndicator_->ShowFrame(0, unitsShown_);
    AddChild(unitIndicator_);
    unitIndicator_->SetPosition(static_cast<float>(info->itemX), static_cast<float>(info->itemY));
    unitIndicator_->SetVisible(false);
    itemPosition_ = TGamePoint{info->itemX, info->itemY};

    if (counterTable_) RemoveChild(counterTable_);
    counterTable_ = TBrellumSprite::Create(GetLayer());
    counterTable_->SetTexture(LoadGameTexture(info->barCounterArt));
    AddChild(counterTable_);
    counterTable_->SetVisible(true);
    counterTable_->SetPosition(0, 108);
  }

  if (!doneSound_ && kind != kStationNone) {
    doneSound_ = LoadStationSound();
    takeSound_ = LoadStationSound();
    if (info && !info->makesItems)
      returnSound_ = LoadStationSound();
    else
      startSound_ = LoadStationSound();
  }

  PlaceItems();
  if (IsPlaceholder() || special_) SetVisible(false);
}

void TStations::LoadDefinition(const str& name) {
  const int digit = UpgradeDigitOf(name);
  TMachineDefinition definition;
  ReadMachineDefinition(DefinitionNameOf(name), &definition);

  const str& assetPath = definition.assetPath;
  kindNumber_ = definition.kindNumber;
  workOutType_ = definition.workOutType;
  modifier_ = digit != 0 ? definition.modifier : 0.0f;
  if (digit != 0) goalUnit_ = definition.goalUnit;
  cost_ = definition.cost;
  actionTime_ = definition.actionTime;

  // A layout with places for its items can never show more than those.
  int units = std::max(definition.numberUnit, 0);
  const StationKind kind = GetStationKind();
  const TStationKindInfo* info = StationKindInfo(kind);
  const int places = info && !info->itemPlaces.empty() ? static_cast<int>(info->itemPlaces.size()) : units;
  if (units > places) {
    DebugLog("TStations: \"%s\" holds %d items; its layout has %d places", name.c_str(), units, places);
    units = places;
  }
  availableItems_ = maxItems_ = units;

  const int x = ColumnX(column_) + (info ? info->offsetX : 0);
  SetPosition(static_cast<float>(x), static_cast<float>(RowY(row_)), kAnchorTopLeft);

  ClearStates();
  if (digit != 0) {
    AddState(assetPath + "/normal.xml");
    AddState(assetPath + "/running.xml");
    AddState(assetPath + (info && info->popupIsIdle ? "/normal.xml" : "/popup.xml"));
    AddState(assetPath + "/normal.xml");
    PlayLoop(kStateIdle);
  } else {
    for (int i = 0; i < 3; ++i) AddState(assetPath + "/normal.xml");
    ShowFrame(kStateIdle, 0);
  }
  CreateItems();
}

void TStations::CreateItems() {
  const StationKind kind = GetStationKind();
  const TStationKindInfo* info = StationKindInfo(kind);
  const TItemKindInfo* item = info ? ItemKindInfo(info->item) : nullptr;
  if (!item || !item->art) return;
  SetKind(info->objectTag);
  itemRequestType_ = item->kind;
  itemPosition_ = TGamePoint{info->itemX, info->itemY};

  for (const auto& item : items_) {
    RemoveChild(item);
    // The new batch replaces these items in play too.
    if (itemsRegistered_ && LevelOf(*this)) LevelOf(*this)->RemoveRequestItem(item);
  }
  items_.clear();

  for (int i = 0; i < availableItems_; ++i) {
    auto item = TRequestItem::Create(ItemKindInfo(itemRequestType_)->art, itemRequestType_, GetLayer() + 1);
    item->SetEnergyValue(TruncateToInt(modifier_));
    if (info->style == TStationStyle::kBar) {
      item->SetEnergyValue(BarItemValue(modifier_, productionCountdownMs_, actionTime_));
      item->SetWorkoutBonus(BarItemValue(goalUnit_, productionCountdownMs_, actionTime_));
      // An item made for a request that waits for it glows at once, as one standing ready
      // does when the request comes: the glow is what tells the player it is ready to fetch.
      if (TBrellumSprite* glow = item->GetGlow()) glow->SetVisible(reservedBarItems_ > 0);
    }
    if (info->style == TStationStyle::kCounter) item->SetFrame(TRequestItem::kFrameWaiting);
    AddChild(item);
    PlaceItem(*item, i);
    items_.push_back(item);
    if (itemsRegistered_) RegisterItem(item);
  }
}

void TStations::PlaceItem(TRequestItem& item, int index) {
  const TStationKindInfo* info = StationKindInfo(GetStationKind());
  // A station without places shows every item at its item position.
  TItemPlace place = info && !info->itemPlaces.empty() ? StationItemPlace(*info, kindNumber_, index)
                                                       : TItemPlace{itemPosition_.x, itemPosition_.y};
  if (info && info->style == TStationStyle::kBar) place.x += index * kBarItemStep;
  item.SetPosition(static_cast<float>(place.x), static_cast<float>(place.y), kAnchorTopLeft);
}

void TStations::PlaceItems() {
  if (availableItems_ < 1) return;
  const TStationKindInfo* info = StationKindInfo(GetStationKind());
  const bool made = info && info->makesItems;
  int index = 0;
  for (const auto& item : items_) {
    item->SetVisible(true);
    PlaceItem(*item, index);
    if (made) AnnounceItem(*item);
    ++index;
  }
}

void TStations::AnnounceItem(const TRequestItem& item) {
  PlaySound(doneSound_);
  if (!LevelOf(*this)) return;
  const TGamePoint at = GetPosition();
  const TGamePoint itemAt = item.GetPosition();
  EffectLaunchSpec launch;
  launch.position = TVec2{static_cast<float>(at.x + itemAt.x + item.GetWidth() / 2),
                          static_cast<float>(at.y + itemAt.y + item.GetHeight())};
  LevelOf(*this)->GetSpecialEffects().PlayScript(kSnackEffect, &launch);
}

void TStations::LayOutItems() {
  int index = 0;
  for (const auto& item : items_) PlaceItem(*item, index++);
}

void TStations::AddItemsToParent() {
  itemsRegistered_ = true;
  for (const auto& item : items_) RegisterItem(item);
}

void TStations::RegisterItem(const std::shared_ptr<TRequestItem>& item) {
  item->SetGame(GetGame());
  if (LevelOf(*this)) LevelOf(*this)->AddRequestItem(item);
}

void TStations::Update(int elapsedMs) {
  switch (GetState()) {
    case kStateIdle:
      if (!producing_) break;
      unitTimerMs_ -= elapsedMs;
      if (unitTimerMs_ < 1 && unitsShown_ < kMaxUnitsShown) {
        ++unitsShown_;
        unitTimerMs_ = kUnitTimeMs;
        if (unitIndicator_) unitIndicator_->ShowFrame(0, unitsShown_);
      }
      productionCountdownMs_ -= elapsedMs;
      if (productionCountdownMs_ < 1) {
        if (unitIndicator_) {
          unitIndicator_->SetVisible(false);
          unitIndicator_->ShowFrame(0, 0);
        }
        ++availableItems_;
        CreateItems();
        producing_ = false;
        productionCountdownMs_ = TruncateToInt(static_cast<double>(actionTime_) * 1000.0);
        PlaceItems();
      }
      break;
    case kStateRunning:
      if (producing_) {
        productionCountdownMs_ -= elapsedMs;
        if (productionCountdownMs_ < 1) {
          ++availableItems_;
          CreateItems();
          producing_ = false;
          productionCountdownMs_ = TruncateToInt(actionTime_) * 1000;
          Play(kStateRunning, 1);
        }
      }
      if (!IsPlaying(0) && GetState() == kStateRunning) {
        if (popupPending_) {
          popupPending_ = false;
          Play(kStatePopup, 1);
        } else {
          PlaceItems();
          PlayLoop(kStateIdle);
        }
      }
      break;
    case kStatePopup:
      if (!IsPlaying(0)) {
        PlaceItems();
        PlayLoop(kStateIdle);
        PlaySound(doneSound_);
      }
      break;
    default:
      break;
  }
}

void TStations::StartProduction() {
  if (producing_) return;
  producing_ = true;
  productionCountdownMs_ = TruncateToInt(static_cast<double>(actionTime_) * 1000.0);
  unitTimerMs_ = kUnitTimeMs;
  unitsShown_ = 0;
  if (unitIndicator_) unitIndicator_->SetVisible(true);
  PlaySound(startSound_);
  PlayLoop(kStateIdle);
}

void TStations::StartRunning() {
  if (availableItems_ > 0) return;
  producing_ = true;
  productionCountdownMs_ = TruncateToInt(static_cast<double>(actionTime_) * 1000.0);
  PlaySound(startSound_);
  PlayLoop(kStateRunning);
}

void TStations::ReserveBarItem() { reservedBarItems_ = std::min(reservedBarItems_ + 1, pendingBarRequests_); }

void TStations::AddBarRequest() {
  ++pendingBarRequests_;
  ++reservedBarItems_;
  if (pendingBarRequests_ >= 1)
    for (const auto& item : items_)
      if (TBrellumSprite* glow = item->GetGlow()) glow->SetVisible(true);
}

void TStations::RemoveBarRequest() {
  pendingBarRequests_ = std::max(pendingBarRequests_ - 1, 0);
  THeroineTaskQueue* tasks = LevelOf(*this) ? LevelOf(*this)->GetTaskQueue() : nullptr;
  // The orders still waiting for an item of the bar's: those left that no item in the
  // heroine's hands meets. The order gone may have been one of those, or one she holds an
  // item for; items are no one's in particular, so what she holds meets the orders left first.
  const int held = tasks ? tasks->CountHeldItems(itemRequestType_) : 0;
  const int unmet = std::max(pendingBarRequests_ - held, 0);
  if (reservedBarItems_ > unmet) {
    reservedBarItems_ = unmet;
    // A glass still kept for another order glows on.
    for (const auto& item : items_)
      if (TBrellumSprite* glow = item->GetGlow()) glow->SetVisible(reservedBarItems_ > 0);
  }
  // An item the heroine holds that no order is left for stands on the bar again, ready for
  // the next order: none is lost.
  if (tasks)
    for (const auto& item : tasks->KeepHeldItems(itemRequestType_, pendingBarRequests_)) StandBackOnBar(item, false);
}

bool TStations::HasItemReady() const {
  if (IsBar() && reservedBarItems_ == 0) return false;
  return AnyItemShown();
}

bool TStations::HasItemComing() const {
  if (HasItemReady()) return false;
  if (IsBar()) return producing_ && reservedBarItems_ > 0;
  // Items handed back (or just made) stay hidden until the animation ends and places them.
  const bool animating = GetState() == kStateRunning || GetState() == kStatePopup;
  return animating && availableItems_ > 0 && !AnyItemShown();
}

bool TStations::AnyItemShown() const {
  return std::any_of(items_.begin(), items_.end(), [](const auto& item) { return item->IsVisible(); });
}

std::shared_ptr<TRequestItem> TStations::TakeItem() {
  if (items_.empty()) return nullptr;
  return TakeItemAt(items_.begin());
}

std::shared_ptr<TRequestItem> TStations::TakeItem(const TRequestItem& which) {
  const auto found =
      std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.get() == &which; });
  return found == items_.end() ? nullptr : TakeItemAt(found);
}

std::shared_ptr<TRequestItem> TStations::TakeItemAt(std::vector<std::shared_ptr<TRequestItem>>::iterator at) {
  std::shared_ptr<TRequestItem> item = *at;
  items_.erase(at);
  RemoveChild(item);
  if (availableItems_ > 0) {
    --availableItems_;
    if (IsBar() && reservedBarItems_ > 0) {
      --reservedBarItems_;
      PlaySound(takeSound_);
    }
  }
  const TStationKindInfo* info = StationKindInfo(GetStationKind());
  if (availableItems_ >= 1) {
    if (info && info->popupAfterTake) {
      popupPending_ = true;
      Play(kStateRunning, 1);
    } else if (info && info->makesItems) {
      // The items left move up; none of them is new.
      LayOutItems();
    } else {
      PlaceItems();
    }
  }
  return item;
}

void TStations::ReturnItem(const std::shared_ptr<TRequestItem>& item) {
  if (!item) return;
  if (IsBar()) {
    StandBackOnBar(item, true);
    return;
  }
  const StationKind kind = GetStationKind();
  const TStationKindInfo* info = StationKindInfo(kind);
  if (availableItems_ == 0 || (info && info->popupAfterEveryReturn)) popupPending_ = true;

  const bool used = item->GetFrame() == TRequestItem::kFrameUsed;
  bool recycled = false;
  if (availableItems_ < maxItems_) {
    items_.push_back(item);
    AddChild(item);
    if (used) {
      if (LevelOf(*this)) LevelOf(*this)->AddCleanupCount(-1);
      recycled = true;
    }
    item->ShowFrame(0, 0);
    item->SetPosition(static_cast<float>(itemPosition_.x), static_cast<float>(itemPosition_.y), kAnchorTopLeft);
    item->SetVisible(false);
    ++availableItems_;
  } else if (LevelOf(*this)) {
    // An item no station can take is gone for good: a used one's clean-up must not hold the
    // level's end forever, and the level no longer lists it.
    if (used) LevelOf(*this)->AddCleanupCount(-1);
    LevelOf(*this)->RemoveRequestItem(item);
  }

  if (LevelOf(*this)) LevelOf(*this)->RemoveFloorItem(item);
  if (recycled && info && info->recyclePoints) ScoreRecycling(kind);

  if (returnSound_) {
    returnSound_->StopAll();
    returnSound_->Play(false);
  }
  if (GetState() != kStateRunning && GetState() != kStatePopup) Play(kStateRunning, 5);
}

void TStations::StandBackOnBar(const std::shared_ptr<TRequestItem>& item, bool forItsOrder) {
  // Made whole already, it is ready at once; one given back for its order takes back the
  // reservation it had met.
  items_.push_back(item);
  AddChild(item);
  ++availableItems_;
  if (forItsOrder) ReserveBarItem();
  PlaceItem(*item, static_cast<int>(items_.size()) - 1);
  item->SetVisible(true);
  if (TBrellumSprite* glow = item->GetGlow()) glow->SetVisible(reservedBarItems_ > 0);
  // It comes back as a poured one comes: one whose order went while she carried it leaves
  // her hand wherever she stands, and the bar's own puff and chime show where it went.
  AnnounceItem(*item);
}

void TStations::ScoreRecycling(StationKind kind) {
  if (!LevelOf(*this)) return;
  TScoreEvents* board = LevelOf(*this)->GetScoreEvents();
  if (!board) return;
  const TStationKindInfo* info = StationKindInfo(kind);
  if (!info || !info->recyclePoints) return;
  const TGameTuning& tuning = LevelOf(*this)->GetTuning();
  str chain;
  const int points = board->AddScore(TruncateToInt(tuning.*info->recyclePoints), info->recycleScoreType, chain);
  str text = str(kOutlineOpen) + str::Format("+%d<br>", points);
  const str label = LabelText(info->recycleLabel);
  if (label.length() > 0) text += label;
  // One brought back right after another of its kind pays the chain's bonus: the word says so
  // ("x2"), as every chained amount does, or the bigger amount reads as a mistake.
  text += chain;
  if (points <= 0) return;
  scoreTextOffset_.x += 30;
  scoreTextOffset_.y += 40;
  if (scoreTextOffset_.y > 59) scoreTextOffset_ = TGamePoint{-30, 0};
  const TGamePoint at = GetPosition();
  // Said at the station's top, it rose onto the showers along the wall above the stations.
  LevelOf(*this)->ShowFloatingText(text, at.x + scoreTextOffset_.x, at.y + scoreTextOffset_.y,
                                   TLevelModel::TWordPlace::kNearItsPoint, LevelOf(*this)->GetShowerAreas());
}

void TStations::HideBadge(TaskBadge& badge) {
  badge.sprite->SetVisible(false);
  badge.sprite->RemoveAllChildren();
  badge.number.text.reset();
}

void TStations::SetPendingTasks(int count) {
  count = std::max(count, 0);
  const int before = GetPendingTasks();
  TBrellumStateAnim::SetPendingTasks(count);
  TaskBadge& first = badges_[0];
  TaskBadge& second = badges_[1];
  if (!first.sprite || !second.sprite) return;
  // A station is one place to the player, as a machine is: its visits share one tick, their
  // numbers joined ("1,3"); two ticks side by side read as the jobs of two things.
  second.sprite->SetVisible(false);
  if (count == 0) {
    HideBadge(first);
    first.number.number = 0;
    first.number.earlier.clear();
    return;
  }
  first.number.Follow(*first.sprite, LevelOf(*this), before, count);
}

void TStations::AdvanceTaskNumber() {
  TaskBadge& first = badges_[0];
  if (!first.sprite) return;
  first.number.CountDown(*first.sprite);
  if (first.number.number < 1) HideBadge(first);
}

bool TStations::IsPlaceholder() const { return UpgradeDigitOf(name_) == 0; }

TRect TStations::GetPressArea() const {
  const TGamePoint at = GetPosition();
  const TStationKindInfo* info = StationKindOfNumber(kindNumber_);
  if (!info || info->hitArea.right <= info->hitArea.left) return TRect();
  return TRect(at.x + info->hitArea.left, at.y + info->hitArea.top, at.x + info->hitArea.right,
               at.y + info->hitArea.bottom);
}

bool TStations::IsOnStation(const TGamePoint& point) const {
  if (!IsVisible()) return false;
  const TRect rect = GetPressArea();
  return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

bool TStations::IsOnEmptyCounter(const TGamePoint& point) const {
  if (!IsVisible() || !counterTable_ || !counterTable_->IsVisible()) return false;
  const TGamePoint at = GetPosition();
  const TGamePoint table = counterTable_->GetPosition();
  const int left = at.x + table.x, top = at.y + table.y;
  if (point.x < left || point.x >= left + counterTable_->GetWidth() || point.y < top ||
      point.y >= top + counterTable_->GetHeight())
    return false;
  // A counter (the snack cart) that stands on the table takes its own clicks.
  if (!LevelOf(*this)) return true;
  for (const auto& station : LevelOf(*this)->GetStations()) {
    const TStationKindInfo* info = station ? StationKindOfTag(station->GetKind()) : nullptr;
    if (info && info->style == TStationStyle::kCounter && station->IsVisible()) return false;
  }
  return true;
}

bool TStations::OnCounterPicturePress(const TGamePoint& point) {
  const TStationKindInfo* info = StationKindInfo(GetStationKind());
  if (!info || info->style != TStationStyle::kCounter || !IsVisible() || !LevelOf(*this)) return false;
  if (LevelOf(*this)->GetState() == kLevelUpgradeScreen) return false;
  const TRect picture = GetBounds(-1);
  if (point.x < picture.left || point.x >= picture.right || point.y < picture.top || point.y >= picture.bottom)
    return false;
  for (const auto& item : items_) {
    if (!item->IsVisible()) continue;
    const TRect at = item->GetGameBounds();
    if (item->OnMouseDown(TGamePoint{(at.left + at.right) / 2, (at.top + at.bottom) / 2})) return true;
  }
  // Nothing on it to take. Both hands full, some of them with the cart's items: she goes to
  // give those back, while it makes the next one as at any other time.
  THeroineTaskQueue* tasks = LevelOf(*this)->GetTaskQueue();
  if (tasks && tasks->HandsFullHolding(itemRequestType_)) {
    tasks->AddTask(this);
    return true;
  }
  SayOverCounter(LabelText(kCounterMakingLabel));
  return true;
}

void TStations::SayOverCounter(const str& words) {
  // Over the middle of the cart's picture, moved up or down only: said at its top edge, the
  // word rose over the bar behind it and read as the bar's.
  const TRect picture = GetBounds(-1);
  LevelOf(*this)->ShowFloatingText(str(kOutlineOpen) + words + "</outline>", (picture.left + picture.right) / 2,
                                   (picture.top + picture.bottom) / 2, TLevelModel::TWordPlace::kOverItsPoint);
}

void TStations::SayCounterEmpty() {
  if (!LevelOf(*this) || !counterTable_) return;
  const TGamePoint at = GetPosition();
  const TGamePoint table = counterTable_->GetPosition();
  LevelOf(*this)->ShowFloatingText(str(kOutlineOpen) + LabelText(kEmptyCounterLabel) + "</outline>",
                                   at.x + table.x + counterTable_->GetWidth() / 2, at.y + table.y);
}

TBrellumStateAnim* TStations::GetTaskBadge(int index) const {
  if (index < 0 || index >= static_cast<int>(badges_.size())) return nullptr;
  return badges_[static_cast<size_t>(index)].sprite.get();
}

int TStations::GetTaskNumber(int index) const {
  const TTaskBadgeNumber& shown = badges_[0].number;
  if (index < 0 || shown.number < 1) return 0;
  const std::vector<int> places = shown.Places();
  return index < static_cast<int>(places.size()) ? places[static_cast<size_t>(index)] : 0;
}

bool TStations::OnMouseDown(const TGamePoint& point) {
  if (!IsOnStation(point)) return false;
  if (LevelOf(*this))
    if (THeroineTaskQueue* tasks = LevelOf(*this)->GetTaskQueue()) tasks->AddTask(this);
  pressed_ = true;
  return true;
}

bool TStations::OnMouseUp(const TGamePoint& point) {
  if (!IsOnStation(point)) return false;
  pressed_ = false;
  return true;
}

bool TStations::OnMouseMove(const TGamePoint& point) {
  if (IsOnStation(point)) return true;
  if (LevelOf(*this) && LevelOf(*this)->GetState() == kLevelUpgradeScreen) OnPointerHook();
  return false;
}

void TStations::PlaySound(const std::shared_ptr<TSound>& sound) {
  if (sound) sound->Play(false);
}
