#pragma once
// TMachines: a workout machine on the gym floor. The level creates one per machine entry,
// places it on a grid of four columns and rows, and keeps it in its machine list. The
// player drops a carried customer on it to seat it, or clicks it to send the heroine to
// clean, repair or train. A machine runs through the states normal, running (a customer
// works out), broken and dirty; it shows a locator beneath itself, a badge with the
// heroine's task number, floating messages, a training effect, dirt spots and a
// colour-match counter, and passes neighbour events on to the customer seated on it.
//
// Workout type 4 (stretching mats) has no running, broken or dirty look and no locator.

#include <array>
#include <memory>
#include <optional>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "game/gym/machines/color_match_counter.h"
#include "game/gym/machines/machine_definition.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/carried_customer.h"
#include "game/gym/model/drop_answer.h"
#include "game/gym/model/object_link.h"
#include "game/gym/model/level_member.h"
#include "game/sprite/state_anim.h"

class TPlaceUser;
class TMovingParticle;
class TSound;
class TTextSprite;

class TMachines : public TBrellumStateAnim, public TClickableObject, public TLevelMember {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TMachines::ClassId); }

  enum State : int {
    kStateNormal = 0,
    kStateSecondLook = 1,  // never played; keeps the numbers of the states after it
    kStateRunning = 2,
    kStateBroken = 3,
    kStateDirty = 4,
  };
  static constexpr int kWorkOutMat = 4;
  static constexpr int kMessageTimeMs = 2000;
  static constexpr int kMaxColorMatches = TColorMatchCounter::kMax;
  static constexpr int kGroupSoundCount = 8;
  // Neighbour events a customer sends to the machines around its own.
  static constexpr int kEventSweat = 2000;
  static constexpr int kEventRelationship1 = 2001;
  static constexpr int kEventRelationship2 = 2002;

  explicit TMachines(int layer = 0);
  ~TMachines() override;
  // Made from the level entry (name and grid cell); the level calls Setup next.
  static std::shared_ptr<TMachines> Create(const TGymObjectEntry& entry, int layer);
  // The sprite as a machine, or empty when it is none.
  static std::shared_ptr<TMachines> Cast(const std::shared_ptr<TSprite>& sprite);
  // The group sound of a kind number (its kind's soundGroup) that follows the seat sound:
  // 0-2 give 0, 9-11 give 3, 15-17 give 5, 21-23 give 7, anything else -1 (none).
  static int MachineGroupOfKind(int kindNumber);
  // The grid's x of a column and y of a row (0 to 3; others are clamped, with a log line).
  static int ColumnX(int column);
  static int RowY(int row);

  const char* GetClassName() const override { return "TMachines"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  // Upgrade level from the name, the definition, badge, training effect, dirt spots, match
  // text and sounds; hides a placeholder or special machine.
  void Setup(int layer);
  // Moves the task badge up, off the screen area `covered` (the HUD panel) where it would
  // reach under it: the badge hangs below a machine of the bottom row.
  void KeepBadgeClearOf(const TRect& covered);
  // While Kesh stands on the tick's place (her feet beside the machine she serves, her head
  // under the machine above it), the tick and its number stand just beside her, on her right,
  // or her left at the screen's edge, so that neither hides the other; back home once she
  // walks on.
  void KeepTickClearOfHeroine();
  // Reads the definition, builds the states, places the machine on its grid cell and makes
  // its locator.
  void LoadDefinition(const str& name);
  // Once per frame: dirt pulse, message time-out, the level's cleaning effect, the
  // training effect's one-frame life.
  void Update(int elapsedMs);
  // Counts down the word over the machine and hides it once its time is up. The play update
  // does it through Update; while the lesson holds the gym still, the level calls it alone,
  // so that a refusal's word goes as it does in play and the rest of the machine stays still.
  void CountDownMessage(int elapsedMs);
  // Stores the rectangle the heroine walks around.
  void UpdateHitRect();

  TCustomerPtr GetCustomer() const { return customer_; }
  TGamePoint GetGridPosition() const { return TGamePoint{column_, row_}; }
  // The customer leaves: the machine turns dirty (unless it already is or is a mat).
  void ReleaseCustomer();
  void StartRunning();
  void SetBroken(bool broken);
  // true: dirty (or dirty after the repair, while broken); false: the heroine cleaned it.
  void SetDirty(bool dirty);
  // The heroine has begun cleaning the dirty machine; it stays dirty, and refuses customers,
  // until SetDirty(false).
  void StartCleaning() { beingCleaned_ = IsDirty(); }
  bool IsBeingCleaned() const { return beingCleaned_; }
  // The heroine's repair has ended: energy bonus, pending dirt, the workout resumes.
  void FinishRepair();
  // Seats the machine's customer again, unless it is leaving.
  void ResumeWorkout();
  // A click on the machine, or on the customer seated on it: the heroine is sent to clean or
  // mend a free machine, or to serve the customer on it. A free machine in order needs nothing.
  void OnClicked();
  // Free, dirty and being cleaned by Kesh, the machine says so ("Being cleaned: a moment") and
  // answers true; else says nothing and answers false.
  bool SayIfBeingCleaned();
  // Whether a click sends the heroine here: the machine is free and dirty or broken, or a
  // customer is on it and it is not dirty.
  bool HasJobForClick() const;
  // Neighbour events 2000 (sweat), 2001 and 2002 (relationship bonuses) reach the seated
  // customer with the sender's centre.
  void OnCustomerEvent(int code, int x, int y);

  void SetMatchColor(int code);
  void AddColorMatch();
  void ResetColorMatch();

  // The task badge: shown with the heroine's task count while tasks are pending.
  void SetPendingTasks(int count);
  void AdvanceTaskNumber();
  // Called every frame of the heroine's personal training; answers whether a customer is
  // on the machine.
  bool ShowTrainingEffect(float factor);
  void ShowFullOfWater();

  bool IsPlaceholder() const;
  bool IsSpecial() const { return special_; }
  bool IsDirty() const { return GetState() == kStateDirty; }
  bool IsBroken() const { return GetState() == kStateBroken; }
  bool IsDirtPending() const { return dirtPending_; }
  // Whether the point lies in the machine's hit rectangle (a hidden machine is never hit).
  bool IsOnMachine(const TGamePoint& point) const;
  // The machine's hit rectangle on the screen, hidden or not.
  TRect GetPressArea() const;
  // What a drop of the carried customer here does: the machine takes her when it is free,
  // neither broken nor dirty, and its workout is one she has still to do; her own machine
  // takes her back. The pointer's look and the drop both follow it.
  TDropAnswer AnswerDrop(const TCustomerPtr& carried) const;
  // Whether a drop here would leave the carried customer working out (AnswerDrop).
  bool WouldSeat(const TCustomerPtr& carried) const { return AnswerDrop(carried).looksSeated; }
  // The pointer is not over the machine, or over a part another machine answers: a carried
  // customer shown on it goes back to her carried pose, and its ring goes out.
  void LetGoOfPointer(const TCustomerPtr& carried);

  int GetKindNumber() const { return kindNumber_; }
  int GetWorkOutType() const { return workOutType_; }
  float GetModifier() const { return modifier_; }
  const str& GetName() const { return name_; }
  int GetCost() const { return cost_; }
  int GetUpgradeLevel() const { return upgradeLevel_; }
  int GetColorCode() const { return colorCode_; }
  int GetMatchCount() const { return colorMatches_.GetCount(); }
  int GetTaskNumber() const { return taskNumber_.number; }
  const TRect& GetObstacleRect() const { return obstacleRect_; }
  TUnderlayerAnimSprite* GetLocator() const { return locator_.get(); }
  TBrellumStateAnim* GetTaskBadge() const { return taskBadge_.get(); }
  TBrellumStateAnim* GetTrainingEffect() const { return trainingEffect_.get(); }
  TBrellumStateAnim* GetDirtSpot(int index) const;
  TMovingParticle* GetMessageText() const { return messageText_.get(); }
  // Where the machine's word ("Being cleaned: a moment", a refused drop's "Needs cardio") is
  // drawn on the screen while it shows: a floating word keeps clear of it.
  std::optional<TRect> ShownMessageArea() const;
  TTextSprite* GetMatchText() const { return colorMatches_.GetText(); }
  // Where the job tick and the match count lie on the screen, shown or not: the request
  // bubble of a customer on the machine below keeps clear of them.
  TRect GetTickPlace();
  TRect GetMatchCountPlace() const;
  // Where a customer seated here is placed: a machine's poses are drawn for its own place; on
  // the mat she stands on its right end (see machines.cpp).
  TGamePoint GetSeatPoint() const;

  // A drop on the machine that something else refuses (a lesson that wants the customer on
  // another machine) says why over it, as the machine's own refusals do: the machine's own
  // reason when it would not take the customer either, else the word of the label
  // `otherwise`. Nothing is said where her own machine takes her back.
  // The word starts above `dropPoint`, where the pointer lets go, so that the hand does not
  // cover it.
  void RefuseDrop(const TCustomerPtr& carried, const char* otherwise, const TGamePoint& dropPoint);

  bool OnMouseDownCarrying(const TGamePoint& point, TCustomerPtr carried) override;
  bool OnMouseDown(const TGamePoint& point) override;
  bool OnMouseUpCarrying(const TGamePoint& point, TCustomerPtr carried) override;
  bool OnMouseUp(const TGamePoint& point) override;
  bool OnMouseMoveCarrying(const TGamePoint& point, TCustomerPtr carried) override;
  bool OnMouseMove(const TGamePoint& point) override;

 private:
  struct DirtSpot {
    std::shared_ptr<TBrellumStateAnim> sprite;
    int direction = 1;
    float alpha = 0;
  };

  // The drop the machine takes: the customer is seated and works out here.
  void Seat(TPlaceUser& user, const TCustomerPtr& carried);
  // A drop not taken: the word of the label over the machine, with the refusal sound.
  void SayWhyNotTaken(const char* label, const TGamePoint& dropPoint);
  void MakeDirtSpots(int layer);
  void MakeLocator();
  // The word over the machine's middle; with `pointer`, no lower than just above it.
  void ShowMessage(const str& label, bool outlined, const std::optional<TGamePoint>& pointer = std::nullopt);
  // Where the message's lines are drawn on the screen (it has a text).
  TRect MessageLines() const;
  void PlaySound(const std::shared_ptr<TSound>& sound);

  std::shared_ptr<TBrellumStateAnim> taskBadge_;
  std::shared_ptr<TBrellumStateAnim> trainingEffect_;
  int column_ = 0;
  int row_ = 0;
  int kindNumber_ = 0;
  int workOutType_ = 0;
  float modifier_ = 0;
  str name_;
  int cost_ = 0;
  int colorCode_ = 0;
  int messageCountdownMs_ = kMessageTimeMs;
  bool trainingEffectRequested_ = false;
  bool hovered_ = false;
  bool special_ = false;
  int upgradeLevel_ = -1;
  std::shared_ptr<TMovingParticle> messageText_;
  TTaskBadgeNumber taskNumber_;
  TGamePoint tickHome_;
  // The customer seated here; the level owns it.
  TObjectLink<TBrellumCustomer> customer_;
  std::shared_ptr<TUnderlayerAnimSprite> locator_;
  std::array<DirtSpot, 3> dirtSpots_;
  std::shared_ptr<TSound> seatSound_;
  std::array<std::shared_ptr<TSound>, kGroupSoundCount> groupSounds_;
  std::shared_ptr<TSound> refusalSound_;
  TColorMatchCounter colorMatches_;
  bool dirtPending_ = false;
  bool beingCleaned_ = false;
  TRect obstacleRect_;
};
