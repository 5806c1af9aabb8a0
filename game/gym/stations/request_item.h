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
#include <utility>
#include <vector>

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
  // Called every tick: the shown tick of an item on the floor moves to another place beside it
  // once a customer's request bubble has come up over it since it was placed, and stays put
  // otherwise.
  void KeepFloorBadgeClear();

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
  // Whether the item lies on the floor (in the level's scene, not on a station or in a hand).
  bool LiesOnFloor() const;
  // Whether the point lies on the item's picture itself (its frame, without the margin).
  bool IsOnPicture(const TGamePoint& point);

  // Puts the item down on the floor of its level (its scene and its floor items) with its
  // position at `wanted`, or, where it would lie on or under another item on the floor or
  // something the player clicks, or off the floor, at the nearest spot where it lies whole
  // and apart from all of them.
  void PutDownOnFloor(TGamePoint wanted);
  // The nearest point to `wanted` where an item whose frame takes up `frame` (in the space of
  // its position) lies inside `floor`, off `covered` and at least kFloorGap from each of
  // `taken` (finely within kFarthestShift, more coarsely beyond); where no point
  // does, `wanted` moved onto `floor`.
  static constexpr int kFloorGap = 4;
  static constexpr int kFarthestShift = 160;
  static TGamePoint FreeFloorSpot(TGamePoint wanted, const TRect& frame, const TRect& floor, const TRect& covered,
                                  const std::vector<TRect>& taken);

  bool OnMouseDown(const TGamePoint& point) override;
  bool OnMouseUp(const TGamePoint& point) override;
  bool OnMouseMove(const TGamePoint& point) override;

 private:
  // A rectangle in the item's parent's space, in the game's space: an item on a station (or in
  // the heroine's hand) is placed relative to its holder.
  TRect ToGameSpace(const TRect& rect) const;
  void MakeTaskBadge();
  // Sets the shown tick of an item on the floor where it keeps clear of the customers.
  void PlaceFloorBadge();
  void MakeGlow();
  void StepGlow();

  std::shared_ptr<TBrellumSprite> glow_;
  std::shared_ptr<TBrellumStateAnim> taskBadge_;
  TGamePoint badgeHome_;  // the tick's place at the item's bottom-right corner
  // On the floor: the place PlaceFloorBadge chose for the tick and its number, relative to the
  // item, and how much of what it keeps clear of lay over it then (its marks, then bubbles).
  TRect floorBadgeMark_;
  std::pair<int, int> floorBadgeCover_{0, 0};
  int energyValue_ = 0;
  int workoutBonus_ = 0;
  str animationPath_;
  bool pressed_ = false;
  TTaskBadgeNumber taskNumber_;
  int glowDirection_ = -1;
  float glowAlpha_ = 1.0f;
};
