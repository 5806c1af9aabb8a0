#include "game/gym/stations/stations.h"

#include "core/sound/sound.h"
#include "game/gym/stations/request_item.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/moving_particle.h"

TStations::TStations(int layer) : TBrellumStateAnim(layer) {}
TStations::~TStations() = default;

std::shared_ptr<TStations> TStations::Create(const TGymObjectEntry& entry, int layer) {
  auto station = std::make_shared<TStations>(layer);
  station->name_ = entry.name;
  station->column_ = entry.column;
  station->row_ = entry.row;
  return station;
}

std::shared_ptr<TStations> TStations::Cast(const std::shared_ptr<TSprite>& sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TStations>(sprite);
}

TStations::StationKind TStations::StationKindOf(int kindNumber) { (void)kindNumber; return kStationNone; }
int TStations::ColumnX(int column) { (void)column; return 0; }
int TStations::RowY(int row) { (void)row; return 0; }
void TStations::Setup(int layer) { (void)layer; }
void TStations::LoadDefinition(const str& name) { (void)name; }
void TStations::AddItemsToParent() {}
void TStations::Update(int elapsedMs) { (void)elapsedMs; }
void TStations::StartProduction() {}
void TStations::StartRunning() {}
void TStations::ReserveJuice() {}
void TStations::AddJuiceRequest() {}
void TStations::RemoveJuiceRequest() {}
bool TStations::HasItemReady() const { return false; }
std::shared_ptr<TRequestItem> TStations::TakeItem() { return nullptr; }
void TStations::ReturnItem(const std::shared_ptr<TRequestItem>& item) { (void)item; }
void TStations::SetPendingTasks(int count) { (void)count; }
void TStations::AdvanceTaskNumber() {}
bool TStations::IsPlaceholder() const { return false; }
bool TStations::IsOnStation(const TGamePoint& point) const { (void)point; return false; }
TBrellumStateAnim* TStations::GetTaskBadge(int index) const { (void)index; return nullptr; }
int TStations::GetTaskNumber(int index) const { (void)index; return 0; }
bool TStations::OnMouseDown(const TGamePoint& point) { (void)point; return false; }
bool TStations::OnMouseUp(const TGamePoint& point) { (void)point; return false; }
bool TStations::OnMouseMove(const TGamePoint& point) { (void)point; return false; }
void TStations::CreateItems() {}
void TStations::PlaceItems() {}
void TStations::PlaceItem(TRequestItem& item, int index) { (void)item; (void)index; }
void TStations::NumberBadge(TaskBadge& badge) { (void)badge; }
void TStations::HideBadge(TaskBadge& badge) { (void)badge; }
void TStations::ScoreRecycling() {}
void TStations::PlaySound(const std::shared_ptr<TSound>& sound) { (void)sound; }
