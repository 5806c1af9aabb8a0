#pragma once
// TBrellumKesh: the heroine, the one character the player steers. A click on a machine, a
// shower, a station or a lying item hands that object to AddTask; she keeps a short queue
// of such tasks, walks to the spot of the front task along a path from her walking grid,
// and acts on arrival (kesh_actions.cpp): hands over or takes back items, cleans, repairs,
// trains a customer, fixes a shower. She carries at most two items, one in each hand
// (TKeshHands), shown as her child sprites. Every target shows a badge with its place in
// her list.
//
// Tasks are kept by value, one record per task, so a queued task can never be overwritten
// by a later one.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vector.h"
#include "game/gym/heroine/kesh_hands.h"
#include "game/gym/heroine/kesh_pathfinding.h"
#include "game/gym/heroine/kesh_task.h"
#include "game/gym/model/carried_customer.h"
#include "game/gym/model/heroine_task_queue.h"
#include "game/gym/model/item_kind.h"
#include "game/gym/model/object_kinds.h"
#include "game/gym/model/level_member.h"
#include "game/gym/model/object_link.h"
#include "game/sprite/state_anim.h"

class TBrellumCustomer;
class TMachines;
class TMovingParticle;
class TRequestItem;
class TShower;
class TSound;
class TStations;

