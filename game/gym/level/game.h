#pragma once
// TGame ("GameWindow"): the window and controller of one level. It creates and owns the
// level's model (TLevelModel: the level's state and every object of the gym), loads the
// level into it in ten steps (one per update), runs the level's state machine, advances the
// world every 20 ms from its update task, draws the scene in a depth order built from the
// heroine's position and routes the player's clicks to the objects. It provides what the
// model asks of its window (TLevelWindow). The level's window script makes one per level; it
// goes with the level's screen.
//
// The work is spread over several files by concern: game.cpp (construction, states, the
// frame update and the operations the gym objects call), level_loading.cpp, play_update.cpp,
// level_end.cpp, game_input.cpp, level_flow.cpp and game_drawing.cpp.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/script/script_binding.h"
#include "core/ui/window.h"
#include "game/gym/level/endless_settings.h"
#include "game/gym/model/game_tuning.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/level_window.h"
#include "game/sprite/game_point.h"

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

class TGame : public TWindow, public TLevelWindow, public TLevelObjects {
 public:
  using CustomerList = TLevelModel::CustomerList;
  using TextList = TLevelModel::TextList;

  // Fixed values of a level.
  static constexpr int kObjectLayer = TLevelModel::kObjectLayer;
  static constexpr int kFloatingMessageLayer = 10504;
  static constexpr int kLoadingBoxLayer = 10506;
  static constexpr int kCleanEffectLayer = 508;
  static constexpr int kLoadStepCount = 10;
  static constexpr int32_t kUpdatePeriodMs = TLevelModel::kUpdatePeriodMs;
  // Floating texts (earnings, walk-outs): rise per update, lifetime and font size.
  static constexpr float kFloatingTextSpeed = TLevelModel::kFloatingTextSpeed;
  static constexpr int32_t kFloatingTextMs = TLevelModel::kFloatingTextMs;
  static constexpr int kFloatingTextSize = TLevelModel::kFloatingTextSize;
  static constexpr uint32_t kMaxStepMs = 200;
  // Where the level's three pointers point from (the hands' fingertips and grips).
  static constexpr int kCursorHotX = TLevelModel::kPointerHotX;
  static constexpr int kCursorHotY = TLevelModel::kPointerHotY;
  static constexpr int kEndlessLives = 5;
  // The first day's lesson customer starts with two hearts.
  static constexpr int kLessonEnergy = 4;
  static constexpr int32_t kWonInterludeMs = 6000;
  // How quickly the effects showing when a day ends fade away for its cheer.
  static constexpr float kEffectsMakeWayS = 0.3f;
  static constexpr int32_t kLostInterludeMs = 1000;
  static constexpr int kFirstShowerX = 520;
  static constexpr int kShowerSpacing = 90;
  static constexpr const char* kPopupBackground = "assets/images/backgrounds/bgpopup01";
  static constexpr const char* kCleanEffectAnimation = "assets/images/fx/fx_clean/clean.xml";
  static constexpr const char* kPauseScript = "assets/scripts/pause.lua";
  // The pause screen's button that plays on; Escape presses it.
  static constexpr const char* kPauseResumeButton = "pauseresume";
  // Asks whether to skip the tutorial; the level waits, paused, for the answer.
  static constexpr const char* kSkipQuestionScript = "assets/scripts/skiptutorial.lua";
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
  bool OnMouseLeave() override;
  bool OnKeyDown(char key, int modifiers) override;
  // The level's screen was closed (the menu, a restart or the next day takes over): the
  // screens' own pointer comes back, whatever hand the level showed last.
  void OnModalPopped() override;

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

  // The level's model: its state and its objects, as the gym objects see it.
  TLevelModel& Model() { return *model_; }
  const TLevelModel& Model() const { return *model_; }

  // What the model asks of its window (see TLevelWindow).
  TPlatform* GetPlatform() const override { return platform_; }
  int GetViewWidth() const override { return GetWidth(); }
  int GetViewHeight() const override { return GetHeight(); }
  bool SetCursor(int kind) override;
  // Shows the plain pointer whatever the level recorded: a day starts with it, though the
  // platform may still show a hand from the screen before.
  void ResetCursor();
  void ShowButton(const str& name, int x = 0, int y = 0) override;
  void HideButton(const str& name) override;
  bool IsButtonShown(const str& name) const override;
  TRect GetButtonBounds(const str& name) const override;
  void SkipTutorial() override;

