#pragma once
// TNeedsBar: the strip beside a customer that shows one workout goal's progress (0 to 17)
// as a frame number.

#include <memory>

#include "game/sprite/state_anim.h"

class TNeedsBar : public TBrellumStateAnim {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TNeedsBar::ClassId); }

  explicit TNeedsBar(int layer = 0) : TBrellumStateAnim(layer) {}
  static std::shared_ptr<TNeedsBar> Create(int layer = 0);

  const char* GetClassName() const override { return "TNeedsBar"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  // Freezes the bar on frame `value`.
  void SetValue(int value);
};
