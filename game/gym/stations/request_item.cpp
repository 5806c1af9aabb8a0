#include "game/gym/stations/request_item.h"

#include "game/sprite/brellum_sprite.h"
#include "game/sprite/moving_particle.h"

TRequestItem::TRequestItem(const str& animationPath, int kind, int layer)
    : TBrellumStateAnim(layer), animationPath_(animationPath) {
  SetKind(kind);
}
TRequestItem::~TRequestItem() = default;

std::shared_ptr<TRequestItem> TRequestItem::Create(const str& animationPath, int kind, int layer) {
  return std::make_shared<TRequestItem>(animationPath, kind, layer);
}

std::shared_ptr<TRequestItem> TRequestItem::Cast(const std::shared_ptr<TSprite>& sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<TRequestItem>(sprite);
}

void TRequestItem::Draw(const TDrawSpec& parent, int depth) { TBrellumStateAnim::Draw(parent, depth); }
void TRequestItem::SetFrame(int frame) { (void)frame; }
void TRequestItem::ShowWithGlow() {}
void TRequestItem::SetPendingTasks(int count) { (void)count; }
void TRequestItem::AdvanceTaskNumber() {}
bool TRequestItem::IsOnItem(const TGamePoint& point) { (void)point; return false; }
bool TRequestItem::OnMouseDown(const TGamePoint& point) { (void)point; return false; }
bool TRequestItem::OnMouseUp(const TGamePoint& point) { (void)point; return false; }
bool TRequestItem::OnMouseMove(const TGamePoint& point) { (void)point; return false; }
void TRequestItem::MakeTaskBadge() {}
void TRequestItem::MakeGlow() {}
void TRequestItem::StepGlow() {}
