#pragma once
// TRequestItem: one hand-out item of the gym: a water bottle, a towel, the repair toolbox, a
// juice glass or a power-up snack. Stations make and show them, the heroine carries at
// most two, hands them to customers or brings them back, and customers drop used bottles
// and towels on the floor for her to pick up again. The item kind is the object-kind tag
// the heroine tells her targets by.
//
// Frames of its one state: 0 a fresh item, 1 a used item in the heroine's hand, 2 an item
// waiting to be picked up (used and lying on the floor, a power-up at its station, the
// toolbox). Only an item on frame 2, or the toolbox, answers a press.

#include <memory>

#include "core/base/str.h"
#include "game/gym/machines/task_badge.h"
#include "game/gym/model/carried_customer.h"
#include "game/gym/model/item_kind.h"
#include "game/gym/model/level_member.h"
#include "game/sprite/state_anim.h"

class TBrellumSprite;
class TMovingParticle;

class TRequestItem : public TBrellumStateAnim, public TClickableObject, public TLevelMember {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TRequestItem::ClassId); }

  enum Frame : int { kFrameFresh = 0, kFrameUsed = 1, kFrameWaiting = 2 };
  // The energy value a waiting item gets: a power-up that finishes every goal.
  static constexpr int kWaitingEnergyValue = 668;
  static constexpr int kHitMargin = 10;
  static constexpr float kGlowStep = 0.05f;

  TRequestItem(const str& animationPath, int kind, int layer);
  ~TRequestItem() override;
  static std::shared_ptr<TRequestItem> Create(const str& animationPath, int kind, int layer);
  // The sprite as a request item, or empty when it is none.
  static std::shared_ptr<TRequestItem> Cast(const std::shared_ptr<TSprite>& sprite);

  const char* GetClassName() const override { return "TRequestItem"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  // The glow pulses one step per drawn frame; then the item draws as any animated sprite.
  void Draw(const TDrawSpec& parent, int depth = -1) override;

  // Freezes the item on `frame`; frame 2 also sets the energy value to 668. (This hides
  // the animated sprite's own frame setter: items change frames only through here.)
  void SetFrame(int frame);
  // Shows the item and its glow.
  void ShowWithGlow();
  // The task badge: shown with the heroine's task count while tasks are pending.
  void SetPendingTasks(int count);
  void AdvanceTaskNumber();

  int GetItemKind() const { return GetKind(); }
  // Whether the heroine mends machines with it (the toolbox), by its kind's row.
  bool MendsMachines() const;
  // The values the station sets and the receiving customer applies.
  int GetEnergyValue() const { return energyValue_; }
  void SetEnergyValue(int value) { energyValue_ = value; }
  int GetWorkoutBonus() const { return workoutBonus_; }
  void SetWorkoutBonus(int value) { workoutBonus_ = value; }
  const str& GetAnimationPath() const { return animationPath_; }
  bool IsPressed() const { return pressed_; }
  int GetTaskNumber() const { return taskNumber_.number; }
  TBrellumSprite* GetGlow() const { return glow_.get(); }
  float GetGlowAlpha() const { return glowAlpha_; }
  TBrellumStateAnim* GetTaskBadge() const { return taskBadge_.get(); }
  // The item's rectangle in the game's space, its children included: an item lying on the
  // floor is placed in that space, one on a station (or in the heroine's hand) relative to
  // its holder.
  TRect GetGameBounds();
  // Whether the point lies in the item's game-space bounds grown by 10 pixels on every side;
  // a hidden item, or one in no scene, is never hit.
  bool IsOnItem(const TGamePoint& point);

  bool OnMouseDown(const TGamePoint& point) override;
  bool OnMouseUp(const TGamePoint& point) override;
  bool OnMouseMove(const TGamePoint& point) override;

 private:
  // A rectangle in the item's parent's space, in the game's space: an item on a station (or in
  // the heroine's hand) is placed relative to its holder.
  TRect ToGameSpace(const TRect& rect) const;
  void MakeTaskBadge();
  // Whether the item lies on the floor (in the level's scene, not on a station or in a hand).
  bool LiesOnFloor() const;
  // Sets the shown tick of an item on the floor where it keeps clear of the customers.
  void PlaceFloorBadge();
  void MakeGlow();
  void StepGlow();

  std::shared_ptr<TBrellumSprite> glow_;
  std::shared_ptr<TBrellumStateAnim> taskBadge_;
  TGamePoint badgeHome_;  // the tick's place at the item's bottom-right corner
  int energyValue_ = 0;
  int workoutBonus_ = 0;
  str animationPath_;
  bool pressed_ = false;
  TTaskBadgeNumber taskNumber_;
  int glowDirection_ = -1;
  float glowAlpha_ = 1.0f;
};
