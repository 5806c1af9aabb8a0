#pragma once
// TStations: a service station at the side of the gym. A water station holds bottles, a
// towel station towels, a juice station makes juice glasses and a snack station makes
// power-ups. The station keeps its items (TRequestItem) in a list, lays them out on
// itself, makes new ones on a timer, shows up to two task badges with the heroine's task
// numbers, scores the recycling of used bottles and towels, and plays its own animations
// and sounds. The level creates one from each entry in column 4.
//
// The kind of station comes from the definition's kind number: 24-26 water, 27-29 towel,
// 30-32 juice, 33-35 snack. Water and towel stations never produce: they start full and
// refill from what the heroine brings back.

#include <array>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "game/gym/machines/machine_definition.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/carried_customer.h"
#include "game/gym/model/level_member.h"
#include "game/gym/model/object_kinds.h"
#include "game/sprite/state_anim.h"

class TBrellumSprite;
class TMovingParticle;
class TRequestItem;
class TSound;

class TStations : public TBrellumStateAnim, public TClickableObject, public TLevelMember {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TStations::ClassId); }

  using StationKind = ::StationKind;
  enum State : int { kStateIdle = 0, kStateRunning = 1, kStatePopup = 2, kStateSpare = 3 };
  static constexpr int kMaxUnitsShown = 5;
  static constexpr int kUnitTimeMs = 1000;

  explicit TStations(int layer = 0);
  ~TStations() override;
  static std::shared_ptr<TStations> Create(const TGymObjectEntry& entry, int layer);
  static std::shared_ptr<TStations> Cast(const std::shared_ptr<TSprite>& sprite);
  // The kind of station a definition's kind number makes.
  static StationKind StationKindOf(int kindNumber);
  // The grid's x of a column (0 to 4) and y of a row (0 to 3); others are clamped, with a
  // log line.
  static int ColumnX(int column);
  static int RowY(int row);

  const char* GetClassName() const override { return "TStations"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  // Upgrade level, definition, badges, the juice station's glass and table, sounds, item
  // layout; hides a placeholder or special station.
  void Setup(int layer);
  void LoadDefinition(const str& name);
  // Tells the level about every item of the station (it offers them clicks).
  void AddItemsToParent();
  // Once per frame: production, the running and pop-up animations.
  void Update(int elapsedMs);

  // Juice: starts making one glass. Snack: starts making one power-up (only when empty).
  void StartProduction();
  void StartRunning();
  // A bar's reservations: items it keeps back for the customers who asked for its item
  // (juice at the juice bar). AddBarRequest counts a customer's request and reserves an item
  // for it; RemoveBarRequest drops one when it is served or given up (and the heroine keeps
  // no more of the item than are still asked for: the others stand on the bar again, for the
  // next order); ReserveBarItem gives back a reservation
  // the heroine held, never beyond the requests.
  void ReserveBarItem();
  void AddBarRequest();
  void RemoveBarRequest();
  bool HasItemReady() const;
  // Whether an item the heroine may take is on its way, though none is ready yet: a bar
  // making one while a request it keeps items for is not yet met by an item taken, or a
  // station putting away (or making) items that its running or pop-up animation then shows.
  // A visit with a free hand waits for it.
  bool HasItemComing() const;
  // The heroine takes the first item (empty when the station holds none).
  std::shared_ptr<TRequestItem> TakeItem();
  // The heroine picks this item off the station (a power-up waiting there); empty when the
  // station does not hold it.
  std::shared_ptr<TRequestItem> TakeItem(const TRequestItem& which);
  // The heroine brings a used (or unused) bottle or towel back, or gives a bar's item back:
  // that one stands ready on the bar again, kept for an order.
  void ReturnItem(const std::shared_ptr<TRequestItem>& item);

  void SetPendingTasks(int count);
  void AdvanceTaskNumber();

  bool IsPlaceholder() const;
  bool IsSpecial() const { return special_; }
  // Whether the point lies in the station's hit rectangle (never for a hidden station or a
  // snack station).
  bool IsOnStation(const TGamePoint& point) const;
  // Where a press on the station lands, on the screen; empty for a station that takes none.
  TRect GetPressArea() const;
  // Whether the point lies on the bar's counter table while no counter (the snack cart)
  // stands on it: a click there finds nothing to do. SayCounterEmpty says so over the table.
  bool IsOnEmptyCounter(const TGamePoint& point) const;
  void SayCounterEmpty();
  // A press on the snack cart's picture that no item took. The cart has no click of its own,
  // yet players click it as they click any station: the press goes to the bar on it. While it
  // makes the next one, full hands holding its bars send her to give them back there; else
  // the cart says it is making one. False off the cart (or for other kinds).
  bool OnCounterPicturePress(const TGamePoint& point);

  StationKind GetStationKind() const { return StationKindOf(kindNumber_); }
  // Makes its items on a timer and keeps them for the customers who asked (the juice bar).
  bool IsBar() const;
  int GetKindNumber() const { return kindNumber_; }
  int GetWorkOutType() const { return workOutType_; }
  int GetItemRequestType() const { return itemRequestType_; }
  const str& GetName() const { return name_; }
  int GetCost() const { return cost_; }
  float GetModifier() const { return modifier_; }
  float GetGoalUnit() const { return goalUnit_; }
  float GetActionTime() const { return actionTime_; }
  int GetUpgradeLevel() const { return upgradeLevel_; }
  int GetAvailableItems() const { return availableItems_; }
  int GetMaxItems() const { return maxItems_; }
  int GetUnitsShown() const { return unitsShown_; }
  int GetReservedBarItems() const { return reservedBarItems_; }
  int GetPendingBarRequests() const { return pendingBarRequests_; }
  int GetProductionCountdown() const { return productionCountdownMs_; }
  bool IsProducing() const { return producing_; }
  bool IsPopupPending() const { return popupPending_; }
  bool IsPressed() const { return pressed_; }
  TGamePoint GetItemPosition() const { return itemPosition_; }
  const std::vector<std::shared_ptr<TRequestItem>>& GetItems() const { return items_; }
  // The station's job tick is badge 0; badge 1 stays hidden (the station's visits share one
  // tick, "1,3").
  TBrellumStateAnim* GetTaskBadge(int index) const;
  // The place of the station's `index`-th visit on the heroine's list, first first; 0 past
  // the last.
  int GetTaskNumber(int index) const;
  TBrellumStateAnim* GetUnitIndicator() const { return unitIndicator_.get(); }
  TBrellumSprite* GetCounterTable() const { return counterTable_.get(); }

  bool OnMouseDown(const TGamePoint& point) override;
  bool OnMouseUp(const TGamePoint& point) override;
  bool OnMouseMove(const TGamePoint& point) override;

 private:
  struct TaskBadge {
    std::shared_ptr<TBrellumStateAnim> sprite;
    TTaskBadgeNumber number;
  };

  void CreateItems();
  std::shared_ptr<TRequestItem> TakeItemAt(std::vector<std::shared_ptr<TRequestItem>>::iterator at);
  void PlaceItems();
  // Shows the player an item that has just come onto the station: its chime, and a puff of
  // light where it stands.
  void AnnounceItem(const TRequestItem& item);
  // Lays the items out again without announcing them as new.
  void LayOutItems();
  // An item of the bar's stands on it again, ready: one the heroine gives back while its order
  // still waits is kept for that order; one whose order is gone waits for the next.
  void StandBackOnBar(const std::shared_ptr<TRequestItem>& item, bool forItsOrder);
  bool AnyItemShown() const;
  void PlaceItem(TRequestItem& item, int index);
  void HideBadge(TaskBadge& badge);
  void ScoreRecycling(StationKind kind);
  // A word of the cart's, over its picture.
  void SayOverCounter(const str& words);
  // Items made after the level took the first ones are handed to it as they are made.
  void RegisterItem(const std::shared_ptr<TRequestItem>& item);
  void PlaySound(const std::shared_ptr<TSound>& sound);

  int itemRequestType_ = 1;
  std::array<TaskBadge, 2> badges_;
  std::shared_ptr<TBrellumStateAnim> unitIndicator_;
  std::shared_ptr<TBrellumSprite> counterTable_;
  int column_ = 0;
  int row_ = 0;
  int kindNumber_ = 0;
  int workOutType_ = 0;
  float modifier_ = 0;
  float goalUnit_ = 0;
  str name_;
  int cost_ = 0;
  float actionTime_ = 0;
  int productionCountdownMs_ = 0;
  int unitTimerMs_ = kUnitTimeMs;
  int availableItems_ = 0;
  int maxItems_ = 0;
  int unitsShown_ = 0;
  int upgradeLevel_ = -1;
  TGamePoint itemPosition_;
  int reservedBarItems_ = 0;
  int pendingBarRequests_ = 0;
  TGamePoint scoreTextOffset_{-30, 0};
  bool pressed_ = false;
  bool producing_ = false;
  bool special_ = false;
  bool popupPending_ = false;
  bool itemsRegistered_ = false;
  std::vector<std::shared_ptr<TRequestItem>> items_;
  std::shared_ptr<TSound> doneSound_;
  std::shared_ptr<TSound> takeSound_;
  std::shared_ptr<TSound> returnSound_;
  std::shared_ptr<TSound> startSound_;
};
