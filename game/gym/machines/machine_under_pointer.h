#pragma once
// Which machine the pointer is over. The grid's columns and rows lie closer together than a
// machine is wide or deep, so two machines' drop areas may overlap; there the pointer's
// move, the drop and the click all answer to the same one machine, and the customer shown
// on a machine with its ring lit is seated on that machine when she is let go.

#include <memory>
#include <vector>

#include "game/gym/model/carried_customer.h"
#include "game/sprite/game_point.h"

class TMachines;

using TMachineList = std::vector<std::shared_ptr<TMachines>>;

// Of the machines under the point, the first in list order that would seat the carried
// customer (TMachines::WouldSeat), or else the first in list order; empty when the point
// lies on no machine.
std::shared_ptr<TMachines> MachineUnderPointer(const TMachineList& machines, const TGamePoint& point,
                                               const TCustomerPtr& carried);

// A pointer move over the machines: every machine but the one under the pointer lets go of
// it first, then that one shows the carried customer on it and lights its ring.
void MovePointerOverMachines(const TMachineList& machines, const TGamePoint& point, const TCustomerPtr& carried);
