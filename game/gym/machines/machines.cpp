#include "game/gym/machines/machines.h"

#include "core/sound/sound.h"
#include "core/sprite/text_sprite.h"
#include "game/sprite/moving_particle.h"

TMachines::TMachines(int layer) : TBrellumStateAnim(layer) { SetKind(kKindMachine); }
TMachines::~TMachines() = default;

std::shared_ptr<TMachines> TMachines::Create(const TGymObjectEntry& entry, int layer) {
  auto machine = std::make_shared<TMachines>(layer);
  machine->name_ = entry.name;
  machine->column_ = entry.column;
  machine->row_ = entry.row;
  return machine;
}

std::shared_ptr<TMachines> TMachines::Cast(const std::shared_ptr<TSprite>& sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TMachines>(sprite);
}

int TMachines::MachineGroupOfKind(int kindNumber) { (void)kindNumber; return -1; }
int TMachines::ColumnX(int column) { (void)column; return 0; }
int TMachines::RowY(int row) { (void)row; return 0; }
void TMachines::Setup(int layer) { (void)layer; }
void TMachines::LoadDefinition(const str& name) { (void)name; }
void TMachines::Update(int elapsedMs) { (void)elapsedMs; }
void TMachines::UpdateHitRect() {}
void TMachines::ClearCustomer() { customer_.reset(); }
void TMachines::ReleaseCustomer() {}
void TMachines::StartRunning() {}
void TMachines::SetBroken(bool broken) { (void)broken; }
void TMachines::SetDirty(bool dirty) { (void)dirty; }
void TMachines::FinishRepair() {}
void TMachines::ResumeWorkout() {}
void TMachines::OnCustomerEvent(int code, int x, int y) { (void)code; (void)x; (void)y; }
void TMachines::SetMatchColor(int code) { (void)code; }
void TMachines::AddColorMatch() {}
void TMachines::ResetColorMatch() {}
void TMachines::SetPendingTasks(int count) { (void)count; }
void TMachines::AdvanceTaskNumber() {}
bool TMachines::ShowTrainingEffect(float factor) { (void)factor; return false; }
void TMachines::ShowFullOfWater() {}
bool TMachines::IsPlaceholder() const { return false; }
bool TMachines::IsOnMachine(const TGamePoint& point) const { (void)point; return false; }
TBrellumStateAnim* TMachines::GetDirtSpot(int index) const { (void)index; return nullptr; }
bool TMachines::OnMouseDownCarrying(const TGamePoint& point, TCustomerPtr carried) { (void)point; (void)carried; return false; }
bool TMachines::OnMouseDown(const TGamePoint& point) { (void)point; return false; }
bool TMachines::OnMouseUpCarrying(const TGamePoint& point, TCustomerPtr carried) { (void)point; (void)carried; return false; }
bool TMachines::OnMouseUp(const TGamePoint& point) { (void)point; return false; }
bool TMachines::OnMouseMoveCarrying(const TGamePoint& point, TCustomerPtr carried) { (void)point; (void)carried; return false; }
bool TMachines::OnMouseMove(const TGamePoint& point) { (void)point; return false; }
void TMachines::MakeDirtSpots(int layer) { (void)layer; }
void TMachines::MakeLocator() {}
void TMachines::ShowMessage(const str& label, bool outlined) { (void)label; (void)outlined; }
void TMachines::PlaySound(const std::shared_ptr<TSound>& sound) { (void)sound; }
