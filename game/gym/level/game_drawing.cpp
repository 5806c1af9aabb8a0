// The level draws its scene itself, in a depth order built from the heroine's position, so
// that machines, the customers on them and items on the floor appear behind or in front of
// her; what the objects show a player (hearts, goal bars, request bubbles, job ticks and
// their numbers, match counts) above all of them, so that no object hides another's; then
// the overlay (floating texts, tutorial, clean-up arrows).
#include "core/render/renderer.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/machines/machines.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/sprite/moving_particle.h"
#include "game/widgets/loading_box.h"

namespace {

// Machines of this workout type lie flat on the floor (mats): drawn before everything that
// stands.
constexpr int kFloorWorkout = 4;

TDrawSpec SceneSpec() { return TDrawSpec(TVec2{400, 300}, 1.0f, 1.0f, 0); }

}  // namespace

void TGame::Draw() {
  TRenderer::Begin2dScope block;
  if (!block.Begin()) return;
  if (loadingBox_) loadingBox_->Draw(SceneSpec(), -1);
  if (model_->GetState() != kLevelLoading) DrawScene();
  model_->GetSpecialEffects().DrawAll(1.0f, nullptr);
}

void TGame::DrawSprite(TSprite* sprite) {
  if (!sprite) return;
  if (drawObserver_) drawObserver_(sprite);
  sprite->Draw(TDrawSpec::Combine(model_->GetRootSprite()->GetSpec(), SceneSpec()), -1);
  drawnBeforeTheirParts_.push_back(sprite);
}

void TGame::DrawLaterParts() {
  const TDrawSpec spec = TDrawSpec::Combine(model_->GetRootSprite()->GetSpec(), SceneSpec());
  for (TSprite* sprite : drawnBeforeTheirParts_) {
    if (drawObserver_)
      for (const auto& part : sprite->GetChildren())
        if (part->IsDrawnLater() && part->IsVisible()) drawObserver_(part.get());
    sprite->DrawLater(spec, -1);
  }
  drawnBeforeTheirParts_.clear();
}

bool TGame::ShowsFloatingTexts() const {
  const int state = model_->GetState();
  return state == kLevelPlay || state == kLevelInterlude || state == kLevelTutorialPlay ||
         state == kLevelUpgradeScreen;
}

void TGame::DrawFloatingTexts(bool words) {
  const TDrawSpec overlay(TVec2{0, 0}, 1.0f, 1.0f, 0);
  for (const auto& text : model_->GetFloatingTexts()) {
    if ((text->GetText() != nullptr) != words) continue;
    if (drawObserver_) drawObserver_(text.get());
    text->Draw(overlay, -1);
  }
}

std::shared_ptr<TBrellumCustomer> TGame::CustomerAboveScene() const {
  std::shared_ptr<TBrellumCustomer> top = model_->GetSelectedCustomer();
  if (!top && !model_->IsEndless() && tutorial_) top = tutorial_->GetHeldCustomer();
  return top && !top->IsNearTarget() ? top : nullptr;
}