  // What the model asks of its objects (see TLevelObjects; level_objects.cpp).
  THeroineTaskQueue* TaskQueue() const override;
  TCustomerQueue* CustomerQueue() const override;
  TScoreEvents* ScoreEvents() const override;
  int CountBrokenMachines() const override;
  std::shared_ptr<TStations> FindStation(int kind) const override;
  void SendEventToNeighbourMachines(int column, int row, int code) override;
  void RemoveCustomer(const std::shared_ptr<TBrellumCustomer>& customer) override;
  std::vector<TRect> EffectWordAreas() const override;
  std::vector<TRect> MachineWordAreas() const override;
  std::optional<TRect> LessonHintArea() const override;
  std::vector<TRect> LessonArrowAreas() const override;
  std::vector<TRect> CustomerAreas() const override;
  std::vector<TRect> TakenFloor() const override;
  std::vector<TRect> ShowerAreas() const override;
  std::shared_ptr<TRequestItem> FloorItemAt(const TGamePoint& point) const override;
  std::vector<TCustomerShown> CustomersShown() const override;
  std::vector<TRect> InformationAreas() const override;
  std::optional<TRect> HeroineFaceArea() const override;
  std::optional<TRect> HeroineStandingArea() const override;

  // Level data only the level's own screens read.
  KRTutorialManager* GetTutorialManager() const { return tutorial_.get(); }
  TLevelDialog* GetLevelDialog() const { return dialog_; }
  TLoadingBox* GetLoadingBox() const { return loadingBox_.get(); }
  TMovingParticle* GetFloatingMessage() const { return floatingMessage_.get(); }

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
  // The ticks of the items on the floor make way for request bubbles that came up over them.
  void KeepFloorTicksClear();
  void UpdateButtons(int32_t step);

  // Level flow and the level's script functions.
  void SendGameMessage(const str& text);
  void ClearMusic();
  bool ChooseDecor(int kind);
  void ButtonContinue();
  int GetDecorUpgradePrice(int kind);
  int GetDecorUpgradeLevel(int a, int b);
  // Pauses the level under a screen of the pause script (or of another script that ends
  // the pause with the same "ui.game.unpause").
  void Pause(const char* screen = kPauseScript);
  void Unpause();
  void StartTutorial();
  // The player confirmed the skip button's question: the tutorial ends, and its customer
  // loses nothing to the lesson (see lessonCustomers_).
  void SkipTutorialByChoice();
  void PauseAnimations(bool pause);
  // The main loop's hook: pause when the application loses activation during play.
  void PauseOnDeactivation();
  // Whatever stops play (a pause, a question or a notice coming over the level, the day's
  // end) puts the customer in the player's hand, or in the lesson's, back where she was
  // picked up, as a release on no object does; the release still to come finds nothing.
  void PutBackCarried();
  // Play stops as the day ends: what the player holds goes back, and Kesh's jobs are dropped.
  void StopPlay();
  bool IsCarrying() const;
  // Whether play has begun and its end is not yet recorded: leaving now ends a story day
  // unkept (it starts again from its beginning) or an endless run.
  bool IsPlayUnderWay() const;
  // An endless run left before its end (from the pause card, or by quitting) keeps the most
  // cash it held as the player's best, as a run that ends does, and enters it in the hiscores.
  void KeepBestOfRun();
  // The endless run's best cash entered in the player's row of the endless hiscores (one row
  // a player, the best kept): the list shows the figure the endless card calls "Best cash".
  void EnterRunInHiscores();

  // Drawing.
  void DrawScene();
  // Whether the level's state shows the floating texts: in play, its lesson, its end's cheer
  // and the upgrade screen.
  bool ShowsFloatingTexts() const;
  // The floating words, or the flying faces and fading ticks that carry no text.
  void DrawFloatingTexts(bool words);
  // The scene's objects in the order DrawScene draws them, the last on top; the carried
  // customer, drawn over all of them, is not among them (CustomerAboveScene).
  std::vector<TSprite*> SceneOrder() const;
  // The customer in the player's hand drawn above the scene, or empty.
  std::shared_ptr<TBrellumCustomer> CustomerAboveScene() const;
  // The level's customers, the one drawn on top first: a press or the pointer goes to the
  // customer the player sees there.
  CustomerList CustomersTopFirst() const;
  // Told of every sprite the level draws itself, in drawing order (tests follow the depth
  // order with it); empty to stop.
  void SetDrawObserver(std::function<void(const TSprite*)> observer) { drawObserver_ = std::move(observer); }
  TSprite* GetPopupBackground() const { return popupBackground_.get(); }

  // The current score (the scoreboard's scoring), 0 without a board.
  int GetScore() const;
  // The highest the score has been this level. An endless run is scored by it: walk-outs
  // cost cash, and a run is worth what it earned, not what was left when it ended.
  int GetBestScore() const;

