#include "game/gym/model/place_user.h"

namespace {

TPlaceUserLookup placeUserLookup = nullptr;

}  // namespace

void SetPlaceUserLookup(TPlaceUserLookup lookup) { placeUserLookup = lookup; }

TPlaceUser* PlaceUserOf(const std::shared_ptr<TBrellumCustomer>& customer) {
  return customer && placeUserLookup ? placeUserLookup(customer) : nullptr;
}