std::vector<TSprite*> TGame::SceneOrder() const {
  std::vector<TSprite*> order;
  const auto add = [&order](TSprite* sprite) {
    if (sprite) order.push_back(sprite);
  };
  std::shared_ptr<TBrellumCustomer> top = model_->GetSelectedCustomer();
  if (!top && !model_->IsEndless() && tutorial_) top = tutorial_->GetHeldCustomer();
  const bool near = top && top->IsNearTarget();

  if (model_->GetWaitingLine())
    for (const auto& link : model_->GetWaitingLine()->GetQueue())
      if (const auto customer = link.lock(); customer && customer != top) add(customer.get());
  // The last-customer tag hangs where the end of a long line stands: over that customer,
  // so that its text reads.
  if (!model_->IsEndless() && model_->GetWaitingLine()) add(model_->GetWaitingLine()->GetSign());
  for (const auto& shower : model_->GetShowers()) add(shower.get());
  for (const auto& customer : model_->GetCustomers())
    if (customer->GetShower()) add(customer.get());
  for (const auto& machine : model_->GetMachines())
    if (machine->GetWorkOutType() == kFloorWorkout) add(machine.get());
  for (const auto& station : model_->GetStations()) add(station.get());

  const std::shared_ptr<TBrellumKesh> kesh = model_->GetKesh();
  const int heroineY = kesh ? kesh->GetPosition().y : 0;
  // A machine in the bottom row is cleaned or mended from just behind it, the floor in
  // front of it being too thin to stand on: drawn by depth, it would hide all of her but
  // her hair. The machine she works on lies behind her, so that she shows at her work.
  const std::shared_ptr<TMachines> workedOn = kesh && kesh->IsWorkingOnMachine() ? kesh->GetServicedMachine() : nullptr;
  const auto addMachineRow = [&](bool behind) {
    for (const auto& machine : model_->GetMachines()) {
      if ((machine == workedOn || machine->GetObstacleRect().top < heroineY) != behind) continue;
      if (machine->GetWorkOutType() != kFloorWorkout) add(machine.get());
      std::shared_ptr<TBrellumCustomer> seated = machine->GetCustomer();
      if (seated && (seated != top || near)) add(seated.get());
    }
  };
  addMachineRow(true);
  const bool upgradeScreen = model_->GetState() == kLevelUpgradeScreen;
  if (!upgradeScreen)
    for (const auto& item : model_->GetFloorItems())
      if (item->GetPosition().y < heroineY) add(item.get());
  add(model_->GetKesh().get());
  if (!upgradeScreen)
    for (const auto& item : model_->GetFloorItems())
      if (item->GetPosition().y >= heroineY) add(item.get());
  addMachineRow(false);
  return order;
}

void TGame::DrawScene() {
  drawnBeforeTheirParts_.clear();
  const int shownState = model_->IsTutorialRunning() && tutorial_ ? tutorial_->GetRecordedState() : model_->GetState();
  if (popupBackground_ && shownState != kLevelPlay && shownState != kLevelPaused) {
    if (drawObserver_) drawObserver_(popupBackground_.get());
    popupBackground_->Draw(TDrawSpec(), -1);
  }
  for (TSprite* sprite : SceneOrder()) DrawSprite(sprite);
  // The flying faces (a sad face from a sweaty neighbour, a fading job tick) cross the gym
  // under what its objects show, drawn later: over a machine's word ("Leaving: free in a
  // moment") or a customer's hearts, a face hid what the player reads.
  if (ShowsFloatingTexts()) DrawFloatingTexts(/*words=*/false);
  DrawLaterParts();

  // The carried customer stays above everything else of the scene, what it shows included.
  if (const std::shared_ptr<TBrellumCustomer> top = CustomerAboveScene()) DrawSprite(top.get());
  DrawLaterParts();
  DrawSprite(model_->GetScoreBoard().get());
  DrawLaterParts();
}

void TGame::PostDraw() {
  TRenderer::Begin2dScope block;
  if (!block.Begin()) return;
  // The words over the flying faces, drawn with the scene: a face launched with a word
  // ("Workout buddies!") flies across it, and the word is what is read.
  const auto drawTexts = [&] { DrawFloatingTexts(/*words=*/true); };
  if (model_->GetState() == kLevelPlay || model_->GetState() == kLevelInterlude) {
    drawTexts();
    if (model_->IsTutorialRunning() && tutorial_) tutorial_->Draw();
    if ((model_->IsCleanupHintOn() || model_->IsMatReminderOn()) && tutorial_) tutorial_->DrawArrows();
  } else if (model_->GetState() == kLevelTutorialPlay || model_->GetState() == kLevelUpgradeScreen) {
    if (model_->IsTutorialRunning() && tutorial_) {
      tutorial_->Draw();
      tutorial_->DrawArrows();
    }
    drawTexts();
  }
}
