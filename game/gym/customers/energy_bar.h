#pragma once
// TEnergyBar: the strip over a customer that shows its energy as a frame number, with an
// anger overlay that appears while the energy is below a quarter of the maximum and blinks
// between full and 70 % brightness.

#include <memory>

#include "game/sprite/state_anim.h"

class TBrellumSprite;

class TEnergyBar : public TBrellumStateAnim {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TEnergyBar::ClassId); }
  static constexpr int kOverlayLayer = -5;

  explicit TEnergyBar(int layer = 0);
  ~TEnergyBar() override;
  static std::shared_ptr<TEnergyBar> Create(int layer = 0);

  const char* GetClassName() const override { return "TEnergyBar"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  // Makes the hidden overlay and centres it on the bar's current frame; call once, after the
  // bar's animation was added.
  void InitOverlay();
  // Freezes the bar on frame `energy`; shows the overlay while energy < maxEnergy / 4.
  void SetValue(int energy, int maxEnergy);
  // Only while the overlay shows: full brightness when `bright`, else 70 %.
  void SetBlink(bool bright);

  TBrellumSprite* GetOverlay() const { return overlay_.get(); }

 private:
  std::shared_ptr<TBrellumSprite> overlay_;
};
