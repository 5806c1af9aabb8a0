#pragma once
// TLevelModel: one level as the gym's objects see it. It holds the level's state (its object
// lists, the carried and hovered customer, the clock, the counters and the level's numbers)
// and declares what the objects ask of the level window that owns them: the scene's root,
// floating texts, the cursor, the named buttons, the state machine and the objects the window
// keeps (heroine, waiting line, scoreboard, effects). The level window (level/game.h)
// implements those; every object folder includes this header instead of the window's.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "game/gym/model/game_tuning.h"
#include "game/gym/model/level_states.h"
#include "game/gym/model/score_events.h"

class TBrellumCustomer;
class TBrellumKesh;
class TBrellumSprite;
class TBrellumStateAnim;
class TCustomerQueue;
class TDisasterObject;
class TLevelMember;
class THeroineTaskQueue;
class TMachines;
class TMovingParticle;
class TPlatform;
class TRequestItem;
class TScoreBoard;
class TShower;
class TSpecialEffectMap;
class TSprite;
class TStations;
class TWaitingLine;

class TLevelModel {
 public:
  using CustomerList = std::vector<std::shared_ptr<TBrellumCustomer>>;
  using MachineList = std::vector<std::shared_ptr<TMachines>>;
  using StationList = std::vector<std::shared_ptr<TStations>>;
  using ShowerList = std::vector<std::shared_ptr<TShower>>;
  using ItemList = std::vector<std::shared_ptr<TRequestItem>>;
  using HeroineList = std::vector<std::shared_ptr<TBrellumKesh>>;
  using DisasterList = std::vector<std::shared_ptr<TDisasterObject>>;

  static constexpr int32_t kMatReminderDelayMs = 5000;

  TLevelModel() = default;
  virtual ~TLevelModel();
  TLevelModel(const TLevelModel&) = delete;
  TLevelModel& operator=(const TLevelModel&) = delete;

  // The objects the window keeps; empty (or null) while the level has none.
  virtual std::shared_ptr<TBrellumKesh> GetKesh() const = 0;
  // The heroine's task queue, or null without a heroine.
  virtual THeroineTaskQueue* GetTaskQueue() const = 0;
  virtual std::shared_ptr<TWaitingLine> GetWaitingLine() const = 0;
  // The waiting line as the places see it, or null without one.
  virtual TCustomerQueue* GetCustomerQueue() const = 0;
  virtual std::shared_ptr<TScoreBoard> GetScoreBoard() const = 0;
  // The scoreboard as the objects report points to it, or null without one.
  virtual TScoreEvents* GetScoreEvents() const = 0;
  virtual std::shared_ptr<TBrellumStateAnim> GetCleanEffect() const = 0;
  // No level step makes a toolbox: always empty.
  virtual std::shared_ptr<TRequestItem> GetToolbox() const = 0;
  virtual TSpecialEffectMap& GetSpecialEffects() = 0;
  virtual TBrellumSprite* GetRootSprite() const = 0;
  virtual TPlatform* GetPlatform() const = 0;
  // The size of the level's view.
  virtual int GetViewWidth() const = 0;
  virtual int GetViewHeight() const = 0;

  // The scene and the floating texts.
  virtual void AddToRoot(std::shared_ptr<TSprite> sprite) = 0;
  virtual void RemoveFromRoot(std::shared_ptr<TSprite> sprite) = 0;
  virtual void AddFloatingText(std::shared_ptr<TMovingParticle> text) = 0;
  // A markup text rising from (x, y) for about a second.
  virtual void ShowFloatingText(str text, int x, int y) = 0;
  // Shows cursor 0, 1 or 2; nothing when that one is shown already or for another number.
  virtual bool SetCursor(int kind) = 0;
  // The named windows of the level screen.
  virtual void ShowButton(const str& name, int x = 0, int y = 0) = 0;
  virtual void HideButton(const str& name) = 0;
  virtual bool IsButtonShown(const str& name) const = 0;

  // The level's lists and state changes.
  virtual int CountBrokenMachines() const = 0;
  // The first station, in level order, of the object kind; empty when none.
  virtual std::shared_ptr<TStations> FindStation(int kind) const = 0;
  // Pending clean-up work; never below 0. The level cannot end while it is above 0.
  virtual void AddCleanupCount(int delta) = 0;
  // Customer tallies shown at the level end: 0 served, 1 lost. Answers the index.
  virtual int CountCustomer(int index) = 0;
  // Tells the machines in the four grid cells around (column, row) of a customer event.
  virtual void SendEventToNeighbourMachines(int column, int row, int code) = 0;
  virtual void RemoveCustomer(std::shared_ptr<TBrellumCustomer> customer) = 0;
  virtual void AddRequestItem(std::shared_ptr<TRequestItem> item) = 0;
  // An item leaves play (drunk, eaten, dropped, replaced by a new batch, turned away by a
  // full station): it is no longer offered presses nor listed on the floor.
  virtual void RemoveRequestItem(const std::shared_ptr<TRequestItem>& item) = 0;
  virtual void AddFloorItem(std::shared_ptr<TRequestItem> item) = 0;
  virtual void RemoveFloorItem(std::shared_ptr<TRequestItem> item) = 0;
  // 2 play, 7 upgrade screen, 13 tutorial play; other values are ignored.
  virtual void SetState(int state) = 0;
  // A customer who fled in an endless level costs a life; never below 0.
  virtual void LoseEndlessLife() = 0;
  virtual void SkipTutorial() = 0;
  virtual void SetTutorialOutcome(int outcome) = 0;

