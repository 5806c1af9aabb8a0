#pragma once
// TGame ("GameWindow"): the window and controller of one level. It owns every object of the
// gym, loads them in ten steps (one per update), runs the level's state machine, advances
// the world every 20 ms from its update task, draws the scene in a depth order built from
// the heroine's position and routes the player's clicks to the objects. The level's window
// script makes one per level; it goes with the level's screen.
//
// The work is spread over several files by concern: game.cpp (construction, states, the
// frame update and the operations the gym objects call), level_loading.cpp, play_update.cpp,
// level_end.cpp, game_input.cpp, level_flow.cpp and game_drawing.cpp.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/ui/window.h"
#include "game/gym/level/endless_settings.h"
#include "game/gym/model/game_tuning.h"

class KRTutorialManager;
class TDisasterObject;
class TBrellumCustomer;
class TBrellumKesh;
class TBrellumSprite;
class TBrellumStateAnim;
class TLevelDialog;
class TLoadingBox;
class TLuaTable;
class TMachines;
class TMovingParticle;
class TPlatform;
class TRequestItem;
class TScoreBoard;
class TShower;
class TSound;
class TSpecialEffectMap;
class TSprite;
class TStations;
class TTexture;
class TUpdateGameLevelTask;
class TWaitingLine;
class TWindowStyle;

// The level's states (TGame::GetState).
enum TGameLevelState : int {
  kLevelPlay = 2,
  kLevelWon = 3,
  kLevelLost = 4,
  kLevelInterlude = 5,
  kLevelIntro = 6,
  kLevelUpgradeScreen = 7,
  kLevelLoading = 10,
  kLevelTutorialPlay = 13,
  kLevelPaused = 14,
  kLevelStopped = 15,
};

// How a level ended, for the statistics.
enum TLevelResult : int {
  kResultWon = 0,
  kResultLost = 1,
  kResultQuit = 2,
  kResultRestarted = 3,
};

class TGame : public TWindow {
 public:
  using CustomerList = std::vector<std::shared_ptr<TBrellumCustomer>>;
  using MachineList = std::vector<std::shared_ptr<TMachines>>;
  using StationList = std::vector<std::shared_ptr<TStations>>;
  using ShowerList = std::vector<std::shared_ptr<TShower>>;
  using ItemList = std::vector<std::shared_ptr<TRequestItem>>;
  using HeroineList = std::vector<std::shared_ptr<TBrellumKesh>>;
  using SpriteList = std::vector<std::shared_ptr<TBrellumStateAnim>>;
  using TextList = std::vector<std::shared_ptr<TMovingParticle>>;
  using DisasterList = std::vector<std::shared_ptr<TDisasterObject>>;

  // Fixed values of a level.
  static constexpr int kObjectLayer = 503;
  static constexpr int kFloatingMessageLayer = 10504;
  static constexpr int kLoadingBoxLayer = 10506;
  static constexpr int kCleanEffectLayer = 508;
  static constexpr int kLoadStepCount = 10;
  static constexpr int32_t kUpdatePeriodMs = 20;
  static constexpr uint32_t kMaxStepMs = 200;
  static constexpr int kEndlessLives = 5;
  static constexpr int32_t kWonInterludeMs = 6000;
  static constexpr int32_t kLostInterludeMs = 1000;
  static constexpr int kFirstShowerX = 520;
  static constexpr int kShowerSpacing = 90;
  static constexpr int kLastStoryLevel = 10;
  static constexpr const char* kPopupBackground = "assets/images/backgrounds/bgpopup01";
  static constexpr const char* kCleanEffectAnimation = "assets/images/fx/fx_clean/clean.xml";
  static constexpr const char* kPauseScript = "assets/scripts/pause.lua";
  static constexpr const char* kLevelScreenName = "LevelDialogGenerator";

  // The creator of the "GameWindow" type; its address is the class id.
  static std::unique_ptr<TWindow> ClassId();

  TGame();
  ~TGame() override;

