#pragma once
// TReqBubble: the speech bubble over a customer, showing one icon for what it wants (the
// icon index is the customer's request number: an item's kind, the shower or the
// television; or, after those, the workout she waits for a machine for). It takes no clicks.

#include <memory>

#include "game/gym/model/item_kind.h"
#include "game/sprite/state_anim.h"

class TReqBubble : public TBrellumStateAnim {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TReqBubble::ClassId); }

  // The workout she needs a machine for next, in its goal bar's colour. Their frames follow
  // the items' in the icon sheet, so that no item kind shows as a workout.
  static constexpr int kCardioIcon = 7;
  static constexpr int kStrengthIcon = 8;
  static_assert(kCardioIcon >= kItemKindLimit, "an item kind's icon is its kind");

  explicit TReqBubble(int layer);
  ~TReqBubble() override;
  static std::shared_ptr<TReqBubble> Create(int layer);

  const char* GetClassName() const override { return "TReqBubble"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  // -1 hides the bubble; an icon index shows it with that icon in its place. An index that
  // stands for nothing keeps the icon where it is (logged).
  void ShowRequest(int icon);
  TBrellumStateAnim* GetIcon() const { return icon_.get(); }
  // The icon shown; -1 while the bubble is hidden.
  int GetShownIcon() const { return IsVisible() ? iconIndex_ : -1; }

  // The tail on the bubble's bottom-left corner (as drawn), pointing down-left at whoever
  // stands left of it, or mirrored to its bottom-right corner, pointing down-right. The frame
  // keeps its box; the icon stays unmirrored in the body.
  void PointRight(bool right);
  bool PointsRight() const { return pointsRight_; }

 private:
  void PlaceIcon();

  std::shared_ptr<TBrellumStateAnim> icon_;
  int iconIndex_ = 0;
  bool pointsRight_ = false;
};
