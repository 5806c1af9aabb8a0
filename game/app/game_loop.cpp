#include "game/app/game_loop.h"

#include "core/script/game_state.h"
#include "core/ui/window.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "game/app/level_hooks.h"
#include "game/app/startup_probe.h"
#include "game/profile/game_profile.h"

namespace {
TLevelHooks* gHooks = nullptr;
}

void SetLevelHooks(TLevelHooks* hooks) { gHooks = hooks; }
TLevelHooks* GetLevelHooks() { return gHooks; }

bool TGameLoop::Turn(const TEvent& event) {
  if (TGameState* state = TGameState::GetGameState()) state->SetStateInt("mute", state->QueryMuteGame() ? 1 : 0);
  if (event.type == kEventQuit) return false;
  if (event.type == kEventCloseRequest && windows_)
    if (TWindowScript* script = windows_->GetScript()) script->RunScript(kQuitVerifyScript);
  if (event.type == kEventFullScreenToggle && profile_) profile_->SaveFullScreen();
  if (event.type == kEventActivation && event.data == 0 && gHooks && windows_)
    gHooks->PauseOnDeactivation(windows_->GetFocusWindow());
  if (windows_) windows_->HandleEvent(event);
  if (endAtMenu_ && windows_ && ReportFirstMenuFrame(*windows_)) return false;
  return true;
}
