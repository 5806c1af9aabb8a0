#include "game/screens/main_menu.h"

#include "core/io/file_names.h"
#include "core/script/game_state.h"
#include "core/sound/sound.h"
#include "core/sound/sound_instance.h"
#include "core/ui/modal_window.h"
#include "core/ui/text_markup.h"
#include "core/ui/text_window.h"
#include "core/ui/window_manager.h"
#include "game/assets/game_asset_maps.h"
#include "game/profile/game_profile.h"
#include "game/profile/story_progress.h"
#include "game/screens/menu_script_bindings.h"
#include "game/screens/screen_helpers.h"

namespace {

constexpr const char* kMenuMusic = "audio/music/gym/song0.ogg";
constexpr const char* kCrossSellFile = "xsell/xsell.xml";
void SetStateInt(const char* key, int value) {
  if (TGameState* state = TGameState::GetGameState()) state->SetStateInt(key, value);
}

}  // namespace

std::unique_ptr<TWindow> TMainMenu::ClassId() { return std::make_unique<TMainMenu>(); }

TMainMenu::TMainMenu() {
  music_ = TSound::Get(kMenuMusic, false, kMusicGroup);
  if (music_) musicInstance_ = music_->Play(true);
  scriptFunctions_ = BindMainMenuScriptFunctions(GetGameScriptState(), *this);
  SetStateInt("MainMenuScreenTime", 1);
  SetStateInt("StoryModeSessionTime", 0);
}

TMainMenu::~TMainMenu() {
  SetStateInt("MainMenuScreenTime", 0);
  if (musicInstance_) musicInstance_->Stop();
  musicInstance_.reset();
  music_.reset();
  scriptFunctions_.Unbind(GetGameScriptState());
}

void TMainMenu::Init(TWindowStyle&) {
  if (TModalRoot* modal = GetModalAncestor())
    if (auto* window = dynamic_cast<TModalWindow*>(modal)) window->SetFocusChild(this);
  StartAnimTimer(20, true, true, false);
}

void TMainMenu::FinishInit(TWindowStyle& style) {
  TWindow::FinishInit(style);
  SetWelcomeName();
  if (!FileExists(kCrossSellFile)) {
    ShowWindow(FindInTree(TreeRoot(this), "moregames"), false);
    ShowWindow(FindInTree(TreeRoot(this), "moregamelabel"), false);
    // Quit shares More games' row: alone there, it stands in the middle, under the others.
    if (TWindow* quit = FindInTree(TreeRoot(this), "quit"))
      quit->SetPosition((GetWidth() - quit->GetWidth()) / 2, quit->GetRect().top);
  }
}

bool TMainMenu::OnAnimate() {
  if (musicPausedForLevel_) {
    TWindowManager* manager = GetInstalledWindowManager();
    TModalRoot* modal = GetModalAncestor();
    if (manager && modal && manager->GetTopModal() == dynamic_cast<TModalWindow*>(modal)) {
      musicPausedForLevel_ = false;
      if (musicInstance_) musicInstance_->Pause(false);
      // Back from the last day's won card: nothing follows it, and the player is told so
      // (not again on the way back from the endless gym).
      if (!endless_ && IsStoryDone())
        manager->PushDialog(str(kNoticeScript), str("storydone_text"), str("storydone_title"), str("storydone"));
    }
  }
  Redraw();
  return true;
}

void TMainMenu::SetWelcomeName() {
  TGameProfile* profile = GetGameProfile();
  TWindow* root = TreeRoot(this);
  if (profile && profile->GetNumUsers() > 0) {
    if (auto* welcome = dynamic_cast<TText*>(FindInTree(root, "welcome")))
      welcome->SetText(PlainText(profile->GetCurrentUserName()));
    return;
  }
  for (const char* name : {"welcome", "changeplayer", "changeplayertx", "txplayername"})
    ShowWindow(FindInTree(root, name), false);
}

bool TMainMenu::IsStoryDone() {
  // Going on from the last day stores the day after it as the one to play.
  TGameProfile* profile = GetGameProfile();
  return profile && profile->GetNumUsers() > 0 && profile->GetPlayerInt(prefs_key::kCurrentMap, 1) == 1 &&
         profile->GetPlayerInt(prefs_key::kCurrentLevel, 1) > story_progress::kLastStoryDay;
}

int TMainMenu::GetCurrentVenue() {
  TGameProfile* profile = GetGameProfile();
  return profile ? profile->GetPlayerInt(prefs_key::kLastMap, 1) : 1;
}

int TMainMenu::GetCurrentLevel() {
  TGameProfile* profile = GetGameProfile();
  return profile ? profile->GetPlayerInt(prefs_key::kLastLevel, 0) : 0;
}

int TMainMenu::IsFirstTime() {
  TGameProfile* profile = GetGameProfile();
  return profile ? profile->GetPlayerInt(prefs_key::kFirstTime, 1) : 1;
}

void TMainMenu::SetComicOff() {
  if (TGameProfile* profile = GetGameProfile()) profile->SetPlayerInt(prefs_key::kFirstTime, 0);
}

str TMainMenu::GetUser(int which) { return which == -1 ? str("currentUser") : str("user1"); }

int TMainMenu::GetCurrentUser() {
  TGameProfile* profile = GetGameProfile();
  return profile ? profile->GetCurrentUserIndex() : -1;
}

void TMainMenu::HideMainMenu() { ShowWindow(this, false); }

void TMainMenu::PlayButton() {
  TGameProfile* profile = GetGameProfile();
  if (!profile) return;
  player_ = profile->GetCurrentUserIndex();
  venue_ = story_progress::kStoryVenue;
  level_ = story_progress::NextStoryDay(*profile);
  endless_ = profile->GetCurrentGameMode() == 1;
  profile->SetPlayerInt(prefs_key::kCurrentMap, venue_);
  if (endless_) {
    // The endless gym always starts at its first round; "currentLevel" stays the story's day,
    // so that Endless never sets the story back.
    startedScript_.Printf("assets/scripts/definitions/levels/arcade%d.lua", venue_);
  } else {
    profile->SetPlayerInt(prefs_key::kCurrentLevel, level_);
    startedScript_.Printf("assets/scripts/definitions/levels/level%d.%d.lua", venue_, level_);
    if (TGameState* state = TGameState::GetGameState()) {
      state->SetState("PlayTime", "restart");
      state->SetStateInt("PlayTime", 0);
    }
  }
  profile->StopComicMusic();
  // The level plays its own songs over the menu; the menu's waits for the menu to be on top.
  if (musicInstance_) musicInstance_->Pause(true);
  musicPausedForLevel_ = true;
  if (TWindowManager* manager = GetInstalledWindowManager()) manager->PushDialog(startedScript_, "", "", "");
}
