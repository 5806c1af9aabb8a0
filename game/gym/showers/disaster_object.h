#pragma once
// TDisasterObject: a gym object other than a shower that can fail (a TV, an air cooler, a
// visitor who disrupts the gym). The level keeps them in its disaster list; the tutorial's
// disaster commands look for them there by their disaster kind, which is a number of its
// own, apart from the object kind tag that the arrows and the heroine read. It takes a
// press on its visible box.

#include <memory>

#include "game/gym/model/carried_customer.h"
#include "game/sprite/state_anim.h"

class TDisasterObject : public TBrellumStateAnim, public TClickableObject {
 public:
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TDisasterObject::ClassId); }

  // The disaster kinds the tutorial scripts name (a shower fails as kind 4).
  enum Kind : int { kKindUnknown = 0, kKindTv = 2, kKindShower = 4, kKindAirCooler = 5, kKindIceCreamMan = 6,
                    kKindPaparazzi = 7 };

  TDisasterObject(int layer, int disasterKind) : TBrellumStateAnim(layer), disasterKind_(disasterKind) {}
  static std::shared_ptr<TDisasterObject> Create(int layer, int disasterKind) {
    return std::make_shared<TDisasterObject>(layer, disasterKind);
  }

  const char* GetClassName() const override { return "TDisasterObject"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TBrellumStateAnim::IsKindOf(id); }

  int GetDisasterKind() const { return disasterKind_; }
  // A press inside the visible object's box.
  bool OnMouseDown(const TGamePoint& point) override;

 private:
  int disasterKind_;
};