 private:
  // The clean-up guidance of a story level whose customers are gone.
  void UpdateCleanupGuidance();
  // Moves the call to tidy up off Kesh where she stands under it; answers whether it moved.
  bool KeepTidyUpCallClearOfKesh();
  // A customer on the stretching mat loses no energy and so never leaves by itself: once all
  // the customers left rest there for kMatReminderDelayMs, a reminder and the arrows point at
  // the mat, until one of them is moved.
  void UpdateMatReminder(int32_t step);
  void EndMatReminder();
  bool CheckLevelEnd();
  void ChooseGuideItem();
  // Both her hands full of items that are not the floor's (fresh ones she took for customers
  // who left): no floor item can be picked up until one goes back.
  bool HandsFullOfOtherItems() const;
  // The station where one of the items she holds goes back (the first hand's first): a
  // shelf takes a fresh item back, a bar its own; failing those, the snack cart, where she
  // puts power-ups down; none for an item nothing takes.
  std::shared_ptr<TStations> StationThatFreesAHand() const;
  // What the arrows show for it: the station, or the power-up waiting on the snack cart.
  std::shared_ptr<TBrellumStateAnim> WhereAHandIsFreed() const;
  void FindDirtyMachine();
  // Pushes the level's own script again.
  void PushLevelScript();
  str LevelScriptName() const;
  // On a won day's card: stores the progress and the next day to play, as going on to it
  // does (past the last day, the story as done). Once.
  void StoreNextDay();
  // Closes the level's screen: the screen below it, the menu, shows again.
  void LeaveForMenu();
  // Gives this window the focus again.
  void TakeFocus();
  // A carried customer who panics or runs off leaves the player's hand (and the holding
  // pointer goes): no release may seat or score her.
  void LetGoOfCustomerOutOfPlay();
  TWindow* FindScreenWindow(const str& name) const;
  // Draws the sprite and keeps it for DrawLaterParts.
  void DrawSprite(TSprite* sprite);
  // What the sprites drawn since the last call show above everything (hearts, goal bars,
  // request bubbles, job ticks, match counts: their children drawn later), in their order.
  void DrawLaterParts();

  // Made first and let go of last: every other member may reach into it to the end.
  std::unique_ptr<TLevelModel> model_;
  TPlatform* platform_ = nullptr;
  std::shared_ptr<TSprite> popupBackground_;
  int32_t loadStep_ = 0;
  int32_t pausedState_ = 0;
  int32_t stateAfterInterlude_ = 0;
  // Owned; while shown it hangs in the window tree and dialogHolder_ is empty.
  std::unique_ptr<TLevelDialog> dialogHolder_;
  TLevelDialog* dialog_ = nullptr;
  uint32_t lastTick_ = 0;
  std::shared_ptr<TMovingParticle> floatingMessage_;
  int32_t interludeMs_ = 0;
  std::shared_ptr<TLoadingBox> loadingBox_;
  std::shared_ptr<KRTutorialManager> tutorial_;
  std::shared_ptr<TTexture> cursors_[3];
  int32_t cleanupEffectId_ = 0;
  int32_t matRestingMs_ = 0;
  int32_t matReminderEffectId_ = 0;
  bool guideItemHeld_ = false;
  // The guidance points at a station where she frees a hand, not at a floor item.
  bool guideFreesHand_ = false;
  TObjectLink<TBrellumStateAnim> guideFreeTarget_;
  // What the clean-up guidance points at; the floor and the machines list own them.
  TObjectLink<TRequestItem> guideItem_;
  TObjectLink<TMachines> guideMachine_;
  // The customer the last press fell on (picked up or not) when no station, shower or item
  // took that press, and where: a release close by, without a drag, is a click on it.
  TObjectLink<TBrellumCustomer> pressedCustomer_;
  TGamePoint pressPoint_;
  // The machine the last press fell on: with nobody carried, a release over a machine is a
  // click on it only when the press began there.
  TObjectLink<TMachines> pressedMachine_;
  // The press was answered at once (a customer out of play under it, an item on the floor
  // taken up): its release does nothing.
  bool pressAnswered_ = false;
  TEndlessSettings endlessSettings_;
  std::shared_ptr<TSound> preloadedSound_;
  bool continueTutorialShown_ = false;
  // The first day's lesson starts its customer low on hearts, so that water is worth
  // fetching; a player who skips the lesson gets the day as it is without it.
  struct TLessonCustomer {
    TObjectLink<TBrellumCustomer> customer;
    int energyTaken = 0;
  };
  std::vector<TLessonCustomer> lessonCustomers_;
  bool lostMusicStarted_ = false;
  bool storedNextDay_ = false;
  // Expires with the level, so that its update task (owned by the screen's task list) can
  // tell when its level has gone.
  std::shared_ptr<void> alive_;
  std::function<void(const TSprite*)> drawObserver_;
  // The sprites drawn whose parts drawn later are still to be drawn (DrawScene).
  std::vector<TSprite*> drawnBeforeTheirParts_;
  // The level's script functions (level_script_bindings.cpp), registered once the window is
  // made.
  TScriptBinding<TGame> scriptFunctions_;
};
