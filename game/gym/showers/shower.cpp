#include "game/gym/showers/shower.h"

#include "core/sound/sound.h"
#include "core/sprite/text_sprite.h"
#include "game/sprite/moving_particle.h"

TShower::TShower(const str& schedule, int layer) : TBrellumStateAnim(layer), TDisaster(schedule) {
  SetKind(kKindShower);
}
TShower::~TShower() = default;

std::shared_ptr<TShower> TShower::Create(const TGymObjectEntry& entry, const str& schedule, int layer) {
  auto shower = std::make_shared<TShower>(schedule, layer);
  shower->name_ = entry.name;
  shower->column_ = entry.column;
  shower->row_ = entry.row;
  return shower;
}

std::shared_ptr<TShower> TShower::Cast(const std::shared_ptr<TSprite>& sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TShower>(sprite);
}

void TShower::Setup(int layer) { (void)layer; }
void TShower::LoadDefinition(const str& name) { (void)name; }
void TShower::DisasterUpdate(int elapsedMs) { (void)elapsedMs; }
void TShower::AvertDisaster() {}
void TShower::PlayState(int state) { (void)state; }
void TShower::ReleaseCustomer() { customer_.reset(); }
void TShower::ClearCustomer() { customer_.reset(); }
void TShower::SetMatchColor(int code) { (void)code; }
void TShower::AddColorMatch() {}
void TShower::ResetColorMatch() {}
void TShower::SetPendingTasks(int count) { (void)count; }
void TShower::AdvanceTaskNumber() {}
bool TShower::IsPlaceholder() const { return false; }
bool TShower::IsOnShower(const TGamePoint& point) const { (void)point; return false; }
bool TShower::OnMouseDownCarrying(const TGamePoint& point, TCustomerPtr carried) { (void)point; (void)carried; return false; }
bool TShower::OnMouseDown(const TGamePoint& point) { (void)point; return false; }
bool TShower::OnMouseUpCarrying(const TGamePoint& point, TCustomerPtr carried) { (void)point; (void)carried; return false; }
bool TShower::OnMouseUp(const TGamePoint& point) { (void)point; return false; }
bool TShower::OnMouseMoveCarrying(const TGamePoint& point, TCustomerPtr carried) { (void)point; (void)carried; return false; }
bool TShower::OnMouseMove(const TGamePoint& point) { (void)point; return false; }
void TShower::StartDisaster() {}
void TShower::PlaySound(const std::shared_ptr<TSound>& sound) { (void)sound; }
