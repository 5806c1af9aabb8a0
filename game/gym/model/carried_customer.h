#pragma once
// What the player carries across the gym floor is a customer: the gym's objects take the
// mouse through the sprites' clickable interface bound to customers.

#include <memory>

#include "game/sprite/clickable_object.h"

class TBrellumCustomer;

using TCustomerPtr = std::shared_ptr<TBrellumCustomer>;
using TClickableObject = TClickableObjectOf<TBrellumCustomer>;
