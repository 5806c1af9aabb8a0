#include "game/profile/game_profile.h"

#include <algorithm>
#include <cstdio>

#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/base/log.h"
#include "core/io/prefs.h"
#include "core/online/qz_hiscores.h"
#include "core/script/game_state.h"
#include "core/sound/sound.h"
#include "core/sound/sound_manager_interface.h"
#include "core/ui/modal_window.h"
#include "core/ui/window_manager.h"
#include "game/assets/game_asset_maps.h"
#include "game/profile/profile_script_bindings.h"

const char* const kGameModeKeys[kGameModeCount] = {
    "brellum-zint_webstory",           "brellum-zint_webendless",
    "brellum-zint_storymode",          "brellum-zint_endlessbrellumeasy",
    "brellum-zint_endlessbrellummedium", "brellum-zint_endlessbrellumhard",
};

namespace {

constexpr int kSharedRecord = -1;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr const char* kComicMusic = "audio/music/gym/song0.ogg";

TGameProfile* gProfile = nullptr;

float Level(int level) { return static_cast<float>(level) / 1000.0f; }

}  // namespace

TGameProfile::TGameProfile(std::unique_ptr<TProfileHost> host, std::unique_ptr<TProfileHiscores> hiscores)
    : host_(std::move(host)), hiscores_(std::move(hiscores)) {
  if (!hiscores_) hiscores_ = std::make_unique<TNoHiscores>();
  lua_State* L = host_->GetScriptState();
  if (!L) DebugLog("TGameProfile: no window script; the profile's script functions are not registered");
  scriptFunctions_ = BindProfileScriptFunctions(L, *this);
  comicMusic_ = GetGameSound(kComicMusic, true, kMusicGroup);
  prefs_ = std::make_unique<TPrefs>(true);
  // A players file last written by another copy of the game (older copies kept their players
  // apart by the folder they ran from): its players, progress and options are this one's.
  prefs_->TakeOverWriterSection();
  gameMode_ = 0;
  hiscores_->SetGameModeIdentity(kGameModeKeys[0]);
  // Storing the current player again writes the preferences at every start (and puts right
  // an index that named nobody).
  SetCurrentUser(GetCurrentUserIndex());
}

TGameProfile::~TGameProfile() {
  scriptFunctions_.Unbind(host_->GetScriptState());
  prefs_.reset();
  hiscores_.reset();
  comicMusic_.reset();
}

// Modes ----------------------------------------------------------------------------------

void TGameProfile::SetHiscoreMode(int kind) {
  if (kind == 1) {
    hiscoreMode_ = 1;
    TPlatform::SetConfig(setting::kHiscoreAnon, "1");
  } else if (kind == 2) {
    hiscoreMode_ = 2;
    TPlatform::SetConfig(setting::kHiscoreLocal, "1");
  } else {
    hiscoreMode_ = 0;
  }
}

void TGameProfile::SetCurrentGameMode(int mode) {
  if (mode < 0 || mode >= kGameModeCount) return;
  gameMode_ = mode;
  hiscores_->SetGameModeIdentity(kGameModeKeys[mode]);
}

bool TGameProfile::IsCheatMode() const { return GetSettingBool(setting::kCheatMode); }

// Display and sound ----------------------------------------------------------------------

void TGameProfile::ApplyDisplaySettings() {
  const bool fullScreen = ReadNumber(prefs_key::kFullScreen, 1, kSharedRecord) == 1;
  host_->SetDisplay(kScreenWidth, kScreenHeight, fullScreen);
  ApplyVolumes();
}

void TGameProfile::ApplyVolumes() {
  TSoundManagerInterface* sound = host_->GetSoundManager();
  if (!sound) return;
  const float effects = Level(GetPlayerInt(prefs_key::kSoundLevel, kDefaultLevel));
  sound->SetGroupVolume(kEffectsGroup, effects);
  sound->SetGroupVolume(0, effects);
  sound->SetGroupVolume(kMusicGroup, Level(GetPlayerInt(prefs_key::kMusicLevel, kDefaultLevel)));
  sound->SetMasterVolume(GetPlayerInt(prefs_key::kSoundOff, 0) == 0 ? 1.0f : 0.0f);
}

void TGameProfile::SaveFullScreen() {
  prefs_->SetInt(prefs_key::kFullScreen, host_->IsFullScreen() ? 1 : 0, kSharedRecord, true);
}

bool TGameProfile::IsFullScreen() { return host_->IsFullScreen(); }

bool TGameProfile::ToggleFullScreen() {
  const bool wanted = !host_->IsFullScreen();
  if (!host_->SetFullScreen(wanted)) return false;
  prefs_->SetInt(prefs_key::kFullScreen, wanted ? 1 : 0, kSharedRecord, true);
  return true;
}

