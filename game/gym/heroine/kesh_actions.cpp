// What the heroine does on reaching the target of her current task, and the timed actions
// (cleaning, repairing, personal training) that follow some arrivals.

#include "game/gym/heroine/brellum_kesh.h"

void TBrellumKesh::ArriveItem(TRequestItem* item) { (void)item; }
void TBrellumKesh::ArriveMachine(TMachines* machine, const std::shared_ptr<TRequestItem>& first,
                                 const std::shared_ptr<TRequestItem>& second) {
  (void)machine;
  (void)first;
  (void)second;
}
void TBrellumKesh::ArriveShower(TShower* shower) { (void)shower; }
void TBrellumKesh::ArriveStation(TStations* station) { (void)station; }
void TBrellumKesh::TickCleaning(int elapsedMs) { (void)elapsedMs; }
void TBrellumKesh::TickTraining(int elapsedMs) { (void)elapsedMs; }
void TBrellumKesh::TickRepair(int elapsedMs) { (void)elapsedMs; }
