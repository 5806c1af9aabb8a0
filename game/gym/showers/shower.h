#pragma once
// TShower: a shower stall at the side of the gym. The player drops a customer whose goals
// are done into a free shower; the customer showers and leaves it. Showers fail at random
// on the level's disaster schedule (TDisaster): a failing shower shows an alert, takes no
// one until the heroine repairs it (which scores), and while it lasts every customer of
// the gym gets a disaster notice at fixed intervals. Only one shower fails at a time.
//
// The stall has a second animation layer in front (its door and spray), which carries the
// task badge, the alert icon and the colour-match text and always follows the shower's
// state at frame 0. The level places showers side by side; they do not place themselves.

#include <memory>

#include "core/base/str.h"
#include "game/gym/machines/color_match_counter.h"
#include "game/gym/machines/machine_definition.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/showers/disaster.h"
#include "game/gym/model/carried_customer.h"
#include "game/gym/model/drop_answer.h"
#include "game/gym/model/object_link.h"
#include "game/gym/model/level_member.h"
#include "game/sprite/state_anim.h"

class TMovingParticle;
class TPlaceUser;
class TSound;
class TTextSprite;

class TShower : public TBrellumStateAnim, public TClickableObject, public TDisaster, public TLevelMember {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TShower::ClassId); }

  enum State : int { kStateFree = 0, kStateSpare = 1, kStateRunning = 2, kStateDisaster = 3 };
  enum AlertFrame : int { kAlertShown = 0, kAlertQueued = 1, kAlertHovered = 2 };
  static constexpr int kFrontLayerOffset = 5;
  static constexpr int kCustomerDropY = 60;

  TShower(const str& schedule, int layer);
  ~TShower() override;
  // Made from the level entry and the level's shower disaster schedule.
  static std::shared_ptr<TShower> Create(const TGymObjectEntry& entry, const str& schedule, int layer);
  static std::shared_ptr<TShower> Cast(const std::shared_ptr<TSprite>& sprite);

  const char* GetClassName() const override { return "TShower"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  void Setup(int layer);
  void LoadDefinition(const str& name);
  // The play update's disaster step: counts qualifying time, starts a disaster when the
  // schedule strikes, and sends the notices of a running one.
  void DisasterUpdate(int elapsedMs);
  void Update(int elapsedMs) override { DisasterUpdate(elapsedMs); }
  // The heroine repaired the shower: back to normal, scored.
  void AvertDisaster();

  TCustomerPtr GetCustomer() const { return customer_; }
  // Plays the state on the shower; the front layer follows at frame 0.
  void PlayState(int state);
  // The customer leaves; the shower is free again.
  void ReleaseCustomer();

  void SetMatchColor(int code);
  void AddColorMatch();
  void ResetColorMatch();

  // The heroine's jobs here: the tick with its number, or on a broken stall the alert's
  // wrench with the number beside it.
  void SetPendingTasks(int count);
  void AdvanceTaskNumber();

  bool IsPlaceholder() const;
  bool IsSpecial() const { return special_; }
  bool IsInDisaster() const { return GetState() == kStateDisaster; }
  bool IsOnShower(const TGamePoint& point) const;
  // Where a press on the shower lands, on the screen.
  TRect GetPressArea() const;

  TGamePoint GetGridPosition() const { return TGamePoint{column_, row_}; }
  int GetKindNumber() const { return kindNumber_; }
  float GetModifier() const { return modifier_; }
  const str& GetName() const { return name_; }
  // Seconds a customer stays in the shower.
  int GetActionTime() const { return actionTimeS_; }
  int GetCost() const { return cost_; }
  int GetUpgradeLevel() const { return upgradeLevel_; }
  int GetColorCode() const { return colorCode_; }
  int GetMatchCount() const { return colorMatches_.GetCount(); }
  int GetDisasterCountdown() const { return disasterCountdownMs_; }
  int GetTaskNumber() const { return taskNumber_.number; }
  TBrellumStateAnim* GetTaskBadge() const { return taskBadge_.get(); }
  TBrellumStateAnim* GetAlertIcon() const { return alertIcon_.get(); }
  TUnderlayerAnimSprite* GetFrontLayer() const { return frontLayer_.get(); }
  // The ring on the floor under the stall, lit while a carried customer the shower would take
  // hangs over it, hidden otherwise.
  TUnderlayerAnimSprite* GetRing() const { return ring_.get(); }
  bool IsRingLit() const;
  TTextSprite* GetMatchText() const { return colorMatches_.GetText(); }
  // Where the count lies on the screen, shown or not: a floating word keeps clear of it.
  TRect GetMatchCountPlace() const;

  // What a drop of the carried customer here does: a free, working shower takes in a
  // customer who has done every goal. The pointer's look and the drop both follow it.
  TDropAnswer AnswerDrop(const TCustomerPtr& carried) const;

  bool OnMouseDownCarrying(const TGamePoint& point, TCustomerPtr carried) override;
  bool OnMouseDown(const TGamePoint& point) override;
  // A drop on the shower that something else refuses (a lesson that wants the customer
  // elsewhere) says why over the stall: the shower's own reason when it would not take the
  // customer either, else the word of the label `otherwise`.
  void RefuseDrop(const TCustomerPtr& carried, const char* otherwise);

  bool OnMouseUpCarrying(const TGamePoint& point, TCustomerPtr carried) override;
  bool OnMouseUp(const TGamePoint& point) override;
  bool OnMouseMoveCarrying(const TGamePoint& point, TCustomerPtr carried) override;
  bool OnMouseMove(const TGamePoint& point) override;

 private:
  // The drop the shower takes: the customer goes in and showers.
  void TakeIn(TPlaceUser& user, const TCustomerPtr& carried);
  void StartDisaster();
  void MakeRing();
  void LightRing(bool lit);
  // A word over the stall: why a drop was not taken, or that it has broken down.
  void SayOverStall(const char* label);
  void PlaySound(const std::shared_ptr<TSound>& sound);

  std::shared_ptr<TBrellumStateAnim> taskBadge_;
  std::shared_ptr<TBrellumStateAnim> alertIcon_;
  std::shared_ptr<TUnderlayerAnimSprite> frontLayer_;
  std::shared_ptr<TUnderlayerAnimSprite> ring_;
  TColorMatchCounter colorMatches_;
  int column_ = 0;
  int row_ = 0;
  float modifier_ = 0;
  str name_;
  int actionTimeS_ = 0;
  int cost_ = 0;
  int kindNumber_ = 0;
  bool special_ = false;
  int colorCode_ = 0;
  int upgradeLevel_ = -1;
  // The customer inside; the level owns it.
  TObjectLink<TBrellumCustomer> customer_;
  int disasterCountdownMs_ = 0;
  TTaskBadgeNumber taskNumber_;
  std::shared_ptr<TSound> avertSound_;
  std::shared_ptr<TSound> disasterSound_;
};
