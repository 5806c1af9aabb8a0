#pragma once
// TLevelModel: one level as the gym's objects see it. It holds the level's state (its object
// lists, the objects that are one per level: the heroine, the waiting line, the scoreboard,
// the effects and the scene's root, the carried and hovered customer, the clock, the counters
// and the level's numbers) and the operations the objects ask of the level. The level window
// (level/game.h) creates it, owns it, feeds it input and draws it; what the model needs of
// that window (the pointer, the screen's buttons, the tutorial) it asks through
// TLevelWindow. Every object folder includes this header instead of the window's.
//
// What it must ask of the objects themselves (model/ sees no kind of object) it asks
// through TLevelObjects, which the level window implements.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "game/gym/model/game_tuning.h"
#include "game/gym/model/level_member.h"
#include "game/gym/model/level_objects.h"
#include "game/gym/model/level_states.h"
#include "game/gym/model/level_window.h"
#include "game/gym/model/object_link.h"
#include "game/gym/model/score_events.h"
#include "game/sprite/game_point.h"

class TBrellumCustomer;
class TBrellumKesh;
class TBrellumSprite;
class TBrellumStateAnim;
class TCustomerQueue;
class TDisasterObject;
class THeroineTaskQueue;
class TMachines;
class TMovingParticle;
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
  // Lists that only point at objects another list owns.
  using SpriteLinks = std::vector<TObjectLink<TBrellumStateAnim>>;
  using ItemLinks = std::vector<TObjectLink<TRequestItem>>;
  using TextList = std::vector<std::shared_ptr<TMovingParticle>>;

  static constexpr int32_t kMatReminderDelayMs = 5000;
  // The level's pointers: hands 32 pixels square, pointing from near the middle of their top
  // edge; the hand covers what lies just below and beside its point.
  static constexpr int kPointerSize = 32;
  static constexpr int kPointerHotX = 15;
  static constexpr int kPointerHotY = 1;
  // Where the pointer's hand covers the screen while it points at `point`.
  static TRect PointerHandAt(const TGamePoint& point) {
    return TRect(point.x - kPointerHotX, point.y - kPointerHotY, point.x - kPointerHotX + kPointerSize,
                 point.y - kPointerHotY + kPointerSize);
  }

  // Fixed values of a level's scene: the objects' layer, the update period, and the floating
  // texts (earnings, walk-outs, refusals): a short one's rise per update and lifetime, the
  // longest lifetime, and the font size.
  static constexpr int kObjectLayer = 503;
  static constexpr int32_t kUpdatePeriodMs = 20;
  static constexpr float kFloatingTextSpeed = 2.0f;
  static constexpr int32_t kFloatingTextMs = 1000;
  static constexpr int32_t kLongestFloatingTextMs = 4000;
  static constexpr int kFloatingTextSize = 18;
  // The width a floating text's lines wrap at: as written, or one of the narrower ones where a
  // long word has no room over its speaker's head.
  static constexpr int kFloatingTextBoxWidth = 800;
  static constexpr int kNarrowTextWidths[] = {130, 100};
  static constexpr int kMostNarrowedLines = 3;
  // How far a floating text rises in its time, short or long.
  static constexpr int kFloatingTextRise = static_cast<int>(kFloatingTextSpeed) * (kFloatingTextMs / kUpdatePeriodMs);
  // A customer's word said over her head rises less: the row of machines behind stands close
  // above, and a word risen over it read as said by whoever works out there.
  static constexpr int kCustomerWordRise = 50;
  // Kesh's own word likewise: risen its full way, it stood on the rope or the rack behind her
  // and read as said there.
  static constexpr int kKeshWordRise = kCustomerWordRise;
  // How long a floating text (markup and all) shows: a short amount ("+15", "+20 Fresh!")
  // kFloatingTextMs, a longer text or a word said ("Hands full!") long enough to be read,
  // up to kLongestFloatingTextMs.
  static int32_t FloatingTextMs(const str& text);

  // A model for the window that shows it and knows its objects; both outlive it.
  TLevelModel(TLevelWindow& window, TLevelObjects& objects);
  ~TLevelModel();
  TLevelModel(const TLevelModel&) = delete;
  TLevelModel& operator=(const TLevelModel&) = delete;

  // The objects that are one per level; empty (or null) while the level has none.
  // The heroine the player directs: the first of the level's heroines, none before loading.
  std::shared_ptr<TBrellumKesh> GetKesh() const { return heroines_.empty() ? nullptr : heroines_.front(); }
  // The heroine's task queue, or null without a heroine.
  THeroineTaskQueue* GetTaskQueue() const { return levelObjects_.TaskQueue(); }
  std::shared_ptr<TWaitingLine> GetWaitingLine() const { return waitingLine_; }
  // The waiting line as the places see it, or null without one.
  TCustomerQueue* GetCustomerQueue() const { return levelObjects_.CustomerQueue(); }
  std::shared_ptr<TScoreBoard> GetScoreBoard() const { return scoreBoard_; }
  // The scoreboard as the objects report points to it, or null without one.
  TScoreEvents* GetScoreEvents() const { return levelObjects_.ScoreEvents(); }
  std::shared_ptr<TBrellumStateAnim> GetCleanEffect() const { return cleanEffect_; }
  // No level step makes a toolbox: always empty.
  std::shared_ptr<TRequestItem> GetToolbox() const { return toolbox_; }
  TSpecialEffectMap& GetSpecialEffects() { return *effects_; }
  TBrellumSprite* GetRootSprite() const { return root_.get(); }

  // What the window provides: the platform, the view's size, the pointer, the buttons.
  TPlatform* GetPlatform() const { return window_.GetPlatform(); }
  int GetViewWidth() const { return window_.GetViewWidth(); }
  int GetViewHeight() const { return window_.GetViewHeight(); }
  // The point, or the nearest one inside the view: where a word answering a point off it (a
  // customer let go off the window, the carry holding the pointer) can be read.
  TGamePoint WithinView(TGamePoint point) const;
  // Shows cursor 0, 1 or 2; nothing when that one is shown already or for another number.
  bool SetCursor(int kind) { return window_.SetCursor(kind); }
  // The named windows of the level screen.
  void ShowButton(const str& name, int x = 0, int y = 0) { window_.ShowButton(name, x, y); }
  void HideButton(const str& name) { window_.HideButton(name); }
  bool IsButtonShown(const str& name) const { return window_.IsButtonShown(name); }
  TRect GetButtonBounds(const str& name) const { return window_.GetButtonBounds(name); }
  void SkipTutorial() { window_.SkipTutorial(); }

  // The scene and the floating texts.
  void AddToRoot(std::shared_ptr<TSprite> sprite);
  void RemoveFromRoot(std::shared_ptr<TSprite> sprite);
  void AddFloatingText(std::shared_ptr<TMovingParticle> text);
  // A task badge's copy fading out where the badge stood once its tasks were dropped; it goes
  // at once when the badge shows again (DropFadingBadge), so that the new number stands alone.
  void AddFadingBadge(const std::shared_ptr<TSprite>& badge, std::shared_ptr<TMovingParticle> copy);
  void DropFadingBadge(const TSprite& badge);
  // How far a floating text is moved from the point it was shown at.
  struct TTextMove {
    int right = 0;
    int down = 0;
  };
  // How far a floating text may be moved from the point it was said at, to keep clear of
  // what it would cover: farther, it no longer reads as said by or over what said it. Up
  // least, as it rises by itself; down and to a side farther: a word said under the top wall
  // (at a shower) finds room only below, and a word as wide as Kesh's still stands partly
  // over her a long step aside (the bar's words step past the stations stacked above it).
  static constexpr int kReachUp = 50;
  static constexpr int kReachDown = 160;
  static constexpr int kReachSide = 120;
  // How long a word may wait, hidden, for its place to be clear of a word still rising there.
  static constexpr int32_t kLongestWaitMs = 1000;
  // A markup text rising from (x, y) for its time (FloatingTextMs), moved from there where it
  // would cover another word or what the gym shows a player (see ClearMove).
  // Where it may be moved to keep clear: near its point, to a side too where nothing above or
  // below is clear; or over its point only, straight up or down or, where neither is clear
  // within reach, to a side by less than half its width, so that it stays over what it
  // answers (a refused click said over what was clicked). `alsoClearOf` is what this word in
  // particular keeps clear of as well (the stations other than the one it speaks of).
  // `speaker` is who says it (a customer or Kesh), null for a word said over a place: a
  // customer's word may stand by her own hearts, never another's; Kesh's keeps off them all,
  // even where its point lies over one of them.
  enum class TWordPlace { kNearItsPoint, kOverItsPoint };
  void ShowFloatingText(str text, int x, int y, TWordPlace place = TWordPlace::kNearItsPoint,
                        std::vector<TRect> alsoClearOf = {}, const TSprite* speaker = nullptr);
  // Adds `line` under `word`, a floating text said at this moment and not yet on its way, and
  // places the two lines again as one text; false, leaving it, for any other.
  bool AddLineToFloatingText(const std::shared_ptr<TMovingParticle>& word, const str& line);
  // Where the floating texts shown now lie, each from where it stands to the top of the rise
  // it may still have ahead: the effects' words wait for them to go.
  std::vector<TRect> FloatingWordAreas() const;
  // Where a floating word shown now was said, and the point it rises from (moved off the
  // first to keep clear); nothing for a text not said through ShowFloatingText.
  struct TWordPlaces {
    TGamePoint said;
    TGamePoint placed;
    const TSprite* speaker = nullptr;  // null for a place's word, or once she has left play
  };
  std::optional<TWordPlaces> PlacesOfWord(const TMovingParticle& word) const;

  // The level's lists and state changes.
  int CountBrokenMachines() const { return levelObjects_.CountBrokenMachines(); }
  int CountMachines() const { return static_cast<int>(machines_.size()); }
  int CountStations() const { return static_cast<int>(stations_.size()); }
  // The first station, in level order, of the object kind; empty when none.
  std::shared_ptr<TStations> FindStation(int kind) const { return levelObjects_.FindStation(kind); }
  // Pending clean-up work; never below 0. The level cannot end while it is above 0.
  void AddCleanupCount(int delta);
  // Customer tallies shown at the level end: 0 served, 1 lost. Answers the index.
  int CountCustomer(int index);
  // Tells the machines in the four grid cells around (column, row) of a customer event.
  void SendEventToNeighbourMachines(int column, int row, int code) {
    levelObjects_.SendEventToNeighbourMachines(column, row, code);
  }
  void RemoveCustomer(std::shared_ptr<TBrellumCustomer> customer) { levelObjects_.RemoveCustomer(customer); }
  std::optional<TRect> GetHeroineFaceArea() const { return levelObjects_.HeroineFaceArea(); }
  std::vector<TRect> GetLessonArrowAreas() const { return levelObjects_.LessonArrowAreas(); }
  std::optional<TRect> GetHeroineStandingArea() const { return levelObjects_.HeroineStandingArea(); }
  // Where the customers stand and what the gym shows a player of its objects, on the screen:
  // what a mark set beside an object (an item's tick) keeps clear of.
  std::vector<TRect> GetCustomerAreas() const { return levelObjects_.CustomerAreas(); }
  std::vector<TRect> GetInformationAreas() const { return levelObjects_.InformationAreas(); }
  // The customers' request bubbles shown now.
  std::vector<TRect> GetRequestBubbleAreas() const;
  // What an item put down on the floor keeps clear of (TLevelObjects::TakenFloor).
  std::vector<TRect> GetTakenFloor() const { return levelObjects_.TakenFloor(); }
  std::vector<TRect> GetShowerAreas() const { return levelObjects_.ShowerAreas(); }
  // The floor item a press at the point goes to, or empty (TLevelObjects::FloorItemAt).
  std::shared_ptr<TRequestItem> GetFloorItemAt(const TGamePoint& point) const {
    return levelObjects_.FloorItemAt(point);
  }
  void AddRequestItem(std::shared_ptr<TRequestItem> item);
  // An item leaves play (drunk, eaten, dropped, replaced by a new batch, turned away by a
  // full station): it is no longer offered presses nor listed on the floor.
  void RemoveRequestItem(const std::shared_ptr<TRequestItem>& item);
  void AddFloorItem(std::shared_ptr<TRequestItem> item);
  void RemoveFloorItem(std::shared_ptr<TRequestItem> item);
  // 2 play, 7 upgrade screen, 13 tutorial play; other values are ignored.
  void SetState(int state);
  // A customer who fled in an endless level costs a life; never below 0.
  void LoseEndlessLife();
  void SetTutorialOutcome(int outcome) { tutorialOutcome_ = outcome; }

  // The player's customer: the one carried and the one under the pointer.
  std::shared_ptr<TBrellumCustomer> GetSelectedCustomer() const { return carried_; }
  // Null once the hovered customer has left play: a customer who is gone is hovered no more.
  std::shared_ptr<TBrellumCustomer> GetHoveredCustomer() const { return hovered_.lock(); }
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
  // Every item in play that takes presses: on a shelf, in the heroine's hands or on the floor.
  // Their owners are those three; an item that left play reads as empty here until it is
  // taken off the list.
  const ItemLinks& GetRequestItems() const { return requestItems_; }
  const ItemList& GetFloorItems() const { return floorItems_; }
  const HeroineList& GetHeroines() const { return heroines_; }
  const DisasterList& GetDisasterObjects() const { return disasterObjects_; }
  // No level step builds disaster objects other than showers; a level that has some adds them.
  void AddDisasterObject(std::shared_ptr<TDisasterObject> object) { disasterObjects_.push_back(std::move(object)); }
  const std::vector<TRect>& GetObstacles() const { return obstacles_; }
  // Every object of the scene the level draws in depth order, those it updates every tick
  // (links to objects the lists above own), and the floating texts.
  const SpriteLinks& GetObjects() const { return objects_; }
  const SpriteLinks& GetActors() const { return actors_; }
  const TextList& GetFloatingTexts() const { return floatingTexts_; }

  // What the level window does to the model: it opens it, loads a level into it, runs the
  // level's states and clears it. No gym object calls these.

  // The scene's root, made with the window and let go of (null) as the window goes.
  void SetSceneRoot(std::shared_ptr<TBrellumSprite> root) { root_ = std::move(root); }
  // The root as its owners share it: an object that hangs sprites of its own from it.
  const std::shared_ptr<TBrellumSprite>& GetSceneRoot() const { return root_; }
  // Opens the window's first level, in story or endless mode: it starts loading.
  void Open(bool endless, int endlessLives, TGameTuning tuning, std::shared_ptr<TSpecialEffectMap> effects);
  // A level of the venue starts afresh: no clean-up work, hint or reminder yet.
  void StartLevel(int venue, int level);
  // The scores that pass the level and that make the player an expert at it.
  void SetGoals(int pass, int expert);
  // The objects that are one per level, as the window makes them.
  void SetWaitingLine(std::shared_ptr<TWaitingLine> line) { waitingLine_ = std::move(line); }
  void SetScoreBoard(std::shared_ptr<TScoreBoard> board) { scoreBoard_ = std::move(board); }
  void SetCleanEffect(std::shared_ptr<TBrellumStateAnim> effect);
  // The level's objects join it: each goes into the scene and onto its lists (the depth
  // order's, the updated ones', its kind's). Templates only so that this header need not see
  // the objects' classes; their callers do.
  template <class Shower>
  void AddShower(const std::shared_ptr<Shower>& shower) {
    AddToRoot(shower);
    showers_.push_back(shower);
  }
  template <class Station>
  void AddStation(const std::shared_ptr<Station>& station) {
    AddToRoot(station);
    objects_.push_back(station);
    stations_.push_back(station);
  }
  template <class Machine>
  void AddMachine(const std::shared_ptr<Machine>& machine) {
    AddToRoot(machine);
    objects_.push_back(machine);
    machines_.push_back(machine);
    actors_.push_back(machine);
  }
  template <class Heroine>
  void AddHeroine(const std::shared_ptr<Heroine>& heroine) {
    AddToRoot(heroine);
    objects_.push_back(heroine);
    actors_.push_back(heroine);
    heroines_.push_back(heroine);
    heroineSprites_.push_back(heroine.get());
  }
  template <class Customer>
  void AddCustomer(const std::shared_ptr<Customer>& customer) {
    AddToRoot(customer);
    customers_.push_back(customer);
    objects_.push_back(customer);
    actors_.push_back(customer);
  }
  // A customer leaves play: off the lists and out of the scene, and so freed.
  // Takes its own copy: the one given may be an entry of the lists it leaves.
  template <class Customer>
  void TakeCustomerOutOfPlay(std::shared_ptr<Customer> customer) {
    std::erase(customers_, customer);
    std::erase(objects_, customer);
    std::erase(actors_, customer);
    RemoveFromRoot(customer);
  }
  // Where the heroine cannot walk.
  void AddObstacle(const TRect& area) { obstacles_.push_back(area); }

  // The level's clock and states. MoveToState changes the state alone (SetState, which the
  // objects and the scripts call, also tells the scripts of play).
  void MoveToState(int state) { state_ = state; }
  void AdvanceClock(int32_t stepMs) { elapsed_ += stepMs; }
  // Loading is over: the intro starts, its clock from 0.
  void StartIntro();
  void AdvancePlayTime(int32_t stepMs) { playTime_ += stepMs; }
  // The next level of the venue (story) or the next goal (endless).
  void AdvanceLevel() { ++level_; }
  // How the level ended, for its record: a TLevelResult.
  void SetResult(int kind) { resultKind_ = kind; }
  // The cursor the window shows now.
  void RecordCursor(int kind) { cursorKind_ = kind; }
  // Where the player's pointer stands in the gym, nothing once it has left the window: a word
  // about to show keeps its start out from under the pointer's hand.
  void RecordPointer(std::optional<TGamePoint> point) { pointer_ = point; }
  // The guidance shown once the story's customers are gone, and the reminder that all the
  // customers left rest on the mat.
  void SetCleanupHint(bool on) { cleanupHint_ = on; }
  void SetMatReminder(bool on) { matReminder_ = on; }
  void StartTutorial() { tutorialRunning_ = true; }
  // The tutorial stops running and lets every press through.
  void StopTutorial();

  // The player's hand and pointer.
  void SetHoveredCustomer(const std::shared_ptr<TBrellumCustomer>& customer) { hovered_ = customer; }
  // Moves the floating texts on; one that has finished leaves (one per update).
  void UpdateFloatingTexts(int32_t step);
  // Moves the words rising where the lesson's hint box has just shown (or moved to) off it;
  // once per place of the box.
  void KeepWordsOffNewHint();
  // Empties the level: the scene, the hand, every list and the tallies.
  void Clear();

 private:
  // How far to a side a floating text may be moved from under the lesson's hint box.
  static constexpr int kFarthestMove = 160;
  static const std::vector<TTextMove>& SteppedMoves(bool far);
  // How far a floating text whose lines lie at `lines`, shown for `lifeMs`, moves right and
  // down (left and up when below 0): to the cheapest place that covers none of the other
  // floating texts while both show, nor on its rise the effects' words, priced by how far it
  // moves and what else its rise covers (another customer, what the gym shows a player);
  // `self`, a text placed again, is not kept clear of. Where it may wait (`mayWait`), a place
  // taken by a word still rising is also tried a moment later, once that word has risen off
  // it: a short wait costs less than a step away from what said it (see kLongestWaitMs).
  struct TTextPlan {
    TTextMove move;
    int32_t waitMs = 0;
    // How many hard limits the place breaks (0: none) and what it costs (see TWordPrices).
    int broken = 3;
    float price = 0;
  };
  TTextPlan ClearMove(const TRect& lines, int32_t lifeMs, int rise, TWordPlace place, const std::vector<TRect>& alsoClearOf,
                      const TSprite* speaker, const TMovingParticle* self, bool mayWait) const;
  // Starts `particle` showing `text`, to rise `rise` pixels in its time, at the clear place
  // nearest (x, y) (see ClearMove; a customer's word said by her, from over her head), `self`
  // being the text placed again; answers the point it rises from and, where it may wait
  // (`mayWait`), how long it waits there before it shows.
  struct TWordStart {
    TGamePoint at;
    int32_t waitMs = 0;
  };
  TWordStart PlaceFloatingText(TMovingParticle& particle, const str& text, int x, int y, int rise, TWordPlace place,
                               const std::vector<TRect>& alsoClearOf, const TSprite* speaker,
                               const TMovingParticle* self, bool mayWait);
  // The top of what a customer shows over her picture (her hearts and bars, else her head),
  // as wide as her picture, where `speaker` is a customer shown who says a word at `said`, by
  // her; nothing for anyone else (Kesh, a place, a customer in the hand or said of far off).
  std::optional<TRect> SpeakersHead(const TSprite* speaker, TGamePoint said) const;
  // Places again, in their first updates, the words just said whose rise what the gym shows
  // has come under since.
  void SettleNewTexts();
  // Counts down the waits of the words waiting for their place, and starts those whose wait is
  // over.
  void StartWaitingTexts(int32_t step);
  // What the gym shows a player (InformationAreas) and `alsoClearOf`, each grown by the gap a
  // text keeps.
  std::vector<TRect> MarksToKeepClearOf(const std::vector<TRect>& alsoClearOf) const;

  TLevelWindow& window_;
  TLevelObjects& levelObjects_;
  TGameTuning tuning_;
  int32_t cleanupCount_ = 0;
  // The lists own the level's objects, one owner per object (README.md, "Who owns what");
  // they are emptied when the level is cleared. A customer leaves customers_ as it leaves
  // play and is freed then.
  CustomerList customers_;
  MachineList machines_;
  StationList stations_;
  ShowerList showers_;
  // The customer in the player's hand is held by the hand, on purpose, for as long as the
  // drag lasts: the drop that ends it must find the customer it started with.
  std::shared_ptr<TBrellumCustomer> carried_;
  TObjectLink<TBrellumCustomer> hovered_;
  HeroineList heroines_;
  // The same heroines as the sprites that say words (the model knows them only by their base).
  std::vector<const TSprite*> heroineSprites_;
  ItemLinks requestItems_;
  DisasterList disasterObjects_;
  // Owns the used items put down on the floor, and keeps owning one the heroine carries back
  // until a shelf takes it.
  ItemList floorItems_;
  std::vector<TRect> obstacles_;
  std::shared_ptr<TBrellumSprite> root_;
  SpriteLinks objects_;
  SpriteLinks actors_;
  TextList floatingTexts_;
  // A word said, for as long as it shows: the point it was said at and the one it rises from,
  // how many of its first updates it may still be placed again in (SettleNewTexts), and how
  // long it still waits, hidden, for its place to be clear.
  static constexpr int kSettlingUpdates = 5;
  struct TSaidWord {
    std::weak_ptr<TMovingParticle> particle;
    str text;
    TGamePoint said;
    TGamePoint placed;
    int rise = kFloatingTextRise;
    // Placed over its speaker's head: a customer's word said where she stands.
    bool overHead = false;
    TWordPlace place = TWordPlace::kNearItsPoint;
    std::vector<TRect> alsoClearOf;
    std::weak_ptr<const TSprite> speaker;
    int settlingUpdates = 0;
    int32_t waitMs = 0;
  };
  std::vector<TSaidWord> saidWords_;
  TSaidWord* SaidWordOf(const TMovingParticle* particle);
  // A word said over its speaker's head, said again from over her head where she stands now
  // (she may have been carried off); left as it is while she is in the hand or gone.
  void FollowSpeaker(TSaidWord& word) const;
  // Whether `speaker` is Kesh (or another heroine) saying a word where she stands.
  bool KeshSpeaks(const TSprite* speaker, TWordPlace place) const;
  const TSaidWord* SaidWordOf(const TMovingParticle* particle) const;
  // Where the lesson's hint box stood at the last update.
  std::optional<TRect> shownHint_;
  // The fading copies among the floating texts, each with the badge it copies.
  std::vector<std::pair<std::weak_ptr<TSprite>, std::weak_ptr<TMovingParticle>>> fadingBadges_;
  std::shared_ptr<TWaitingLine> waitingLine_;
  std::shared_ptr<TRequestItem> toolbox_;
  std::shared_ptr<TBrellumStateAnim> cleanEffect_;
  std::shared_ptr<TScoreBoard> scoreBoard_;
  std::shared_ptr<TSpecialEffectMap> effects_;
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
  std::optional<TGamePoint> pointer_;
  bool cleanupHint_ = false;
  bool matReminder_ = false;
  bool tutorialRunning_ = false;
  bool tutorialFilter_ = false;
  int32_t resultKind_ = kResultWon;
  int32_t tutorialOutcome_ = -1;
  float decorPriceFactor_ = 1.0f;
};

