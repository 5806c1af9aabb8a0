// What the level model asks of its objects (TLevelObjects): the level window answers, as the
// one folder that sees every kind of object.
#include <algorithm>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/brellum_sprite.h"

THeroineTaskQueue* TGame::TaskQueue() const { return model_->GetKesh().get(); }

TCustomerQueue* TGame::CustomerQueue() const { return model_->GetWaitingLine().get(); }

TScoreEvents* TGame::ScoreEvents() const { return model_->GetScoreBoard().get(); }

int TGame::CountBrokenMachines() const {
  const TLevelModel::MachineList& machines = model_->GetMachines();
  return static_cast<int>(std::count_if(machines.begin(), machines.end(),
                                        [](const std::shared_ptr<TMachines>& m) { return m->IsBroken(); }));
}

std::shared_ptr<TStations> TGame::FindStation(int kind) const {
  for (const auto& station : model_->GetStations())
    if (station->GetKind() == kind) return station;
  return nullptr;
}

void TGame::SendEventToNeighbourMachines(int column, int row, int code) {
  std::vector<TGamePoint> cells;
  if (row - 1 >= 0) cells.push_back({column, row - 1});
  if (row + 1 <= 2) cells.push_back({column, row + 1});
  if (column - 1 >= 0) cells.push_back({column - 1, row});
  if (column + 1 <= 2) cells.push_back({column + 1, row});

  int x = 0, y = 0;
  for (const auto& machine : model_->GetMachines()) {
    const TGamePoint cell = machine->GetGridPosition();
    if (cell.x == column && cell.y == row) {
      const TRect bounds = machine->GetBounds(-1);
      x = bounds.left + bounds.Width() / 2;
      y = bounds.top + bounds.Height() / 2;
      break;
    }
  }
  // A copy: a machine's handler may change the list.
  const TLevelModel::MachineList machines = model_->GetMachines();
  for (const TGamePoint& target : cells)
    for (const auto& machine : machines) {
      const TGamePoint cell = machine->GetGridPosition();
      if (cell.x <= 2 && cell.x == target.x && cell.y == target.y) machine->OnCustomerEvent(code, x, y);
    }
}

void TGame::RemoveCustomer(const std::shared_ptr<TBrellumCustomer>& customer) {
  if (!customer) return;
  model_->TakeCustomerOutOfPlay(customer);
}

std::vector<TRect> TGame::EffectWordAreas() const { return model_->GetSpecialEffects().TextAreas(); }
