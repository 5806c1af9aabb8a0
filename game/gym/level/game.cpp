#include "game/gym/level/game.h"

#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/level/update_game_level_task.h"
#include "game/gym/tutorial/tutorial_manager.h"

std::unique_ptr<TWindow> TGame::ClassId() { return std::make_unique<TGame>(); }

TGame::TGame() : alive_(std::make_shared<int>(0)) {}

TGame::~TGame() = default;

void TGame::Init(TWindowStyle& style) { TWindow::Init(style); }
bool TGame::OnAnimate() { return true; }
void TGame::FrameUpdate() {}

int TGame::CountBrokenMachines() const { return 0; }
std::shared_ptr<TStations> TGame::FindStation(int) const { return nullptr; }
void TGame::AddToRoot(std::shared_ptr<TSprite>) {}
void TGame::RemoveFromRoot(std::shared_ptr<TSprite>) {}
void TGame::AddFloatingText(std::shared_ptr<TMovingParticle> text) { floatingTexts_.push_back(std::move(text)); }
void TGame::ShowFloatingText(str, int, int) {}
bool TGame::SetCursor(int) { return false; }
void TGame::AddCleanupCount(int delta) {
  cleanupCount_ += delta;
  if (cleanupCount_ < 0) cleanupCount_ = 0;
}
int TGame::CountCustomer(int index) { return index; }
int TGame::GetCustomerTally(int index) const { return index == 0 || index == 1 ? customerTally_[index] : 0; }
void TGame::SendEventToNeighbourMachines(int, int, int) {}
void TGame::RemoveCustomer(std::shared_ptr<TBrellumCustomer>) {}
void TGame::AddRequestItem(std::shared_ptr<TRequestItem> item) { requestItems_.push_back(std::move(item)); }
void TGame::AddFloorItem(std::shared_ptr<TRequestItem> item) { floorItems_.push_back(std::move(item)); }
void TGame::RemoveFloorItem(std::shared_ptr<TRequestItem>) {}
void TGame::SetState(int) {}
void TGame::ShowButton(const str&, int, int) {}
void TGame::HideButton(const str&) {}
bool TGame::IsButtonShown(const str&) const { return false; }
void TGame::LoseEndlessLife() {
  if (endlessLives_ > 0) --endlessLives_;
}
int TGame::GetScore() const { return 0; }
