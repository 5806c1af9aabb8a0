#pragma once
// TReqBubble: the speech bubble over a customer, showing one icon for what it wants (the
// icon index is the customer's request number: an item's kind, the shower or the
// television). It takes no clicks.

#include <memory>

#include "game/sprite/state_anim.h"

class TReqBubble : public TBrellumStateAnim {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TReqBubble::ClassId); }

  explicit TReqBubble(int layer);
  ~TReqBubble() override;
  static std::shared_ptr<TReqBubble> Create(int layer);

  const char* GetClassName() const override { return "TReqBubble"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  // -1 hides the bubble; an icon index shows it with that icon in its place. An index that
  // stands for nothing keeps the icon where it is (logged).
  void ShowRequest(int icon);
  TBrellumStateAnim* GetIcon() const { return icon_.get(); }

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
