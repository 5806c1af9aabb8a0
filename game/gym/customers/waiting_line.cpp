#include "game/gym/customers/waiting_line.h"

#include "core/sound/sound.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/sprite/brellum_sprite.h"
#include "game/sprite/moving_particle.h"

TWaitingLine::TWaitingLine(const std::shared_ptr<TSprite>& root) { (void)root; }
TWaitingLine::~TWaitingLine() = default;
std::shared_ptr<TWaitingLine> TWaitingLine::Create(const std::shared_ptr<TSprite>& root) {
  return std::make_shared<TWaitingLine>(root);
}
void TWaitingLine::Schedule(const CustomerPtr& customer) { (void)customer; }
bool TWaitingLine::EnterQueue(const CustomerPtr& customer) { (void)customer; return false; }
void TWaitingLine::AddToSecondLine(const CustomerPtr& customer) { (void)customer; }
void TWaitingLine::RemoveFromSchedule(const CustomerPtr& customer) { (void)customer; }
void TWaitingLine::RemoveFromQueue(const CustomerPtr& customer) { (void)customer; }
void TWaitingLine::RemoveFromSecondLine(const CustomerPtr& customer) { (void)customer; }
void TWaitingLine::LayoutQueue() {}
void TWaitingLine::LayoutSecondLine() {}
void TWaitingLine::Update(int elapsedMs, uint32_t playTimeMs) { (void)elapsedMs; (void)playTimeMs; }
TWaitingLine::CustomerPtr TWaitingLine::Carried() const { return nullptr; }
void TWaitingLine::LetInDueCustomers(uint32_t playTimeMs) { (void)playTimeMs; }
void TWaitingLine::UpdateSign() {}
