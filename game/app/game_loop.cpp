#include "game/app/game_loop.h"

#include "core/app/platform.h"
#include "core/io/string_table.h"
#include "core/script/game_state.h"
#include "core/ui/modal_window.h"
#include "core/ui/text_markup.h"
#include "core/ui/window.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "game/app/level_hooks.h"
#include "game/app/startup_probe.h"
#include "game/profile/game_profile.h"
#include "game/screens/main_menu.h"

namespace {
TLevelHooks* gHooks = nullptr;
}

void SetLevelHooks(TLevelHooks* hooks) { gHooks = hooks; }
TLevelHooks* GetLevelHooks() { return gHooks; }

bool TGameLoop::Turn(const TEvent& event) {
  if (TGameState* state = TGameState::GetGameState()) state->SetStateInt("mute", state->QueryMuteGame() ? 1 : 0);
  if (event.type == kEventQuit) {
    // The windows outlive the player's profile at the end: what a level keeps on leaving is
    // kept now.
    if (gHooks && windows_) gHooks->LeaveLevel(windows_->GetScreen());
    return false;
  }
  if (event.type == kEventCloseRequest && windows_) {
    if (gHooks) gHooks->CoverLevel(windows_->GetFocusWindow());
    if (TWindowScript* script = windows_->GetScript()) script->RunScript(kQuitVerifyScript);
  }
  if (event.type == kEventFullScreenToggle && profile_) profile_->SaveFullScreen();
  if (event.type == kEventActivation && event.data == 0 && gHooks && windows_)
    gHooks->PauseOnDeactivation(windows_->GetFocusWindow());
  if (windows_) windows_->HandleEvent(event);
  TellSaveFailure();
  TellSetAsideFiles();
  if (endAtMenu_ && windows_ && ReportFirstMenuFrame(*windows_)) return false;
  return true;
}

void TGameLoop::TellSaveFailure() {
  // Only over one of the game's screens: a card put on the bare root screen before the
  // first of them would lie hidden beneath it.
  if (!profile_ || !windows_) return;
  TModalWindow* top = windows_->GetTopModal();
  if (!top || top == windows_->GetScreen()) return;
  str path;
  if (!profile_->TakeSaveFailureNotice(path)) return;
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  // The path is shown as it is, whatever characters it holds.
  const str shownPath = PlainText(path);
  const str text = strings && strings->Has("savefailed_text") ? strings->GetString("savefailed_text", shownPath)
                                                              : shownPath;
  if (gHooks) gHooks->CoverLevel(windows_->GetFocusWindow());
  // "#": the text is shown as given, not looked up as a label.
  windows_->PushDialog(str(TMainMenu::kNoticeScript), str("#") + text, str("savefailed_title"),
                       str(kSaveFailedNotice));
}

void TGameLoop::TellSetAsideFiles() {
  if (!profile_ || !windows_) return;
  TModalWindow* top = windows_->GetTopModal();
  if (!top || top == windows_->GetScreen()) return;
  // One card at a time: a second file moved aside is told once this card is closed.
  if (top->GetName() == str(kSetAsideNotice)) return;
  str what;
  str path;
  if (!profile_->TakeSetAsideNotice(what, path)) return;
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  const str shownPath = PlainText(path);
  const str text = strings && strings->Has(what) ? strings->GetString(what, shownPath) : shownPath;
  if (gHooks) gHooks->CoverLevel(windows_->GetFocusWindow());
  windows_->PushDialog(str(TMainMenu::kNoticeScript), str("#") + text, str("setaside_title"), str(kSetAsideNotice));
}