  // The player's customer: the one carried and the one under the pointer.
  std::shared_ptr<TBrellumCustomer> GetSelectedCustomer() const { return carried_; }
  std::shared_ptr<TBrellumCustomer> GetHoveredCustomer() const { return hovered_; }
  void SetSelectedCustomer(std::shared_ptr<TBrellumCustomer> customer) { carried_ = std::move(customer); }

  // The level's numbers.
  const TGameTuning& GetTuning() const { return tuning_; }
  bool IsEndless() const { return endless_; }
  int GetVenue() const { return venue_; }
  int GetLevel() const { return level_; }
  int GetPassGoal() const { return passGoal_; }
  int GetExpertGoal() const { return expertGoal_; }
  int GetState() const { return state_; }
  int32_t GetPlayTime() const { return playTime_; }
  int32_t GetElapsed() const { return elapsed_; }
  int GetEndlessLives() const { return endlessLives_; }
  int GetCursorKind() const { return cursorKind_; }
  int GetCleanupCount() const { return cleanupCount_; }
  int GetCustomerTally(int index) const;
  bool IsCleanupHintOn() const { return cleanupHint_; }
  // The reminder that everybody left in the gym rests on the stretching mat.
  bool IsMatReminderOn() const { return matReminder_; }
  bool IsTutorialRunning() const { return tutorialRunning_; }
  bool IsTutorialFilterOn() const { return tutorialFilter_; }
  void SetTutorialFilter(bool on) { tutorialFilter_ = on; }
  void SetToolboxTaken(bool taken) { toolboxTaken_ = taken; }
  bool IsToolboxTaken() const { return toolboxTaken_; }
  int GetResultKind() const { return resultKind_; }
  int GetTutorialOutcome() const { return tutorialOutcome_; }
  float GetDecorPriceFactor() const { return decorPriceFactor_; }

  // The level's object lists.
  const CustomerList& GetCustomers() const { return customers_; }
  const MachineList& GetMachines() const { return machines_; }
  const StationList& GetStations() const { return stations_; }
  const ShowerList& GetShowers() const { return showers_; }
  const ItemList& GetRequestItems() const { return requestItems_; }
  const ItemList& GetFloorItems() const { return floorItems_; }
  const HeroineList& GetHeroines() const { return heroines_; }
  const DisasterList& GetDisasterObjects() const { return disasterObjects_; }
  // No level step builds disaster objects other than showers; a level that has some adds them.
  void AddDisasterObject(std::shared_ptr<TDisasterObject> object) { disasterObjects_.push_back(std::move(object)); }
  const std::vector<TRect>& GetObstacles() const { return obstacles_; }

 protected:
  // The owner empties the lists and lets go of the customers before the objects it keeps go.
  TGameTuning tuning_;
  int32_t cleanupCount_ = 0;
  CustomerList customers_;
  MachineList machines_;
  StationList stations_;
  ShowerList showers_;
  std::shared_ptr<TBrellumCustomer> carried_;
  std::shared_ptr<TBrellumCustomer> hovered_;
  HeroineList heroines_;
  ItemList requestItems_;
  DisasterList disasterObjects_;
  ItemList floorItems_;
  std::vector<TRect> obstacles_;
  bool toolboxTaken_ = false;
  int32_t venue_ = 0;
  int32_t level_ = 0;
  int32_t passGoal_ = 0;
  int32_t expertGoal_ = 0;
  int32_t playTime_ = 0;
  int32_t elapsed_ = 0;
  int32_t customerTally_[2] = {0, 0};
  int32_t state_ = kLevelLoading;
  bool endless_ = false;
  int32_t endlessLives_ = 0;
  int32_t cursorKind_ = 0;
  bool cleanupHint_ = false;
  bool matReminder_ = false;
  bool tutorialRunning_ = false;
  bool tutorialFilter_ = false;
  int32_t resultKind_ = kResultWon;
  int32_t tutorialOutcome_ = -1;
  float decorPriceFactor_ = 1.0f;
};

// The level that placed a gym object (its level window, through the object's level link);
// null before one did.
TLevelModel* LevelOf(const TLevelMember& member);
