#pragma once
// FTutorialManager: the scripted tutorial of a story level. Each level tick runs the
// current instruction of the current step; instructions wait for what they ask of the
// player (seen through the level's objects or through the click filters below), then
// advance. While the level's filter is on, the player's clicks reach only the objects the
// current instruction allows.

#include <memory>
#include <optional>
#include <vector>

#include "game/gym/model/object_link.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/gym/tutorial/tutorial_script.h"

class TDisasterObject;
class TMachines;
class TMovingParticle;
class TRequestItem;
class TShower;
class TStations;

// What the current instruction asks of the player, read off what it allows: a press (and
// release) on one object, a customer dragged onto a machine or a shower, the gym tidied
// (floor items and dirty machines), or nothing yet (the continue button, if shown, or the
// gym itself moves the step on).
struct TTutorialAsk {
  enum Kind { kNothing, kPress, kDrag, kTidy };
  Kind kind = kNothing;
  std::shared_ptr<TBrellumStateAnim> target;   // what to press, or where to drop the customer
  std::shared_ptr<TBrellumCustomer> customer;  // whom to drag
};

class FTutorialManager : public KRTutorialManager {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&FTutorialManager::ClassId); }
  static std::shared_ptr<FTutorialManager> Create() { return std::make_shared<FTutorialManager>(); }

  const char* GetClassName() const override { return "FTutorialManager"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || KRTutorialManager::IsKindOf(id); }

  // Reads the level's tutorial table from the window script; false when the level has none
  // (or none of its steps could be read).
  bool Load(int venue, int level) override;
  // The same from an already read script (tests, and the loader above).
  void LoadScript(TTutorialScript script);
  void Update(int32_t elapsedMs) override;
  // The "ContinueTutorial" button.
  void Continue() override { Advance(); }
  bool OnMouseDown(const TWindowPoint& point) override;
  bool OnMouseUp(const TWindowPoint& point) override;
  bool OnMouseMove(const TWindowPoint& point) override;
  int GetStepCount() const override { return static_cast<int>(steps_.size()); }
  void ClearSteps() override;
  std::shared_ptr<TBrellumCustomer> GetHeldCustomer() const override { return heldCustomer_; }
  void LetGoOfPress() override;

  // Said over a machine or shower the lesson does not let the dragged customer onto, and
  // over anything else clicked while the arrow shows what to click.
  static constexpr const char* kDropElsewhereLabel = "tutorial.dropelsewhere";
  // Said over what was clicked while the hint waits for its "Got it!" button.
  static constexpr const char* kPressContinueLabel = "tutorial.continuefirst";
  // Said over what was clicked while the lesson waits for the gym, with no hint asking. Once
  // the next hint shows it is no longer true: it fades out over this time, as the two above do
  // once another hint takes the place of the one they spoke of.
  static constexpr const char* kWaitForHintLabel = "tutorial.waitforhint";
  static constexpr int kWaitWordFadeMs = 200;
  // Said over the customer the lesson asks to drag when she is only clicked: onto a machine
  // (the words a click on a waiting customer says outside a lesson), or into the shower.
  static constexpr const char* kDragToMachineLabel = "clickNeedsSeat";
  static constexpr const char* kDragToShowerLabel = "tutorial.dragtoshower";
  // Said over what the player clicked for the lesson, clicked again while Kesh goes about it.
  static constexpr const char* kWorkUnderWayLabel = "onHerWay";

  // Finishes the current instruction: on to the next one of the step, or the next step.
  void Advance();
  void ShowStepHint(bool withContinue);
  // Inserts a "ClickStation" for the stations right after the current instruction.
  void InsertClickStation(uint32_t stations);

  struct THandsSummary {
    int mask = 0;  // 2 first hand holds an item, 1 the second
    int kind[2] = {-1, -1};
    int state[2] = {0, 0};
  };
  THandsSummary GetHandsSummary() const;

  // A step that waits this long for its objects, with no hint up, offers the skip button;
  // twice as long, and the filter lets the player's clicks through again.
  static constexpr int32_t kOfferSkipAfterMs = 20000;
  static constexpr int32_t kLiftFilterAfterMs = 2 * kOfferSkipAfterMs;

  const std::vector<TTutorialStep>& GetSteps() const { return steps_; }
  int GetCurrentCommand() const { return CurrentCommand(); }
  const std::vector<TObjectLink<TBrellumCustomer>>& GetAllowedCustomers() const { return allowedCustomers_; }
  TTutorialAsk GetAsk() const;
  bool IsUserRestricted() const { return userRestriction_; }
  bool IsLevelDirty() const { return levelDirty_; }

 private:
  using CustomerPtr = std::shared_ptr<TBrellumCustomer>;

  TTutorialStep& Step() { return steps_.front(); }
  const TTutorialInstruction& Instruction() const { return steps_.front().instructions.front(); }
  int CurrentCommand() const;
  void RunInstruction(const TTutorialInstruction& in);
  // Commands 5, 6, 7, 9, 10 once the player did what they ask: a short stretch of play,
  // then on when the heroine is idle.
  void ResumeRule();
  void PickInStation(const TTutorialInstruction& in);
  bool HeroineIdle() const;
  bool Holds(const THandsSummary& hands, int kind, int state) const;
  void ClearAllowed();
  // Instructions that look for a customer to point at or to watch.
  static bool WaitsForCustomers(int command);
  // Whether the level has a disaster object of the kind at all, shown or not.
  bool HasDisasterObject(int disasterKind) const;
  // An instruction that nothing in the level can ever complete is logged and passed over.
  void SkipInstruction(const char* why);
  // Counts the time the current instruction waits without a hint.
  void WatchForStall(int32_t elapsedMs, size_t stepsBefore, size_t instructionsBefore);
  // True while the player's clicks run ahead of the tutorial: the current instruction is
  // done and waits for the gym, or the next one has not looked for its objects yet.
  bool IsCatchingUp() const;
  // Whether a drop at the point lands on a machine or shower the lesson does not allow: it
  // will be refused, so the customer carried there looks refused, not seated.
  bool IsOverPlaceTheLessonRefuses(const TGamePoint& point) const;
  // A drop that no place the lesson allows took: the machine or shower under it says why, or,
  // where there is none, a word at the drop says where to take her.
  void SayWhyDropRefused(const TGamePoint& point) const;
  // A click that nothing the lesson allows took: the thing clicked says why nothing happens.
  // A press let go far from where it was made is a drag (see below), and the bare floor says
  // nothing.
  void SayWhyClickRefused(const TGamePoint& press, const TGamePoint& release) const;
  // A press and release far enough apart to be a drag, not a click.
  static bool IsDrag(const TGamePoint& press, const TGamePoint& release);
  // A drag from a customer the lesson did not let the player move: she says why she stays.
  void SayWhyDragRefused(const TGamePoint& press) const;
  // What the lesson waits for, said over a refused click: the arrow's object, "Got it!", or
  // its next hint.
  const char* WhyClickRefused() const;
  // The customer the lesson asks to drag, only clicked: where to drag her, said over her.
  void SayWhereToDrag(TBrellumCustomer& customer) const;
  // The lesson's refusals made untrue fade out: "wait for the next hint" as any hint shows
  // (the same one again, between two of its instructions, too), the others as the next hint
  // takes the place of the one they spoke of, or as the lesson asks for something else than
  // when they were said (the player did what the arrow asked, and a "Not this one" over the
  // jogger then stood over the very one the hint asked for next).
  enum class TRefusalsCheck { kAskMoved, kHintShows, kNewHint };
  void FadeRefusalWords(TRefusalsCheck check);
  // A word of the string table over the middle of an object.
  void SayOver(const TRect& object, const char* label) const;
  // Where the gym object under the point lies, when it is one the lesson does not allow.
  std::optional<TRect> RefusedObjectAt(const TGamePoint& point) const;
  // A click on a machine Kesh is cleaning is answered as in play, by the machine ("Being
  // cleaned: a moment"), whatever the lesson asks: true when it was.
  bool MachineSaysItIsBeingCleaned(const TGamePoint& point) const;
  // The current instruction has looked for its objects once: the clicks kept meanwhile are
  // offered to it when it points at something, else let go.
  void OfferPendingClicks();
  // Whether the point lies on what the player's click did the current instruction's work on.
  bool IsOnClickedTarget(const TGamePoint& point) const;
  // That target clicked again while the lesson waits for Kesh to do the work: said over it,
  // so that the click is not taken for one the lesson refuses.
  void SayWorkUnderWay(const TGamePoint& press, const TGamePoint& release) const;

  template <class T>
  using Links = std::vector<TObjectLink<T>>;

  std::vector<TTutorialStep> steps_;
  // What the current instruction lets the player's clicks reach; the level owns them.
  Links<TBrellumCustomer> allowedCustomers_;
  Links<TMachines> allowedMachines_;
  Links<TStations> allowedStations_;
  Links<TRequestItem> allowedItems_;
  Links<TShower> allowedShowers_;
  Links<TDisasterObject> allowedDisasters_;
  // The customer dragged during a tutorial step is held, like the level's carried customer,
  // until the drop that ends the drag.
  CustomerPtr heldCustomer_;
  // The press of the click under way, and whether an allowed object took it.
  TGamePoint pressPoint_;
  bool pressTaken_ = false;
  bool upgradeTimerSent_ = false;
  bool userRestriction_ = false;
  bool newStep_ = true;
  int lastHintNumber_ = -1;  // the text of the last hint shown
  // The lesson's refusals said and still up, each with its label: what FadeRefusalWords fades.
  // Kept as they are said, from the const paths that answer a refused click.
  struct TRefusalSaid {
    std::weak_ptr<TMovingParticle> word;
    const char* label = nullptr;
    // What the lesson asked as it was said (compared only, never followed).
    TTutorialAsk::Kind askKind = TTutorialAsk::kNothing;
    const void* askTarget = nullptr;
    const void* askCustomer = nullptr;
  };
  mutable std::vector<TRefusalSaid> refusalsSaid_;
  bool levelDirty_ = false;
  int32_t waitingMs_ = 0;
  // A player who knows what comes next clicks it before the hint asks: "the bottle, then the
  // station" in quick succession. Such clicks are kept until the instruction they may be
  // meant for is ready, instead of being lost on the one already done.
  struct TPendingClick {
    TWindowPoint press;
    TWindowPoint release;
    bool released = false;
    // Made on what the instruction before had the player click, while Kesh did that work:
    // answered when it was made, and not refused by an instruction that asks for another.
    bool onWorkUnderWay = false;
  };
  std::vector<TPendingClick> pendingClicks_;
  bool awaitingStart_ = true;
  // What the click that did the current instruction's work was on: a station, an item, a
  // machine (or its customer) or a shower.
  struct TClickedTarget {
    TObjectLink<TStations> station;
    TObjectLink<TRequestItem> item;
    TObjectLink<TMachines> machine;
    TObjectLink<TShower> shower;
  };
  TClickedTarget clickedTarget_;
};