  // Window slots.
  const char* GetClassName() const override { return "TGame"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TGame::ClassId) || TWindow::IsKindOf(classId);
  }
  void Init(TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override;
  bool HandleMessage(TMessage* message) override;
  bool OnAnimate() override;
  bool OnMouseDown(const TWindowPoint& point) override;
  bool OnMouseUp(const TWindowPoint& point) override;
  bool OnMouseMove(const TWindowPoint& point) override;
  bool OnMouseLeave() override { return false; }
  bool OnKeyDown(char key, int modifiers) override;

  // The load steps, one per frame update in the loading state.
  virtual bool LoadStep();
  virtual void LoadMachines();
  virtual void LoadCustomers();
  virtual void LoadShowers();
  virtual void LoadHeroine();
  virtual void LoadAssets();
  virtual void CreateScoreBoard();
  virtual void LoadLevelScore();
  virtual void LoadMusic();
  virtual void CreateTutorial();
  virtual void ResetLevel();
  void LoadEndlessSettings();

  // One update of the level by the application clock (the update task's work).
  void FrameUpdate();

  // What the gym objects, the tutorial and the dialogs ask of the level.
  std::shared_ptr<TBrellumCustomer> GetSelectedCustomer() const { return carried_; }
  std::shared_ptr<TBrellumCustomer> GetHoveredCustomer() const { return hovered_; }
  void SetSelectedCustomer(std::shared_ptr<TBrellumCustomer> customer) { carried_ = std::move(customer); }
  std::shared_ptr<TBrellumKesh> GetKesh() const { return heroine_; }
  std::shared_ptr<TWaitingLine> GetWaitingLine() const { return waitingLine_; }
  std::shared_ptr<TScoreBoard> GetScoreBoard() const { return scoreBoard_; }
  std::shared_ptr<TBrellumStateAnim> GetCleanEffect() const { return cleanEffect_; }
  // No level step makes a toolbox: always empty.
  std::shared_ptr<TRequestItem> GetToolbox() const { return toolbox_; }
  int CountMachines() const { return static_cast<int>(machines_.size()); }
  int CountStations() const { return static_cast<int>(stations_.size()); }
  int CountBrokenMachines() const;
  // The first station, in level order, of the object kind; empty when none.
  std::shared_ptr<TStations> FindStation(int kind) const;
  void AddToRoot(std::shared_ptr<TSprite> sprite);
  void RemoveFromRoot(std::shared_ptr<TSprite> sprite);
  void AddFloatingText(std::shared_ptr<TMovingParticle> text);
  // A markup text rising from (x, y) for about a second.
  void ShowFloatingText(str text, int x, int y);
  // Shows cursor 0, 1 or 2; nothing when that one is shown already or for another number.
  bool SetCursor(int kind);
  int GetCursorKind() const { return cursorKind_; }
  // Pending clean-up work; never below 0. The level cannot end while it is above 0.
  void AddCleanupCount(int delta);
  int GetCleanupCount() const { return cleanupCount_; }
  // Customer tallies shown at the level end: 0 served, 1 lost. Answers the index.
  int CountCustomer(int index);
  int GetCustomerTally(int index) const;
  // Tells the machines in the four grid cells around (column, row) of a customer event.
  void SendEventToNeighbourMachines(int column, int row, int code);
  void RemoveCustomer(std::shared_ptr<TBrellumCustomer> customer);
  void AddRequestItem(std::shared_ptr<TRequestItem> item);
  // An item leaves play (drunk, eaten, dropped, replaced by a new batch, turned away by a
  // full station): it is no longer offered presses nor listed on the floor.
  void RemoveRequestItem(const std::shared_ptr<TRequestItem>& item);
  void AddFloorItem(std::shared_ptr<TRequestItem> item);
  void RemoveFloorItem(std::shared_ptr<TRequestItem> item);
  // 2 play, 7 upgrade screen, 13 tutorial play; other values are ignored.
  void SetState(int state);
  int GetState() const { return state_; }
  // The named windows of the level screen (looked up below this window's parent).
  void ShowButton(const str& name, int x = 0, int y = 0);
  void HideButton(const str& name);
  bool IsButtonShown(const str& name) const;

  // Level data the gym objects read.
  const TGameTuning& GetTuning() const { return tuning_; }
  TPlatform* GetPlatform() const { return platform_; }
  bool IsEndless() const { return endless_; }
  int GetVenue() const { return venue_; }
  int GetLevel() const { return level_; }
  int GetPassGoal() const { return passGoal_; }
  int GetExpertGoal() const { return expertGoal_; }
  int32_t GetPlayTime() const { return playTime_; }
  int32_t GetElapsed() const { return elapsed_; }
  int GetEndlessLives() const { return endlessLives_; }
  // A customer who fled in an endless level costs a life; never below 0.
  void LoseEndlessLife();
  bool IsCleanupHintOn() const { return cleanupHint_; }
  // The reminder that everybody left in the gym rests on the stretching mat (UpdateMatReminder).
  bool IsMatReminderOn() const { return matReminder_; }
  static constexpr int32_t kMatReminderDelayMs = 5000;
  bool IsTutorialRunning() const { return tutorialRunning_; }
  bool IsTutorialFilterOn() const { return tutorialFilter_; }
  void SetTutorialFilter(bool on) { tutorialFilter_ = on; }
  KRTutorialManager* GetTutorialManager() const { return tutorial_.get(); }
  TSpecialEffectMap& GetSpecialEffects() { return *effects_; }
  TBrellumSprite* GetRootSprite() const { return root_.get(); }
  TLevelDialog* GetLevelDialog() const { return dialog_; }
  TLoadingBox* GetLoadingBox() const { return loadingBox_.get(); }
  TMovingParticle* GetFloatingMessage() const { return floatingMessage_.get(); }
  void SetToolboxTaken(bool taken) { toolboxTaken_ = taken; }
  bool IsToolboxTaken() const { return toolboxTaken_; }
  int GetResultKind() const { return resultKind_; }
  int GetTutorialOutcome() const { return tutorialOutcome_; }
  void SetTutorialOutcome(int outcome);  // game_added.cpp
  float GetDecorPriceFactor() const { return decorPriceFactor_; }

  // The level's object lists.
  const CustomerList& GetCustomers() const { return customers_; }
  const MachineList& GetMachines() const { return machines_; }
  const StationList& GetStations() const { return stations_; }
  const ShowerList& GetShowers() const { return showers_; }
  const ItemList& GetRequestItems() const { return requestItems_; }
  const ItemList& GetFloorItems() const { return floorItems_; }
  const HeroineList& GetHeroines() const { return heroines_; }
  const SpriteList& GetObjects() const { return objects_; }
  const SpriteList& GetActors() const { return actors_; }
  const DisasterList& GetDisasterObjects() const { return disasterObjects_; }
  // No level step builds disaster objects other than showers; a level that has some adds them.
  void AddDisasterObject(std::shared_ptr<TDisasterObject> object) { disasterObjects_.push_back(std::move(object)); }
  const std::vector<TRect>& GetObstacles() const { return obstacles_; }
  const TextList& GetFloatingTexts() const { return floatingTexts_; }

  // Play update, level end and progress.
  void PrepareIntro();
  void IntroUpdate(int32_t step);
  void PlayUpdate(int32_t step);
  void TutorialUpdate(int32_t step);
  void InterludeUpdate(int32_t step);
  void WonUpdate(int32_t step);
  void LostUpdate(int32_t step);
  void ClearLevel();
  void ResetLevelStatistics();
  void ReportLevelStatistics();
  void SaveLevelScore();
  int SumStoryScores(bool includeCurrent);
  void SaveProgress();
  void PlayEndEffect();
  void UpdateFloatingTexts(int32_t step);
  void EndlessArrivals(int32_t step);
  void RaiseEndlessGoal();
  void TutorialTick(int32_t step);
  void UpdateButtons(int32_t step);

  // Level flow and the level's script functions.
  void SendGameMessage(const str& text);
  void ClearMusic();
  bool ChooseDecor(int kind);
  void SkipTutorial();
  void ButtonContinue();
  int GetDecorUpgradePrice(int kind);
  int GetDecorUpgradeLevel(int a, int b);
  void Pause();
  void Unpause();
  void StartTutorial();
  void PauseAnimations(bool pause);
  // The main loop's hooks: pause when the application loses activation during play, and
  // put a carried customer back after a release over another window.
  void PauseOnDeactivation();
  void ReleaseCarried();

  // Drawing.
  void DrawScene();
  // Told of every sprite the level draws itself, in drawing order (tests follow the depth
  // order with it); empty to stop.
  void SetDrawObserver(std::function<void(const TSprite*)> observer) { drawObserver_ = std::move(observer); }
  TSprite* GetPopupBackground() const { return popupBackground_.get(); }

  // The current score (the scoreboard's scoring), 0 without a board.
  int GetScore() const;

 private:
  // The clean-up guidance of a story level whose customers are gone.
  void UpdateCleanupGuidance();
  // A customer on the stretching mat loses no energy and so never leaves by itself: once all
  // the customers left rest there for kMatReminderDelayMs, a reminder and the arrows point at
  // the mat, until one of them is moved.
  void UpdateMatReminder(int32_t step);
  void EndMatReminder();
  bool CheckLevelEnd();
  void ChooseGuideItem();
  void FindDirtyMachine();
  // Pushes the level's own script again.
  void PushLevelScript();
  str LevelScriptName() const;
  // Puts the won screen back after a button took it down.
  void ShowWonDialogAgain();
  // Gives this window the focus again.
  void TakeFocus();
  TWindow* FindScreenWindow(const str& name) const;
  void DrawSprite(TSprite* sprite);

  TGameTuning tuning_;
  TPlatform* platform_ = nullptr;
  std::shared_ptr<TSprite> popupBackground_;
  int32_t cleanupCount_ = 0;
  std::shared_ptr<TBrellumSprite> root_;
  SpriteList objects_;
  CustomerList customers_;
  MachineList machines_;
  StationList stations_;
  ShowerList showers_;
  SpriteList actors_;
  std::shared_ptr<TBrellumCustomer> carried_;
  HeroineList heroines_;
  std::shared_ptr<TWaitingLine> waitingLine_;
  ItemList requestItems_;
  DisasterList disasterObjects_;
  ItemList floorItems_;
  std::shared_ptr<TBrellumKesh> heroine_;
  std::vector<TRect> obstacles_;
  std::shared_ptr<TRequestItem> toolbox_;
  bool toolboxTaken_ = false;
  int32_t loadStep_ = 0;
  int32_t venue_ = 0;
  int32_t level_ = 0;
  int32_t passGoal_ = 0;
  int32_t expertGoal_ = 0;
  int32_t playTime_ = 0;
  int32_t customerTally_[2] = {0, 0};
  int32_t state_ = kLevelLoading;
  int32_t pausedState_ = 0;
  int32_t stateAfterInterlude_ = 0;
  // Owned; while shown it hangs in the window tree and dialogHolder_ is empty.
  std::unique_ptr<TLevelDialog> dialogHolder_;
  TLevelDialog* dialog_ = nullptr;
  bool endless_ = false;
  uint32_t lastTick_ = 0;
  int32_t elapsed_ = 0;
  std::shared_ptr<TMovingParticle> floatingMessage_;
  std::shared_ptr<TBrellumStateAnim> cleanEffect_;
  int32_t interludeMs_ = 0;
  std::shared_ptr<TLoadingBox> loadingBox_;
  std::shared_ptr<TScoreBoard> scoreBoard_;
  TextList floatingTexts_;
  std::shared_ptr<KRTutorialManager> tutorial_;
  bool tutorialRunning_ = false;
  std::shared_ptr<TTexture> cursors_[3];
  int32_t cursorKind_ = 0;
  bool cleanupHint_ = false;
  int32_t cleanupEffectId_ = 0;
  bool matReminder_ = false;
  int32_t matRestingMs_ = 0;
  int32_t matReminderEffectId_ = 0;
  bool guideItemHeld_ = false;
  std::shared_ptr<TRequestItem> guideItem_;
  std::shared_ptr<TMachines> guideMachine_;
  TEndlessSettings endlessSettings_;
  int32_t endlessLives_ = 0;
  int32_t resultKind_ = kResultWon;
  int32_t tutorialOutcome_ = -1;
  std::shared_ptr<TSpecialEffectMap> effects_;
  std::shared_ptr<TSound> preloadedSound_;
  bool tutorialFilter_ = false;
  float decorPriceFactor_ = 1.0f;
  bool continueTutorialShown_ = false;
  std::shared_ptr<TBrellumCustomer> hovered_;
  bool lostMusicStarted_ = false;
  // Expires with the level, so that its update task (owned by the screen's task list) can
  // tell when its level has gone.
  std::shared_ptr<void> alive_;
  std::function<void(const TSprite*)> drawObserver_;
};
