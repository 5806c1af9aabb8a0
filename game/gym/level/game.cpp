#include "game/gym/level/game.h"

#include <algorithm>
#include <utility>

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
#include "game/widgets/screen_pointer.h"

namespace {

using level_support::ScriptState;
using level_support::SetStateInt;

}  // namespace

std::unique_ptr<TWindow> TGame::ClassId() { return std::make_unique<TGame>(); }

TGame::TGame() : model_(std::make_unique<TLevelModel>(*this, *this)), alive_(std::make_shared<int>(0)) {
  model_->SetSceneRoot(TBrellumSprite::Create(0));
  model_->GetRootSprite()->SetSpec(TDrawSpec(TVec2{-400, -300}, 1.0f, 1.0f, 0));
  model_->GetRootSprite()->SetVisible(false);

  loadingBox_ = TLoadingBox::Create();
  loadingBox_->SetLayer(kLoadingBoxLayer);
  loadingBox_->Build(GetScreenRect());

  dialogHolder_ = std::make_unique<TLevelDialog>(model_.get());
  dialog_ = dialogHolder_.get();

  // The task goes to the modal window on top now (the level's own screen, being built), so
  // it stands still while anything lies above that screen.
  if (TWindowManager* manager = GetInstalledWindowManager())
    if (TModalWindow* top = manager->GetTopModal()) {
      auto* task = new TUpdateGameLevelTask(this, alive_, top->GetClock());
      task->Schedule(kUpdatePeriodMs, true, true, false);
      top->AddTask(task);
    }

  TGameProfile* profile = GetGameProfile();
  const bool endless = profile && profile->GetCurrentGameMode() == 1;

  floatingMessage_ = TMovingParticle::Create(kFloatingMessageLayer);
  floatingMessage_->SetVisible(false);
  model_->AddFloatingText(floatingMessage_);

  // The effects' words are stacked no lower than the HUD, where they would not be read, and
  // wait for the floating texts they would cover.
  auto effects = std::make_shared<TSpecialEffectMap>();
  effects->SetTextFloor(TScoreBoard::CoveredFloor().top);
  effects->SetOtherWords([this] { return model_->FloatingWordAreas(); });
  model_->Open(endless, endless ? kEndlessLives : 0, TGameTuning::Read(ScriptState()), std::move(effects));
  platform_ = TPlatform::GetInstance();
  NextGameAssetMap();
}

TGame::~TGame() {
  ClearLevel();
  model_->SetSceneRoot(nullptr);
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
  if (model_->GetState() == kLevelStopped) return;
  const uint32_t now = TPlatform::Timer();
  uint32_t step = lastTick_ == 0 ? 0 : now - lastTick_;
  // A long stall (or a clock that went backwards) moves the world by one capped step.
  if (step > kMaxStepMs) step = kMaxStepMs;
  const auto stepMs = static_cast<int32_t>(step);
  model_->AdvanceClock(stepMs);
  lastTick_ = now;

  switch (model_->GetState()) {
    case kLevelPlay:
      PlayUpdate(stepMs);
      break;
    case kLevelWon:
      WonUpdate(stepMs);
      if (model_->GetCursorKind() != 0) SetCursor(0);
      break;
    case kLevelLost:
      LostUpdate(stepMs);
      if (model_->GetCursorKind() != 0) SetCursor(0);
      break;
    case kLevelInterlude:
      InterludeUpdate(stepMs);
      break;
    case kLevelIntro:
      IntroUpdate(stepMs);
      if (model_->GetCursorKind() != 0) SetCursor(0);
      break;
    case kLevelLoading:
      if (LoadStep()) {
        ResetCursor();
        dialog_->DropBackground();
        PrepareIntro();
        model_->StartIntro();
        KRMusicManager::Get().Start();
      }
      break;
    case kLevelTutorialPlay:
      TutorialUpdate(stepMs);
      break;
    case kLevelPaused:
      if (model_->GetCursorKind() != 0) SetCursor(0);
      break;
    default:
      break;
  }
  model_->GetSpecialEffects().UpdateAll(static_cast<float>(stepMs) / 1000.0f);
}

bool TGame::SetCursor(int kind) {
  if (kind < 0 || kind > 2 || kind == model_->GetCursorKind()) return false;
  model_->RecordCursor(kind);
  if (platform_) platform_->SetCursorTexture(cursors_[kind], kCursorHotX, kCursorHotY, 0);
  return true;
}

void TGame::ResetCursor() {
  model_->RecordCursor(0);
  if (platform_) platform_->SetCursorTexture(cursors_[0], kCursorHotX, kCursorHotY, 0);
}

void TGame::OnModalPopped() { ShowScreenPointer(); }

int TGame::GetScore() const {
  TScoring* scoring = model_->GetScoreBoard() ? model_->GetScoreBoard()->GetScoring() : nullptr;
  return scoring ? scoring->GetTotal() : 0;
}

int TGame::GetBestScore() const {
  TScoring* scoring = model_->GetScoreBoard() ? model_->GetScoreBoard()->GetScoring() : nullptr;
  return scoring ? scoring->GetBest() : 0;
}