class TBrellumKesh : public TBrellumStateAnim,
                     public TClickableObject,
                     public TLevelMember,
                     public THeroineTaskQueue {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TBrellumKesh::ClassId); }

  // Animation states; a carrying state adds the number of items in hand (0 to 2).
  enum AnimState : int {
    kStand = 0,
    kWalkWest = 3,
    kWalkSouth = 6,
    kWalkNorth = 9,
    kWalkEast = 12,
    kFidget = 15,
    kCleaning = 18,
    kTraining = 19,
    kRepairing = 20,
  };
  enum Facing : int { kFacingNone = -1, kWest = 0, kSouth = 1, kNorth = 2, kEast = 3, kFront = 4 };

  static constexpr int kQueueCapacity = 12;
  static constexpr int kHomeX = 600;
  static constexpr int kHomeY = 300;
  static constexpr int kCellSize = 20;
  static constexpr int kActionMs = 1000;
  static constexpr int kGoHomeIdleMs = 500;
  static constexpr float kDefaultSpeed = 50.0f;
  static constexpr const char* kArtFolder = "assets/images/characters/kesh/";
  static constexpr const char* kActionSound = "assets/audio/sfx/machine_fix.ogg";
  // The level state of the upgrade screen, in which she neither moves nor takes tasks.
  static constexpr int kUpgradeScreenState = 7;

  TBrellumKesh(const str& definition, int layer);
  ~TBrellumKesh() override;
  static std::shared_ptr<TBrellumKesh> Create(const str& definition, int layer);

  const char* GetClassName() const override { return "TBrellumKesh"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  // Reads her "Kesh" sub-table, adds her 21 animations and stands her at home.
  virtual void Init();
  // Plays the state's animation for the number of items in hand, looping or `count` times.
  virtual void SetState(int state);
  virtual void SetState(int state, int count);

  // Keeps the rectangles and rebuilds the walking grid over the 800 x 600 floor.
  void SetObstacles(const std::vector<TRect>& obstacles);
  // A part of the floor hidden under the screen's panels: no part of her picture ever stands
  // over it. Her point keeps out of the area grown by her picture's box (those grid cells
  // are blocked), and a spot that would put her over it moves up until she stands clear.
  // From then on her whole picture also stays on the floor: her point keeps to where the
  // picture fits inside the 800 x 600 floor, and a spot nearer an edge moves in.
  // Measured on her current picture: call after Init.
  void KeepOutOf(const TRect& area);
  void Place(int x, int y);
  // The per-tick driver: timed actions, walking, arrival and the next task.
  void Update(int elapsedMs);
  // A clicked object sends her; ignored when queued already, full, or on the upgrade screen.
  void AddTask(TBrellumStateAnim* target) override;
  // Walks to a point without a task (the current task is dropped).
  void GoTo(int x, int y);
  void ResetTasks();
  void ClearQueue();
  void Halt();
  int GetTaskCount() const override;
  bool HandsFullHolding(int itemKind) const override { return hands_.IsFull() && hands_.HoldsKind(itemKind); }
  int CountHeldItems(int itemKind) const override { return hands_.CountKind(itemKind); }

  const TKeshHands& GetHands() const { return hands_; }
  // Takes the item into the hand (whatever the hand held is let go): it leaves the floor
  // for her hand, and one task on it is done. Taken by value: the item may be one she holds.
  void PutInHand(TKeshHands::Hand hand, std::shared_ptr<TRequestItem> item);
  // Lets go of what the hand holds; the item is put nowhere.
  void EmptyHand(TKeshHands::Hand hand);
  void SetHandItemsVisible(bool visible);
  std::vector<std::shared_ptr<TRequestItem>> KeepHeldItems(int itemKind, int n) override;

  // Arrival actions (kesh_actions.cpp).
  void ArriveItem(TRequestItem* item);
  // `sentToGone`: the customer she was sent to has left the machine since (walked out, run
  // off out of hearts, carried off by the player and put down elsewhere): the visit ends her
  // job for him, and the jobs after it stand whatever the visit comes to. Never called while
  // the machine's customer is in the player's hand: she waits for the hand to let go.
  // `saidWhyAlready`: she said why he gets nothing as she began to wait for him to run off.
  void ArriveMachine(TMachines* machine, bool sentToGone = false, bool saidWhyAlready = false);
  void ArriveShower(TShower* shower);
  // True once the visit is over; false while she waits at the station for an item on its way
  // to her (a glass pouring for a request, a bottle being put back), to be called again.
  bool ArriveStation(TStations* station);
  // Timed actions, run while her animation state is 18, 19 or 20.
  void TickCleaning(int elapsedMs);
  void TickTraining(int elapsedMs);
  void TickRepair(int elapsedMs);

  // Walking (public for the level's tests and tools).
  bool WalkStep(int elapsedMs);
  void UpdateAnimation(int elapsedMs, bool force);
  void PlanPath();
  void StartNextTask();

  // Her mouse slots all decline: she is never clicked.
  bool OnMouseDown(const TGamePoint& point) override;
  bool OnMouseUp(const TGamePoint& point) override;
  bool OnMouseMove(const TGamePoint& point) override;

  const str& GetDefinitionName() const { return definition_; }
  float GetSpeed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float GetSpeedUpgrade(int which) const { return which == 1 ? speedUpgrade1_ : speedUpgrade2_; }
  int GetUpgradeCost(int level) const;
  int GetFacing() const { return facing_; }
  bool IsBusy() const { return busy_; }
  bool IsHalted() const { return halted_; }
  bool IsWalking() const { return walking_ != 0; }
  int GetLogicalState() const { return logicalState_; }
  const TPointPath& GetPath() const { return path_; }
  TPathPoint GetTargetPoint() const { return {targetX_, targetY_}; }
  TVec2 GetExactPosition() const { return exactPosition_; }
  TPathPoint GetHomePoint() const { return {homeX_, homeY_}; }
  const std::deque<TKeshTask>& GetQueue() const { return queue_; }
  const std::optional<TKeshTask>& GetCurrentTask() const { return current_; }
  std::shared_ptr<TMachines> GetServicedMachine() const { return servicedMachine_; }
  // Cleaning or mending the serviced machine (training a customer on it is not).
  bool IsWorkingOnMachine() const {
    return servicedMachine_ && (logicalState_ == kCleaning || logicalState_ == kRepairing);
  }
  const std::vector<TRect>& GetObstacles() const { return obstacles_; }
  const TRect& GetKeptOutArea() const { return keptOut_; }
  // Where her point may not stand, for her picture to keep out of the kept-out area.
  const TRect& GetKeptOutPoints() const { return keptOutPoints_; }
  // Where her point may stand for her whole picture to show on the floor; empty: anywhere.
  const TRect& GetOnFloorPoints() const { return onFloorPoints_; }
  TKeshPathfinding& GetPathfinding() { return *pathfinding_; }
  int GetIdleTime() const { return idleMs_; }
  bool IsGoHomePending() const { return goHomePending_; }
  bool IsGoHomeDisabled() const { return goHomeDisabled_; }
  int GetCleaningCountdown() const { return cleaningMs_; }
  int GetRepairCountdown() const { return repairMs_; }

 private:
  // The walking grid over the obstacles and the kept-out area.
  void RebuildGrid();
  bool InUpgradeScreen() const;
  void SetAnimationState(int state, bool loop, int count);
  // The sprite stands on her exact position rounded to whole pixels.
  void PlaceSprite();
  // Her exact position truncated to whole pixels, the base of her walking.
  TPathPoint WholePosition() const;
  // The task of visiting the target; none for a target of a class she does not serve.
  static std::optional<TKeshTask> TaskFor(TBrellumStateAnim* target);
  // A click on the machine where she trains: refused unless it brings a towel to a
  // sweating customer.
  bool RefusesTrainingClick(TBrellumStateAnim* target);
  void GoHomeTick(int elapsedMs);
  void NormalizeHands();
  void PositionHandItems();
  // Takes the item into her first free hand.
  void TakeIntoFreeHand(const std::shared_ptr<TRequestItem>& item);
  // Drops the item out of play: it is put nowhere, and the level forgets it.
  void DiscardHandItem(TKeshHands::Hand hand);
  // The spot she walks to for a task, and her home point afterwards.
  void ComputeSpot(const TKeshTask& task);
  // Where she stands for a spot: moved out of the obstacles, onto the floor and clear of
  // the kept-out area, as PlanPath moves it.
  TPathPoint StandingPoint(int x, int y) const;
  // Whether her walking grid has a cell at the spot (or just below it) that she can stand
  // on; without a grid, any spot will do.
  bool CanStandAt(int x, int y) const;
  // The target's badge and count: one task more or less, or one place further up.
  static void ChangePendingTasks(const TKeshTask& task, int delta);
  static void AdvanceTaskNumber(const TKeshTask& task);
  // Every queued target moves up one place in her list (a target queued twice, once).
  void AdvanceQueuedTaskNumbers();
  // The arrival action at the task's target; false while she waits there (ArriveStation, or
  // a machine whose customer the player holds or is leaving it).
  bool RunArrival(const TKeshTask& task, int elapsedMs);
  // A task whose target has left play, or an item task whose item no longer lies where she
  // was sent.
  bool IsStale(const TKeshTask& task) const;
  // Whether the task was sent to a customer on the machine who is no longer there to serve.
  bool IsSentToGone(const TKeshTask& task, const TMachines& machine) const;
  // Whether the machine's customer is in the player's hand: until he is put down, nobody can
  // tell what her visit there finds.
  bool IsCustomerInHand(const TMachines& machine) const;
  // Whether the machine's customer is giving up (out of hearts, or running off), asks for
  // nothing and takes nothing she holds, and leaves the machine dirty as he goes (the mat and
  // a broken machine do not): she waits for him to be off it, then cleans it.
  bool WaitsForRunnerToLeave(const TMachines& machine) const;
  // Drops the stale tasks at the front of her queue, lowering their items' badges.
  void DropStaleTasks();
  void EndTraining();

  // What a visit to a station came to: she did something; nothing (her list goes); or she
  // waits there for the item on its way, and the visit runs again next tick.
  enum class TStationVisitEnd { kDone, kNothing, kWaiting };
  // Station actions (kesh_actions.cpp).
  TStationVisitEnd ServeShelf(TStations* station, const TStationKindInfo& info);
  TStationVisitEnd ServeBar(TStations* station, const TStationKindInfo& info);
  TStationVisitEnd ServeCounter(TStations* station, const TStationKindInfo& info);
  // Why a bar's item, ready or in the making, is not hers to take: the label to say.
  // Whether an order at the bar is not yet met by a glass in her hands: only then does an
  // empty bar pour one.
  bool OrderWantsAGlass(const TStations& bar, const TStationKindInfo& info) const;
  // Whether the next visit on her list is to a customer asking for an item of the kind.
  bool NextVisitWants(int itemKind) const;
  const char* WhyNotFromBar(const TStations& bar, const TStationKindInfo& info) const;
  bool TakeFromStation(TStations* station, const TStationKindInfo& info);
  // Her words as she takes a second of a station's items, and as she gives back `unused`
  // of its items that were never used.
  void SayIfSecond(TStations& station, const TStationKindInfo& info);
  void SayPutBack(TStations& station, const TStationKindInfo& info, int unused);
  void ReturnToStation(TStations* station, TKeshHands::Hand hand);
  void HandOverToCustomer(TKeshHands::Hand hand, TBrellumCustomer& customer);
  // Serves the customer on a machine with what she holds; true when an item changed hands.
  bool ServeCustomer(TMachines& machine, TBrellumCustomer& customer);
  // How many of the things in her hands the customer takes, one a visit.
  int ItemsTakenBy(TBrellumCustomer& customer) const;
  // How many station visits on her list (the current one too) fetch something the customer
  // takes.
  int FetchesTakenBy(TBrellumCustomer& customer) const;
  // Whether a click on the task's target asks for nothing more than she is on her way to do
  // already: she says so instead of taking it.
  bool IsOnHerWay(const TKeshTask& task) const;
  // How many visits to the target her list may hold: one, or for a customer one for each
  // thing she will have for him (two at most), as a visit hands over one.
  int VisitsWanted(const TKeshTask& task) const;
  // The string-table label of why a visit to the machine achieved nothing: what its customer
  // wants instead, or what the machine needs.
  const char* WhyNothingAtMachine(const TMachines& machine, const TBrellumCustomer* customer) const;
  // Drops her queue after a visit that achieved nothing, the dropped ticks fading out; when
  // jobs were still queued she says under her other word that they were dropped.
  void DropQueueVisibly();
  // A floating text over her head: the outline prefix, "+points" when wanted, the label's
  // text and the chain text.
  void ShowScoreText(int points, bool showPoints, const char* label, const str& chainText);
  // Her word over her head; `alsoClearOf` is what its rise keeps off besides (see SayAtStation).
  void ShowLabelText(const char* label, std::vector<TRect> alsoClearOf = {});
  // A word over a clicked target she will not take on, where the player clicked.
  void SayOverTarget(TBrellumStateAnim& target, const char* label);
  // A word of her visit to a station, said over her head as she stands at it and kept off the
  // other stations: a word rising over the water station from the towel rack below it reads
  // as said of the water station.
  void SayAtStation(TStations& station, const char* label);
  void PlayActionSound(int which);
  // Scores through the level's scoreboard; the points unchanged without one.
  int AddScore(float tuningValue, int type, str& chainText);

  float speedUpgrade1_ = 0;
  float speedUpgrade2_ = 0;
  std::map<int, int> animationMap_;
  str definition_;
  TKeshHands hands_;
  std::optional<TKeshTask> current_;
  int cleaningMs_ = kActionMs;
  int repairMs_ = kActionMs;
  float speed_ = kDefaultSpeed;
  int walking_ = 0;
  int capacity_ = kQueueCapacity;
  int facing_ = kFacingNone;
  bool busy_ = false;
  bool halted_ = false;
  int upgradeCost1_ = 0;
  int upgradeCost2_ = 0;
  int upgradeCost3_ = 0;
  int logicalState_ = 0;
  std::deque<TKeshTask> queue_;
  int targetX_ = 0;
  int targetY_ = 0;
  TVec2 exactPosition_{0, 0};
  std::vector<TRect> obstacles_;
  TRect keptOut_;        // empty: none
  TRect keptOutPoints_;  // keptOut_ grown by her picture's box around her point
  TRect onFloorPoints_;  // empty: her picture's box is not known
  std::unique_ptr<TKeshPathfinding> pathfinding_;
  TPointPath path_;
  int idleMs_ = 0;
  int homeX_ = 0;
  int homeY_ = 0;
  bool goHomePending_ = false;
  bool goHomeDisabled_ = true;
  int fidgetMs_ = 5000;
  // The machine she repairs, cleans or trains on; the level owns it.
  TObjectLink<TMachines> servicedMachine_;
  std::shared_ptr<TSound> sounds_[4];
  // A word said during the current visit (to a machine or a station) already told the player
  // why it came to nothing.
  bool saidWhy_ = false;
  // How long she has waited at a machine for its customer, giving up, to be off it (0: not
  // waiting); she said why he gets nothing as the wait began. A runner is off his machine
  // within moments of his panic's end; one who is not by then (and this margin) is left to
  // run off, as she goes on.
  int32_t runnerWaitMs_ = 0;
  static constexpr int32_t kRunnerWaitMarginMs = 3000;
  // The last word said over her head: a line said with it at the same moment ("Other jobs
  // dropped") joins it.
  std::weak_ptr<TMovingParticle> lastWord_;
};
