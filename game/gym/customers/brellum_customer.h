#pragma once
// TBrellumCustomer: one customer of the gym. It arrives through the waiting line, is carried
// by the player onto machines, works out towards up to three goals, asks for towels, repairs
// and juice, showers and leaves, paying (or costing) points. Its state is its animation
// state: the per-tick update dispatches on it (customer_update.cpp).
//
// The customer shows two animation layers in step: its own sprite plays the "_l1" files, an
// under-layer child the "_l0" files tinted with the customer's colour. Its other children
// are the energy bar, one needs bar per goal, the task badge and the request bubble.
//
// The code is split by concern: creation and layout (brellum_customer.cpp), the state
// update (customer_update.cpp), seats and goals (customer_workout.cpp), requests, items,
// showers and payment (customer_service.cpp), and the mouse (customer_pointer.cpp).

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/str.h"
#include "game/gym/customers/customer_definition.h"
#include "game/gym/model/carried_customer.h"
#include "game/gym/model/item_kind.h"
#include "game/gym/model/level_member.h"
#include "game/gym/model/object_link.h"
#include "game/gym/model/place_user.h"
#include "game/gym/model/score_types.h"
#include "game/sprite/state_anim.h"

class TEnergyBar;
class TMachines;
class TStations;
struct TGameTuning;
class TNeedsBar;
class TReqBubble;
class TRequestItem;
class TShower;
class TSound;
class TLuaTable;

