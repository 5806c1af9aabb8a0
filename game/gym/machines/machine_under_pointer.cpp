#include "game/gym/machines/machine_under_pointer.h"

#include "game/gym/machines/machines.h"

std::shared_ptr<TMachines> MachineUnderPointer(const TMachineList& machines, const TGamePoint& point,
                                               const TCustomerPtr& carried) {
  std::shared_ptr<TMachines> first;
  for (const auto& machine : machines) {
    if (!machine || !machine->IsOnMachine(point)) continue;
    // A machine that seats her wins over one that would refuse her: the drop is not lost on
    // the edge of a machine she does not want.
    if (machine->WouldSeat(carried)) return machine;
    if (!first) first = machine;
  }
  return first;
}

void MovePointerOverMachines(const TMachineList& machines, const TGamePoint& point, const TCustomerPtr& carried) {
  // A copy: a handler may change the level's lists.
  const TMachineList offered = machines;
  const std::shared_ptr<TMachines> under = MachineUnderPointer(offered, point, carried);
  // The others first, so that none puts the customer back in her carried pose after the one
  // under the pointer has shown her on it.
  for (const auto& machine : offered)
    if (machine && machine != under) machine->LetGoOfPointer(carried);
  if (under) under->OnMouseMoveCarrying(point, carried);
}
