#include "game/gym/model/place_user.h"

#include "game/gym/model/object_kinds.h"

namespace {

TPlaceUserLookup placeUserLookup = nullptr;

}  // namespace

void SetPlaceUserLookup(TPlaceUserLookup lookup) { placeUserLookup = lookup; }

TPlaceUser* PlaceUserOf(const std::shared_ptr<TBrellumCustomer>& customer) {
  return customer && placeUserLookup ? placeUserLookup(customer) : nullptr;
}

const char* StillToDoLabel(const TPlaceUser& user) {
  if (user.AreGoalsOfKindDone(kWorkoutBoth)) return "dropNeedsShower";
  const bool cardio = !user.AreGoalsOfKindDone(kGoalCardio);
  const bool strength = !user.AreGoalsOfKindDone(kGoalStrength);
  if (cardio && strength) return "dropNeedsWorkout";
  return cardio ? "dropNeedsCardio" : "dropNeedsStrength";
}
