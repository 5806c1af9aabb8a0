#include "game/gym/level/game.h"

#include <algorithm>

#include "core/app/platform.h"
#include "core/base/log.h"
#include "core/render/texture.h"
#include "core/script/game_state.h"
#include "core/sound/sound.h"
#include "core/ui/modal_window.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "game/assets/game_asset_maps.h"
#include "game/music/music_playlist.h"
#include "game/gym/customers/brellum_customer.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/level_script_bindings.h"
#include "game/gym/level/update_game_level_task.h"
#include "game/gym/machines/machines.h"
#include "game/gym/model/level_support.h"
#include "game/gym/scoring/score_board.h"
#include "game/gym/scoring/scoring.h"
#include "game/gym/showers/shower.h"
#include "game/gym/stations/request_item.h"
#include "game/gym/stations/stations.h"
#include "game/gym/tutorial/tutorial_manager.h"
#include "game/profile/game_profile.h"
#include "game/sprite/moving_particle.h"
#include "game/widgets/loading_box.h"

namespace {

using level_support::ScriptState;
using level_support::SetStateInt;

}  // namespace

std::unique_ptr<TWindow> TGame::ClassId() { return std::make_unique<TGame>(); }

TGame::TGame() : alive_(std::make_shared<int>(0)) {
  root_ = TBrellumSprite::Create(0);
  root_->SetSpec(TDrawSpec(TVec2{-400, -300}, 1.0f, 1.0f, 0));
  root_->SetVisible(false);

  loadingBox_ = TLoadingBox::Create();
  loadingBox_->SetLayer(kLoadingBoxLayer);
  loadingBox_->Build(GetScreenRect());

  dialogHolder_ = std::make_unique<TLevelDialog>(this);
  dialog_ = dialogHolder_.get();

  // The task goes to the modal window on top now (the level's own screen, being built), so
  // it stands still while anything lies above that screen.
  if (TWindowManager* manager = GetInstalledWindowManager())
    if (TModalWindow* top = manager->GetTopModal()) {
      auto* task = new TUpdateGameLevelTask(this, alive_, top->GetClock());
      task->Schedule(kUpdatePeriodMs, true, true, false);
      top->AddTask(task);
    }

  state_ = kLevelLoading;
  TGameProfile* profile = GetGameProfile();
  endless_ = profile && profile->GetCurrentGameMode() == 1;

  floatingMessage_ = TMovingParticle::Create(kFloatingMessageLayer);
  floatingMessage_->SetVisible(false);
  floatingTexts_.push_back(floatingMessage_);

  if (endless_) endlessLives_ = kEndlessLives;
  tuning_ = TGameTuning::Read(ScriptState());
  effects_ = std::make_shared<TSpecialEffectMap>();
  platform_ = TPlatform::GetInstance();
  NextGameAssetMap();
}

TGame::~TGame() {
  ClearLevel();
  root_.reset();
  // The dialog is either held here or a child window, which the window base deletes.
  if (dialog_ && dialog_->GetParent() == this) std::unique_ptr<TWindow> shown = RemoveChild(dialog_);
  dialogHolder_.reset();
  dialog_ = nullptr;
  loadingBox_.reset();
  // The script functions must not reach a level that is gone.
  scriptFunctions_.Unbind(ScriptState());
}

void TGame::Init(TWindowStyle& style) {
  TWindow::Init(style);
  scriptFunctions_ = BindLevelScriptFunctions(ScriptState(), *this);
  StartAnimTimer(kUpdatePeriodMs, true, true, false);
  if (TModalWindow* modal = CastToModalWindow(GetModalAncestor()))
    modal->SetFocusChild(this);
}

bool TGame::OnAnimate() {
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->Invalidate();
  return true;
}

void TGame::FrameUpdate() {
  if (state_ == kLevelStopped) return;
  const uint32_t now = TPlatform::Timer();
  uint32_t step = lastTick_ == 0 ? 0 : now - lastTick_;
  // A long stall (or a clock that went backwards) moves the world by one capped step.
  if (step > kMaxStepMs) step = kMaxStepMs;
  const auto stepMs = static_cast<int32_t>(step);
  elapsed_ += stepMs;
  lastTick_ = now;

  switch (state_) {
    case kLevelPlay:
      PlayUpdate(stepMs);
      break;
    case kLevelWon:
      WonUpdate(stepMs);
      if (cursorKind_ != 0) SetCursor(0);
      break;
    case kLevelLost:
      LostUpdate(stepMs);
      if (cursorKind_ != 0) SetCursor(0);
      break;
    case kLevelInterlude:
      InterludeUpdate(stepMs);
      break;
    case kLevelIntro:
      IntroUpdate(stepMs);
      if (cursorKind_ != 0) SetCursor(0);
      break;
    case kLevelLoading:
      if (LoadStep()) {
        dialog_->DropBackground();
        PrepareIntro();
        state_ = kLevelIntro;
        elapsed_ = 0;
        KRMusicManager::Get().Start();
      }
      break;
    case kLevelTutorialPlay:
      TutorialUpdate(stepMs);
      break;
    case kLevelPaused:
      if (cursorKind_ != 0) SetCursor(0);
      break;
    default:
      break;
  }
  effects_->UpdateAll(static_cast<float>(stepMs) / 1000.0f);
}