bool TGameProfile::WindowFitsDesktop() { return host_->WindowFitsDesktop(); }

void TGameProfile::ToggleSoundMute() {
  const int off = GetPlayerInt(prefs_key::kSoundOff, 0) == 0 ? 1 : 0;
  SetPlayerInt(prefs_key::kSoundOff, off);
  if (TSoundManagerInterface* sound = host_->GetSoundManager()) sound->SetMasterVolume(off == 0 ? 1.0f : 0.0f);
}

bool TGameProfile::HasSoundDevice() {
  TSoundManagerInterface* sound = host_->GetSoundManager();
  return sound != nullptr && sound->IsStarted();
}

void TGameProfile::StartComicMusic() {
  if (comicMusic_) comicMusic_->Play(true);
}

void TGameProfile::StopComicMusic() {
  if (comicMusic_) comicMusic_->PauseAll(true);
}

// Players --------------------------------------------------------------------------------

int TGameProfile::GetNumUsers() const { return prefs_->GetUserCount(); }

int TGameProfile::GetCurrentUserIndex() const {
  const int stored = prefs_->GetInt(prefs_key::kCurrentUser, -1, kSharedRecord);
  // A damaged file can lose the players after the shared record: an index past them names
  // the last player left, or the progress would go to the shared record under an empty name.
  if (stored >= GetNumUsers()) return GetNumUsers() - 1;
  // Every negative index means "no player".
  return stored < -1 ? -1 : stored;
}

str TGameProfile::GetCurrentUserName() const { return GetUserName(GetCurrentUserIndex()); }

str TGameProfile::GetUserName(int index) const {
  if (index < 0 || index >= GetNumUsers()) return str();
  return prefs_->GetString(prefs_key::kName, str(), index);
}

bool TGameProfile::IsNameInUse(const str& name) const {
  for (int i = 0; i < GetNumUsers(); ++i)
    if (prefs_->GetString(prefs_key::kName, str(), i) == name) return true;
  return false;
}

void TGameProfile::SetCurrentUser(int index) {
  if (index >= GetNumUsers()) return;
  // Every negative index means "no player"; it is kept as -1, the one index the
  // preferences accept for the shared record, so later player settings are not lost.
  if (index < 0) index = -1;
  prefs_->SetInt(prefs_key::kCurrentUser, index, kSharedRecord, true);
  if (index < 0) return;
  hiscores_->SetUserIdentity(GetUserName(index));
  ApplyVolumes();
}

void TGameProfile::CreateNewUser(const str& name) {
  const int index = GetNumUsers();
  // The new player starts with the sound settings of the player current before.
  const int sound = GetPlayerInt(prefs_key::kSoundLevel, kDefaultLevel);
  const int music = GetPlayerInt(prefs_key::kMusicLevel, kDefaultLevel);
  const int off = GetPlayerInt(prefs_key::kSoundOff, 0);
  // The name makes the record: refused, nothing of the player may follow it, or the
  // settings below would make a nameless player and it would become current.
  if (!prefs_->SetString(prefs_key::kName, name, index, true)) {
    DebugLog("TGameProfile::CreateNewUser: the players file cannot hold player %d (a name of %d bytes; the line "
             "before says why); no player was made and the current player stays",
             index + 1, name.length());
    return;
  }
  prefs_->SetInt(prefs_key::kSoundLevel, sound, index, true);
  prefs_->SetInt(prefs_key::kMusicLevel, music, index, true);
  prefs_->SetInt(prefs_key::kSoundOff, off, index, true);
  SetCurrentUser(index);
}

void TGameProfile::ChangeCurrentUserName(const str& name) {
  const int index = GetCurrentUserIndex();
  if (index < 0 || index >= GetNumUsers()) return;
  prefs_->SetString(prefs_key::kName, name, index, true);
}

void TGameProfile::DeleteUser(int index) {
  prefs_->DeleteUser(index);
  int next = index - 1;
  if (next < 0) next = GetNumUsers() - 1;
  SetCurrentUser(next);
}

int TGameProfile::GetPlayerInt(const str& key, int defaultValue) const {
  return ReadNumber(key, defaultValue, GetCurrentUserIndex());
}

void TGameProfile::SetPlayerInt(const str& key, int value) {
  prefs_->SetInt(key, value, GetCurrentUserIndex(), true);
}

