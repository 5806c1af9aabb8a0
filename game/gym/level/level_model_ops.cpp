// The level model's operations that reach into the objects: the lists' queries, the
// scene, the floating texts and the counters. The model is declared in model/ (every object
// sees it); these are defined here because only the level folder sees every kind of object.
#include <algorithm>

#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_model.h"
#include "game/gym/model/level_support.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/stations/stations.h"
#include "game/sprite/game_text_sprite.h"
#include "game/sprite/moving_particle.h"

THeroineTaskQueue* TLevelModel::GetTaskQueue() const { return GetKesh().get(); }

TCustomerQueue* TLevelModel::GetCustomerQueue() const { return waitingLine_.get(); }

TScoreEvents* TLevelModel::GetScoreEvents() const { return scoreBoard_.get(); }

int TLevelModel::CountBrokenMachines() const {
  return static_cast<int>(std::count_if(machines_.begin(), machines_.end(),
                                        [](const std::shared_ptr<TMachines>& m) { return m->IsBroken(); }));
}

std::shared_ptr<TStations> TLevelModel::FindStation(int kind) const {
  for (const auto& station : stations_)
    if (station->GetKind() == kind) return station;
  return nullptr;
}

void TLevelModel::AddToRoot(std::shared_ptr<TSprite> sprite) {
  if (sprite) root_->AddChild(sprite);
}

void TLevelModel::RemoveFromRoot(std::shared_ptr<TSprite> sprite) {
  if (sprite) root_->RemoveChild(sprite);
}

void TLevelModel::AddFloatingText(std::shared_ptr<TMovingParticle> text) {
  if (text) floatingTexts_.push_back(std::move(text));
}

void TLevelModel::ShowFloatingText(str text, int x, int y) {
  // A text rises kFloatingTextSpeed pixels an update for its whole time, centred on its
  // point: one started near the top (a customer walking out of the queue) starts lower, so
  // that all of it stays on the screen until it goes.
  constexpr int kRise = static_cast<int>(TGame::kFloatingTextSpeed) * (TGame::kFloatingTextMs / TGame::kUpdatePeriodMs);
  constexpr int kHalfHeight = (TGame::kFloatingTextSize + 5) * 3 / 2;  // three lines at most
  y = std::max(y, kRise + kHalfHeight + 4);
  auto particle = TMovingParticle::Create(TGame::kObjectLayer);
  particle->SetFloatingText(text, x, y - 400, TGame::kFloatingTextSpeed, TGame::kFloatingTextSize, 800,
                            TColor{1, 1, 1, 1}, 1);
  particle->StartBounce(x, y, TGame::kFloatingTextMs);
  // Two amounts shown at one place at once (a customer scoring twice as he steps into the
  // shower, both moved down by the rule above) would be drawn over each other: the later
  // one starts just below the one it would cover. All rise alike, so they stay apart.
  const auto overlaps = [](const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (size_t moves = 0; moves < floatingTexts_.size(); ++moves) {
    const TRect mine = particle->GetText()->GetLinesBounds();
    const auto covered = std::find_if(floatingTexts_.begin(), floatingTexts_.end(), [&](const auto& other) {
      return other->GetText() && overlaps(other->GetText()->GetLinesBounds(), mine);
    });
    if (covered == floatingTexts_.end()) break;
    y += (*covered)->GetText()->GetLinesBounds().bottom - mine.top;
    particle->StartBounce(x, y, TGame::kFloatingTextMs);
  }
  particle->SetVisible(true);
  floatingTexts_.push_back(std::move(particle));
}

int TLevelModel::FirstColourOfArt(const str& artName) const {
  str wanted = artName;
  wanted.ToLower();
  const TBrellumCustomer* first = nullptr;
  for (const auto& customer : customers_) {
    str art = customer->GetName();
    art.ToLower();
    if (art == wanted && (!first || customer->GetArrivalDelay() < first->GetArrivalDelay())) first = customer.get();
  }
  return first ? first->GetColour() : 0;
}

void TLevelModel::AddCleanupCount(int delta) {
  cleanupCount_ += delta;
  if (cleanupCount_ < 0) cleanupCount_ = 0;
}

int TLevelModel::CountCustomer(int index) {
  if (index == 0 || index == 1) ++customerTally_[index];
  return index;
}

void TLevelModel::SendEventToNeighbourMachines(int column, int row, int code) {
  std::vector<TGamePoint> cells;
  if (row - 1 >= 0) cells.push_back({column, row - 1});
  if (row + 1 <= 2) cells.push_back({column, row + 1});
  if (column - 1 >= 0) cells.push_back({column - 1, row});
  if (column + 1 <= 2) cells.push_back({column + 1, row});

  int x = 0, y = 0;
  for (const auto& machine : machines_) {
    const TGamePoint cell = machine->GetGridPosition();
    if (cell.x == column && cell.y == row) {
      const TRect bounds = machine->GetBounds(-1);
      x = bounds.left + bounds.Width() / 2;
      y = bounds.top + bounds.Height() / 2;
      break;
    }
  }
  // A copy: a machine's handler may change the list.
  const MachineList machines = machines_;
  for (const TGamePoint& target : cells)
    for (const auto& machine : machines) {
      const TGamePoint cell = machine->GetGridPosition();
      if (cell.x <= 2 && cell.x == target.x && cell.y == target.y) machine->OnCustomerEvent(code, x, y);
    }
}

void TLevelModel::RemoveCustomer(std::shared_ptr<TBrellumCustomer> customer) {
  if (!customer) return;
  std::erase(customers_, customer);
  std::erase(objects_, customer);
  std::erase(actors_, customer);
  root_->RemoveChild(customer);
}

void TLevelModel::AddRequestItem(std::shared_ptr<TRequestItem> item) {
  if (!item) return;
  // Items freed without being taken off the list leave no empty links behind.
  std::erase_if(requestItems_, [](const TObjectLink<TRequestItem>& link) { return link.expired(); });
  requestItems_.push_back(std::move(item));
}

void TLevelModel::RemoveRequestItem(const std::shared_ptr<TRequestItem>& item) {
  if (!item) return;
  std::erase(requestItems_, item);
  std::erase(floorItems_, item);
}

void TLevelModel::AddFloorItem(std::shared_ptr<TRequestItem> item) {
  if (item) floorItems_.push_back(std::move(item));
}

void TLevelModel::RemoveFloorItem(std::shared_ptr<TRequestItem> item) {
  auto found = std::find(floorItems_.begin(), floorItems_.end(), item);
  if (found != floorItems_.end()) floorItems_.erase(found);
}

void TLevelModel::SetState(int state) {
  switch (state) {
    case kLevelPlay:
      state_ = kLevelPlay;
      level_support::SetStateInt("PlayTime", 1);
      if (!tutorialRunning_) level_support::SetStateInt("TutorialTime", 0);
      break;
    case kLevelUpgradeScreen:
      state_ = kLevelUpgradeScreen;
      break;
    case kLevelTutorialPlay:
      state_ = kLevelTutorialPlay;
      level_support::SetStateInt("PlayTime", 0);
      break;
    default:
      break;
  }
}

void TLevelModel::LoseEndlessLife() {
  if (endlessLives_ > 0) --endlessLives_;
}