int TGame::CountBrokenMachines() const {
  return static_cast<int>(std::count_if(machines_.begin(), machines_.end(),
                                        [](const std::shared_ptr<TMachines>& m) { return m->IsBroken(); }));
}

std::shared_ptr<TStations> TGame::FindStation(int kind) const {
  for (const auto& station : stations_)
    if (station->GetKind() == kind) return station;
  return nullptr;
}

void TGame::AddToRoot(std::shared_ptr<TSprite> sprite) {
  if (sprite) root_->AddChild(sprite);
}

void TGame::RemoveFromRoot(std::shared_ptr<TSprite> sprite) {
  if (sprite) root_->RemoveChild(sprite);
}

void TGame::AddFloatingText(std::shared_ptr<TMovingParticle> text) {
  if (text) floatingTexts_.push_back(std::move(text));
}

void TGame::ShowFloatingText(str text, int x, int y) {
  // A text rises kFloatingTextSpeed pixels an update for its whole time, centred on its
  // point: one started near the top (a customer walking out of the queue) starts lower, so
  // that all of it stays on the screen until it goes.
  constexpr int kRise = static_cast<int>(kFloatingTextSpeed) * (kFloatingTextMs / kUpdatePeriodMs);
  constexpr int kHalfHeight = (kFloatingTextSize + 5) * 3 / 2;  // three lines at most
  y = std::max(y, kRise + kHalfHeight + 4);
  auto particle = TMovingParticle::Create(kObjectLayer);
  particle->SetFloatingText(text, x, y - 400, kFloatingTextSpeed, kFloatingTextSize, 800, TColor{1, 1, 1, 1}, 1);
  particle->StartBounce(x, y, kFloatingTextMs);
  particle->SetVisible(true);
  floatingTexts_.push_back(std::move(particle));
}

bool TGame::SetCursor(int kind) {
  if (kind < 0 || kind > 2 || kind == cursorKind_) return false;
  cursorKind_ = kind;
  if (platform_) platform_->SetCursorTexture(cursors_[kind], 15, 1, 0);
  return true;
}

void TGame::AddCleanupCount(int delta) {
  cleanupCount_ += delta;
  if (cleanupCount_ < 0) cleanupCount_ = 0;
}

int TGame::CountCustomer(int index) {
  if (index == 0 || index == 1) ++customerTally_[index];
  return index;
}

void TGame::SendEventToNeighbourMachines(int column, int row, int code) {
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

void TGame::RemoveCustomer(std::shared_ptr<TBrellumCustomer> customer) {
  if (!customer) return;
  std::erase(customers_, customer);
  std::erase_if(objects_, [&](const std::shared_ptr<TBrellumStateAnim>& o) { return o == customer; });
  std::erase_if(actors_, [&](const std::shared_ptr<TBrellumStateAnim>& a) { return a == customer; });
  root_->RemoveChild(customer);
}

void TGame::AddRequestItem(std::shared_ptr<TRequestItem> item) {
  if (item) requestItems_.push_back(std::move(item));
}

void TGame::RemoveRequestItem(const std::shared_ptr<TRequestItem>& item) {
  if (!item) return;
  std::erase(requestItems_, item);
  std::erase(floorItems_, item);
}

void TGame::AddFloorItem(std::shared_ptr<TRequestItem> item) {
  if (item) floorItems_.push_back(std::move(item));
}

void TGame::RemoveFloorItem(std::shared_ptr<TRequestItem> item) {
  auto found = std::find(floorItems_.begin(), floorItems_.end(), item);
  if (found != floorItems_.end()) floorItems_.erase(found);
}

void TGame::SetState(int state) {
  switch (state) {
    case kLevelPlay:
      state_ = kLevelPlay;
      SetStateInt("PlayTime", 1);
      if (!tutorialRunning_) SetStateInt("TutorialTime", 0);
      break;
    case kLevelUpgradeScreen:
      state_ = kLevelUpgradeScreen;
      break;
    case kLevelTutorialPlay:
      state_ = kLevelTutorialPlay;
      SetStateInt("PlayTime", 0);
      break;
    default:
      break;
  }
}

void TGame::LoseEndlessLife() {
  if (endlessLives_ > 0) --endlessLives_;
}

int TGame::GetScore() const {
  TScoring* scoring = scoreBoard_ ? scoreBoard_->GetScoring() : nullptr;
  return scoring ? scoring->GetTotal() : 0;
}