int TGameProfile::ReadNumber(const str& key, int defaultValue, int user) const {
  if (!prefs_->HasValue(key, user)) return defaultValue;
  const int stored = prefs_->GetInt(key, defaultValue, user);
  TStoredRange range;
  if (!StoredNumberRange(key, range)) {
    ReportStoredNumber(key, "is no number the game knows a range for; it is read as it stands");
    return stored;
  }
  const int bounded = std::clamp(stored, range.low, range.high);
  if (bounded != stored)
    ReportStoredNumber(key, str::Format("holds %d, past what it can mean (%d to %d); %d is used", stored, range.low,
                                        range.high, bounded).c_str());
  return bounded;
}

void TGameProfile::ReportStoredNumber(const str& key, const char* what) const {
  if (!reportedKeys_.insert(key).second) return;
  DebugLog("TGameProfile: \"%s\" in the players file %s", key.c_str(), what);
}

// Saving ---------------------------------------------------------------------------------

bool TGameProfile::TakeSaveFailureNotice(str& path) {
  if (!prefs_->IsSaveFailing() || prefs_->GetSaveFailureStreaks() == toldSaveFailureStreak_) return false;
  toldSaveFailureStreak_ = prefs_->GetSaveFailureStreaks();
  path = prefs_->GetFilePath();
  return true;
}

bool TGameProfile::TakeSetAsideNotice(str& what, str& path) {
  path = prefs_->TakeSetAsidePath();
  if (path.length() > 0) {
    what = "setaside_players_text";
    return true;
  }
  TQzHiscores* client = hiscores_->Client();
  path = client ? client->TakeSetAsidePath() : str();
  what = "setaside_scores_text";
  return path.length() > 0;
}

// Hiscores and medals --------------------------------------------------------------------

void TGameProfile::LogHighScore(int score, bool, bool) {
  hiscores_->LogScore(score);
  if (TGameState* state = TGameState::GetGameState()) state->SetStateInt("LastGameHiScore", score);
}

str TGameProfile::GetMedalName(int index) {
  TProfileMedal medal;
  return hiscores_->GetMedal(index, medal) ? medal.name : str();
}

int TGameProfile::GetMedalType(int index) {
  TProfileMedal medal;
  // Without a medal nothing writes the scope, and the index comes back.
  return hiscores_->GetMedal(index, medal) ? medal.scope : index;
}

str TGameProfile::GetMedalGameMode(int index) {
  TProfileMedal medal;
  return hiscores_->GetMedal(index, medal) ? medal.gameMode : str();
}

str TGameProfile::GetMedalGameData(int index) {
  TProfileMedal medal;
  return hiscores_->GetMedal(index, medal) ? medal.gameData : str();
}

str TGameProfile::GetQZGameModeName(int mode) {
  if (mode < 0 || mode >= kGameModeCount) return str();
  return kGameModeKeys[mode];
}

str TGameProfile::GetSetupString() {
  str text = "gNameEdit=" + QuoteScriptString(GetCurrentUserName()) + "; ";
  str account;
  str password;
  if (hiscores_->GetStoredAccount(account, password))
    text += "gAccountEdit=" + QuoteScriptString(account) + "; gPassEdit=" + QuoteScriptString(password) +
            "; gRemember=true; ";
  else
    text += "gAccountEdit=''; gPassEdit=''; gRemember=false; ";
  str score;
  score.Printf("gEligibleScore=%d", hiscores_->GetEligibleScore());
  return text + score;
}

// Windows --------------------------------------------------------------------------------

void TGameProfile::QuitToMainMenu() {
  TWindowManager* manager = host_->GetWindowManager();
  if (!manager) return;
  // Each pop takes at least one window off the stack, so the stack's depth bounds the loop.
  for (size_t turns = manager->ModalDepth(); turns > 0; --turns) {
    TModalWindow* top = manager->GetTopModal();
    if (!top || !top->GetParent()) break;
    manager->PopModalsTo(top->GetIdString());
  }
}

void TGameProfile::LaunchPrivacyPolicy() { host_->OpenBrowser(kPrivacyPolicyUrl); }

// The global profile ---------------------------------------------------------------------

void CreateGameProfile(std::unique_ptr<TProfileHost> host, std::unique_ptr<TProfileHiscores> hiscores) {
  DeleteGameProfile();
  gProfile = new TGameProfile(std::move(host), std::move(hiscores));
}

void DeleteGameProfile() {
  delete gProfile;
  gProfile = nullptr;
}

TGameProfile* GetGameProfile() { return gProfile; }

str QuoteScriptString(const str& text) {
  str quoted = "\"";
  const char* bytes = text.c_str();
  for (int i = 0; i < text.length(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\' || c == '\'') {
      const char escaped[2] = {'\\', static_cast<char>(c)};
      quoted.Append(escaped, 2);
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03u", c);
      quoted += escaped;
    } else {
      const char plain = static_cast<char>(c);
      quoted.Append(&plain, 1);
    }
  }
  return quoted + "\"";
}