class TBrellumCustomer : public TBrellumStateAnim,
                         public TClickableObject,
                         public TLevelMember,
                         public TPlaceUser {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TBrellumCustomer::ClassId); }

  // Animation states; each is also the customer's behaviour (customer_update.cpp).
  enum State : int {
    kStateNone = -1,
    kStateWaiting = 0,
    kStateAngry = 1,
    kStatePanic = 2,
    kStateIdleOnce = 3,
    kStateHovered = 4,
    kStateCarried = 5,
    kStateStretching = 6,
    kStateLeaving = 7,
    kStateFleeing = 8,
    kStateInShower = 9,
    kStateCardio = 10,       // 10, 11, 12: normal, tired, sweating
    kStateStrength = 13,     // 13, 14, 15
    kStateRowing = 16,       // 16, 17, 18
    kStateLastWorkout = 18,
    kStateCount = 19,
  };
  // Requests (and the bubble icons that show them) besides items: a request for an item is
  // the item's kind (ItemKind).
  enum Request : int {
    kRequestNone = -1,
    kRequestShower = 0,  // every goal done: ready for the shower
  };
  // One sound handle per event, in this order; an item received plays the sound of its use.
  enum Sound : int {
    kSoundGoal,
    kSoundFlight,
    kSoundPayment,
    kSoundSweating,
    kSoundWithdrawal,
    kSoundDrink,
    kSoundDry,
    kSoundBoost,
    kSoundPowerUp,
    kSoundPanic,
    kSoundBroken,
    kSoundShower,
    kSoundColourMatch,
    kSoundCount,
  };
  // Neighbour events passed between machines.
  static constexpr int kEventSweat = 2000;
  static constexpr int kEventFromBodyBuilder = 2001;   // taken by ids 7 to 12
  static constexpr int kEventFromSportsWoman = 2002;   // taken by ids 1 to 6
  static constexpr float kGoalComplete = 17.0f;
  static constexpr int kEntryLayer = 503;
  static constexpr int kFastFrameDelayMs = 50;
  // The room a bubble lowered past a machine's mark leaves above it.
  static constexpr int kBubbleClearance = 2;
  // How far a bubble on the customer's other side may reach into his own frame.
  static constexpr int kBubbleNudge = 16;
  // The room a bubble keeps from the screen's sides: against the edge it reads as cut off.
  static constexpr int kBubbleScreenMargin = 8;
  // The corner of the bubble its tail takes; a tail over someone weighs this many times more.
  static constexpr int kBubbleTailBox = 16;
  static constexpr int kTailWeight = 4;
  // How far the card under the hearts reaches past them.
  static constexpr int kPlateMargin = 3;
  // Every floating text over a customer starts so.
  static constexpr const char* kTextOutline = "<outline color=\"000000\" size=\"2\">";
  static constexpr int kFillPeriodMs = 1000;
  static constexpr int kBlinkPeriodMs = 200;
  static constexpr int kEnoughWater = 6;
  static constexpr int kEnergyToFull = 666;      // power-up energy value: fill energy
  static constexpr int kEnergyFinishGoals = 668; // power-up energy value: finish every goal
  // Where a customer that left is parked, off the floor.
  static constexpr int kGoneX = 850;
  static constexpr int kGoneY = 650;

  // The entry constructor reads the level entry, then the type; the type constructor leaves
  // the delay 0, no events and colour 0. Use the factories: they arm shared_from_this.
  TBrellumCustomer(const TCustomerEntry& entry, int layer);
  TBrellumCustomer(const str& typeName, int layer);
  ~TBrellumCustomer() override;

  static std::shared_ptr<TBrellumCustomer> CreateFromEntry(const TLuaTable& entry, int layer = kEntryLayer);
  static std::shared_ptr<TBrellumCustomer> CreateFromEntry(const TCustomerEntry& entry, int layer = kEntryLayer);
  static std::shared_ptr<TBrellumCustomer> CreateByType(const str& typeName);

  const char* GetClassName() const override { return "TBrellumCustomer"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }
  // Keeps the under-layer on the customer's frame, then draws as any sprite.
  void Draw(const TDrawSpec& parent, int depth = -1) override;

  // --- Identity and accessors ---
  std::shared_ptr<TBrellumCustomer> GetSelf();
  str GetName() const { return artName_; }  // the art name (CustomerArtName: the definition's "sArtName")
  const str& GetTypeName() const { return typeName_; }
  int GetId() const { return id_; }
  int GetArrivalDelay() const { return arrivalDelaySeconds_; }
  int GetColour() const { return colour_; }
  int GetPayment() const { return payment_; }
  // As the user of a place (TPlaceUser): the customer's own sprite.
  TBrellumStateAnim& Sprite() override { return *this; }
  int FirstWorkoutPose(int machineNumber) const override { return FirstWorkoutState(machineNumber); }
  int GetEnergy() const override { return energy_; }
  int GetMaxEnergy() const { return maxEnergy_; }
  int GetWaitDecay() const { return waitDecayMs_; }
  int GetWaitCountdown() const { return waitCountdownMs_; }
  int GetGoal(int index) const { return goals_[static_cast<size_t>(index)]; }
  float GetProgress(int index) const { return progress_[static_cast<size_t>(index)]; }
  int GetGoalProgressSum() const;
  int GetRequest() const { return request_; }
  // The workout (kGoalCardio or kGoalStrength) she waits for a machine for: her machine has
  // done its part and she has a goal of that kind left. kNoGoal otherwise. Her bubble shows
  // it while she asks for nothing else; it asks nothing of Kesh, and she loses hearts as any
  // customer waiting without a request does.
  int GetNextWorkout() const { return nextWorkout_; }
  bool IsSweating() const { return sweating_; }
  bool IsCarried() const { return carried_; }
  void SetRefusedLook(bool refused) override { refusedLook_ = refused; }
  bool HasRefusedLook() const { return carried_ && refusedLook_; }
  // How much of her shows where she hangs over a place that would not take her.
  static constexpr float kRefusedAlpha = 0.45f;
  bool IsGone() const { return gone_; }
  bool HasShowered() const { return showered_; }
  bool AreGoalsDoneFlag() const { return goalsDone_; }
  bool IsInLine() const { return inLine_; }
  void SetInLine(bool inLine) { inLine_ = inLine; }
  bool IsHovered() const { return hovered_; }
  int GetWorkoutKind() const { return workoutKind_; }
  int GetWatersReceived() const { return watersReceived_; }
  float GetFillCarry() const { return fillCarry_; }
  int GetPrimaryGoal() const { return primaryGoal_; }
  int GetSecondaryGoal() const { return secondaryGoal_; }
  // When the customer asks for an item of the kind (none for a kind out of range).
  const TThresholds& GetRequestThresholds(int itemKind) const;
  const TThresholds& GetTowelThresholds() const { return GetRequestThresholds(kItemTowel); }
  const TThresholds& GetBrokenThresholds() const { return GetRequestThresholds(kItemToolbox); }
  const TThresholds& GetSweatThresholds() const { return sweatAt_; }
  const TThresholds& GetTvThresholds() const { return tvAt_; }
  const TThresholds& GetJuiceThresholds() const { return GetRequestThresholds(kItemJuice); }
  // Where the customer goes back when a drop finds no target.
  TGamePoint GetHome() const { return {homeX_, homeY_}; }
  void SetHome(int x, int y) override { homeX_ = x; homeY_ = y; }
  std::shared_ptr<TMachines> GetMachine() const override { return machine_; }
  std::shared_ptr<TShower> GetShower() const { return shower_; }
  TEnergyBar* GetEnergyBar() const { return energyBar_.get(); }
  TNeedsBar* GetNeedsBar(int index) const { return needsBars_[static_cast<size_t>(index)].get(); }
  TReqBubble* GetBubble() const { return bubble_.get(); }
  // Hangs her bubble again where it now reads best (the lesson's arrow has just moved).
  void PlaceBubbleAgain() { KeepBubbleClearOfMarks(); }
  // A drag that started on her found her not to be taken along (out of hearts; on her machine
  // waiting for what she asked for, or mid-workout): says why over her. False when nothing
  // holds her.
  bool SayWhyNotCarried();
  // Let go where no machine, mat or shower answers the drop (the floor, a station, the bar's
  // counter and bench), she goes back: says at the point what she needs instead.
  void SayWhyNotDropped(const TGamePoint& point);
  TBrellumStateAnim* GetTaskBadge() const { return taskBadge_.get(); }
  // The card the hearts and goal bars sit on.
  TBrellumStateAnim* GetMarksPlate() const { return marksPlate_.get(); }
  TUnderlayerAnimSprite* GetUnderLayer() const { return underLayer_.get(); }
  // Sets the energy (clamped to 0..max) and shows it on the energy bar.
  void SetEnergy(int energy) override;

  // --- State queries and changes (the under-layer follows every change) ---
  bool IsWorkingOut() const;   // 10 to 18
  bool IsLeaving() const override;      // 7 or 8
  bool IsPickable() const;     // 0, 1, 3, 4 or 5
  bool IsStretching() const;   // 6
  bool IsPanicking() const;    // 2
  // Panicking (which always ends in running off), walking out or gone: no longer a customer
  // the player can hold or place.
  bool IsOutOfPlay() const override { return gone_ || IsPanicking() || IsLeaving(); }
  // Loops state s; the under-layer shows s from frame 0.
  void SetState(int state) override;
  // Plays state s `count` times; the under-layer likewise.
  void PlayOnce(int state, int count);
  // Freezes on frame f of state s; the under-layer on frame f of the current state.
  void ShowStateFrame(int state, int frame) override;

  // --- Per-tick update (customer_update.cpp) ---
  void Update(int elapsedMs);
  void ResetWaitTimer() override;

  // --- Machines, mat and shower (customer_workout.cpp, customer_service.cpp) ---
  bool AcceptsWorkout(int kind) const override;
  bool AreGoalsOfKindDone(int kind) const override;
  bool AreAllGoalsDone() const;
  static int FirstWorkoutState(int machineNumber);
  void SeatOnMachine(int kind, float modifier, int machineNumber, const std::shared_ptr<TMachines>& machine) override;
  void SetTrainingFactor(float factor) override { trainingFactor_ = factor; }
  float GetTrainingFactor() const { return trainingFactor_; }
  void OnSweatPenalty(int x, int y) override;
  // Event kEventFromBodyBuilder or kEventFromSportsWoman from the machine at (x, y).
  void OnRelationshipBonus(int x, int y, int code) override;
  // Unless done or showered: the angry state plays three times. Answers goalsDone.
  bool ComplainUnlessDone() override;
  void UseShower(bool enter, const std::shared_ptr<TShower>& shower) override;
  void OnDisaster(int kind, int x, int y) override;

  // --- The heroine (customer_service.cpp) ---
  // An item handed over; one on her way out (walking out or running off) takes nothing.
  void GiveItem(const std::shared_ptr<TRequestItem>& item, int kind);
  bool TakesItems() const { return !IsLeaving() && !tallied_; }
  bool HasHadEnoughWater() const { return watersReceived_ >= kEnoughWater; }
  // The badge shows (and plays once) while n > 0.
  void SetPendingTasks(int count);
  void FastAnimation();
  void NormalAnimation();

  // --- The mouse (customer_pointer.cpp) ---
  // How far the pointer may move from its press, on either axis, before a carried customer
  // follows it: closer, the press is still a click.
  static constexpr int kDragThreshold = 31;
  bool OnMouseDown(const TGamePoint& point) override;
  // A press the customer takes wherever the point lies (the waiting line gives her one on
  // the place she has just walked off); false when she cannot be picked up.
  bool TakePress(const TGamePoint& point);
  bool OnMouseUp(const TGamePoint& point) override;
  bool OnMouseMove(const TGamePoint& point) override;
  // Whether the customer is on the floor under the point, where a press reaches it (whether
  // or not it can be picked up).
  bool IsUnderPointer(const TGamePoint& point);
  // Whether a press on the customer at `press` and the release at `release` make a click:
  // the release lies within the drag threshold and the customer was never dragged away.
  bool EndsClick(const TGamePoint& press, const TGamePoint& release) const;
  // Whether a press on the customer is answered at once, over her, and picks nothing up: one
  // out of play (or showered, on the way out) and seated nowhere can be neither held nor
  // served, and a release that came later, wherever it fell, would read as a click on
  // something else.
  bool AnswersPressAtOnce() const;
  // A click on the customer itself, no drag: one seated on a machine or the mat is served
  // there (as a click on its place); any other says over itself why a click does nothing.
  void OnClicked();
  // Carried, on a machine, and within a squared distance below 20 of home.
  bool IsNearTarget();
  // The frame's bounds widened by 10 px on the left and 20 px on the right; the frame alone
  // while she walks up the waiting line to her new spot.
  TRect GetHitRect();
  // In the waiting line, on her way to the spot it closed up to (see TWaitingLine::WalkUp).
  bool IsWalkingUpTheLine() const;
  bool IsInHitRect(const TGamePoint& point);
  // The middle of the customer's picture as drawn; its position while it has no picture.
  TGamePoint GetMiddle();

  // --- Internal steps, public for the machines' and the tests' use ---
  bool ChooseActiveGoals();
  void FillGoals();
  void CheckRequests();
  void ReceiveItem(int kind);
  void LeavePreviousMachine(const std::shared_ptr<TMachines>& machine);
  void NotifyNeighbours(int code);
  void AlignToMachine();
  void SetWorkoutStates(int machineNumber);
  // Payment when the customer has walked out after its shower, or the loss when it gives
  // up; answers the points credited.
  int Pay();
  // The points a leaving customer is worth: its payment scaled by its energy after the
  // shower, or a loss when it fled.
  int PaymentDue() const;

 private:
  void Construct(const TCustomerEntry& entry);
  // The customer as the places see it (PlaceUserOf, model/place_user.h).
  static TPlaceUser* AsPlaceUser(const std::shared_ptr<TBrellumCustomer>& customer);
  void LoadAnimations();
  void CreateAttachments();
  // The hearts on the figure's drawn head with the goal bars above them, the bubble beside
  // the frame; the hearts and bars again at each new pose, moving with the figure (the goal
  // bars keep the order they were left in).
  void LayOutAttachments();
  // Sizes the card under the hearts to them and the goal bars she shows now. Goes by what she
  // shows, not by the marks' visibility, so that hiding one mark to look behind it leaves the
  // card as it was.
  void LayOutMarksPlate();
  // What the customer shows in `state` (both layers, every frame), relative to its position;
  // its current frame where nothing was measured.
  TRect FigureBounds(int state);
  // Where the hearts stand when laid out.
  TGamePoint EnergyBarPlace() const;
  void CreateBubble();
  // Puts the bubble's frame with its left edge at `left` and its top at `top`: its place
  // beside the head. Its place on the other side of the customer ends at `otherSideRight`.
  void PlaceBubble(int left, int top, int otherSideRight);
  // On a machine, the bubble hangs lower where it would lie over another machine's job tick
  // or match count (those of the machine in the row above), as little as it takes; where
  // Kesh's face would be behind it, on the customer's other side, mirrored; else at its place
  // beside the head. Then, wherever she is, it keeps off the other customers.
  void KeepBubbleClearOfMarks();
  // Where the bubble so placed lies over another customer (her figure, her face, her card, her
  // bubble), it takes whichever of its sides beside the face or the place over her card hides
  // least of the others and of the machines' marks, whole on the screen, off Kesh's face and
  // clear of her own card; the first such side, in that order, that hides nothing.
  void KeepBubbleOffOthers(const std::vector<TRect>& marks, const std::optional<TRect>& keshFace);
  // How much of other customers a bubble with this frame hides: area over a figure, double
  // over a face or a card, and more where its tail lies on someone. Bubbles hang right of
  // their owners' heads: one standing right of another's head, at its height and nearer it
  // than her own, reads as that one's and counts as if it lay over her face.
  int BubbleCover(const TRect& frame, bool pointsRight);
  // Her card of hearts and goal bars on the screen; nothing when it is not hers to show.
  std::optional<TRect> CardOnScreen();
  void SyncUnderLayer(int state, int frame);

  // State handlers.
  void UpdateWaiting(int elapsedMs);
  void UpdateAngry(int elapsedMs);
  void UpdatePanic(int elapsedMs);
  void UpdateIdle(int elapsedMs);
  void UpdateStretching(int elapsedMs);
  void UpdateInShower(int elapsedMs);
  void UpdateWorkout(int elapsedMs);
  void UpdateLeaving(int elapsedMs);
  // Pay, and the amount with a thank-you or goodbye floating up from `at`.
  void PayAndSayGoodbye(const TGamePoint& at);
  // The level's tallies (CountCustomer): served, or lost.
  enum Tally : int { kTallyServed = 0, kTallyLost = 1 };
  // Counts her on the day's card as she turns to go; a customer is counted once.
  void TallyOnce(int outcome);
  void UpdateSweating();
  void BlinkEnergyBar(int elapsedMs);
  // The bubble's blink while energy is gone and a request above `minRequest` waits.
  void BlinkBubble(int minRequest);
  void Panic();
  // Panic on a machine or the mat: the energy bar back in place, the machine stops.
  void PanicOnMachine();
  bool IsBelowQuarter() const;
  // Counts the waiting period down; true (and restarted) when it has run out.
  bool WaitTimerRanOut(int elapsedMs);

  // Goals, requests and items.
  bool IsGoalUsed(int goal) const;
  bool IsGoalComplete(int goal) const;
  // The goal reached 17; `moveBars` closes the gap its bar leaves.
  void CompleteGoal(int goal, bool moveBars);
  void ShowOpenGoalBars(bool visible);
  void StopSweating();
  void FinishAllGoals();
  // With `doneGoal` complete, her machine works none of the goals she has left: says so, and
  // what she needs next.
  void SayWhatIsLeft(int doneGoal);
  // The kind of an open goal that her machine (or mat) does not work; kNoGoal for none.
  int OpenGoalElsewhere() const;
  // What her bubble shows: her request, else the workout she waits for, else nothing.
  int BubbleIcon() const;
  void RaiseRequest(int request, const char* statistic);
  void ClearRequest();
  int ReceivePowerUp(const TItemKindInfo& item, str& caption);
  // The item's score type for the tuning value; no score without a value.
  int ScoreFor(const TItemKindInfo& item, float TGameTuning::*points, str& caption);
  void PlaySweatEffect();
  void LaunchIcon(const char* picture, float scale, int targetX, int targetY);
  void LaunchIcon(const char* picture, float scale, TGamePoint from, TGamePoint to);
  // The bar that keeps items back for this request (juice); null for any other request.
  std::shared_ptr<TStations> BarKeepingFor(int request) const;
  void RefreshEnergyBar();
  void AddEnergy(int delta);
  void ShowBubble(int icon);
  // Where her words rise from as she steps into `shower`: over its stall, where she is hidden.
  static TGamePoint ShowerWordPoint(const TShower& shower);
  // Colour matching against a machine, the mat or a shower.
  template <class Object>
  void MatchColour(Object& object, bool alreadyMine, float TGameTuning::*bonus);

  // What the customer asks of its level (customer_level_link.cpp); a customer of no level
  // gets zeros and empty answers.
  int TuningInt(float TGameTuning::*value) const;
  int AddScore(int points, int type, str& caption);
  int AddScoreFor(float TGameTuning::*points, int type, str& caption);
  // The outline start, "+<points><br>" and the label's text.
  static str ScoreText(int points, const char* label);
  static str Label(const char* label);
  void ShowText(const str& text, int x, int y);
  void PlaySound(int sound);
  void PlayEffect(const char* script, int x, int y);
  void CountStatistic(const char* key);
  void SetGameCursor(int kind);
  int GameCursor() const;

  std::shared_ptr<TBrellumStateAnim> taskBadge_;
  str artName_;
  str typeName_;
  int id_ = 0;
  std::array<int, kGoalSlots> goals_{kNoGoal, kNoGoal, kNoGoal};
  int favouriteMachine_ = 0;
  int sweaty_ = 0;
  int payment_ = 0;
  int selectable_ = 0;
  int maxEnergy_ = 0;
  int decayWorkingOut_ = 0;
  int arrivalDelaySeconds_ = 0;
  TRequestThresholds requestAt_ = TCustomerEntry::AllNone();
  TThresholds sweatAt_ = kNoThresholds;
  TThresholds tvAt_ = kNoThresholds;
  int colour_ = 0;
  int energy_ = 0;
  float goalFillRate_ = 0.0f;
  int waitDecayMs_ = 0;
  float specialRequest_ = 0.0f;
  bool carried_ = false;
  bool refusedLook_ = false;
  int grabOffsetX_ = 0;
  int grabOffsetY_ = 0;
  float trainingFactor_ = 1.0f;
  float fillCarry_ = 0.0f;
  int waitCountdownMs_ = 0;
  int fleeCountdownMs_ = 0;
  int fillCountdownMs_ = kFillPeriodMs;
  int showerCountdownMs_ = 8000;
  int requestCountdownMs_ = 0;
  int sweatCountdownMs_ = 2000;
  bool gone_ = false;
  // Counted on the day's card, as served or as lost: she has turned to go for good.
  bool tallied_ = false;
  bool showered_ = false;
  bool goalsDone_ = false;
  bool firstSeat_ = true;
  int workoutState_ = kStateWaiting;
  int tiredState_ = kStateWaiting;
  int sweatState_ = kStateWaiting;
  int primaryGoal_ = -1;
  int secondaryGoal_ = -1;
  int workoutKind_ = kNoGoal;
  int itemEnergy_ = 0;
  int itemBonus_ = 0;
  std::array<float, kGoalSlots> progress_{0.0f, 0.0f, 0.0f};
  float machineModifier_ = 0.0f;
  int homeX_ = 0;
  int homeY_ = 0;
  // The machine (or mat) and the shower the customer uses; the level owns them.
  TObjectLink<TMachines> machine_;
  TObjectLink<TShower> shower_;
  int watersReceived_ = 0;
  std::shared_ptr<TUnderlayerAnimSprite> underLayer_;
  int request_ = kRequestNone;
  int nextWorkout_ = kNoGoal;
  bool sweating_ = false;
  int dropOffset_ = -25;
  std::shared_ptr<TEnergyBar> energyBar_;
  std::array<std::shared_ptr<TNeedsBar>, kGoalSlots> needsBars_;
  std::shared_ptr<TBrellumStateAnim> marksPlate_;
  // The rows of bars the plate's frame is sized for; -1 before its first frame is shown.
  int plateRowsShown_ = -1;
  // False while a request takes the open goal bars off.
  bool openBarsShown_ = true;
  std::shared_ptr<TReqBubble> bubble_;
  TGamePoint bubblePlace_;
  TGamePoint bubbleOtherSide_;
  // The frame's left and the figure's drawn top the hearts and bars were last laid out on,
  // and the hearts' place.
  TGamePoint figureHead_;
  TGamePoint energyBarPlace_;
  bool attachmentsLaidOut_ = false;
  int blinkCountdownMs_ = kBlinkPeriodMs;
  bool blinkPhase_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
  // The carried customer has followed the pointer past the drag threshold since its press.
  bool draggedAway_ = false;
  bool inLine_ = false;
  bool hovered_ = false;
  std::array<std::shared_ptr<TSound>, kSoundCount> sounds_;
  bool alignPending_ = false;
  str paymentCaption_;
  // Where the customer stepped out of its shower: it is thanked there, over the stall it used,
  // and not where the line of those leaving happens to stand (before a neighbouring stall).
  TGamePoint showerExit_;
  // How the current state was last played, so that a change of speed can play it again.
  bool playedLoop_ = true;
  int playedCount_ = 1;
};
