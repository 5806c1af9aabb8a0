#pragma once
// TGameProfile: what outlives a level. Players are the user records of the preferences
// store (player 0 to n-1 in the order of creation, beside the shared record -1); the
// profile decides their keys, defaults and the rules for creating, choosing, renaming and
// deleting them. It also holds the game, difficulty, hiscore and portal modes, applies the
// display and volume preferences, and is the screen scripts' bridge to all of it: it
// registers its script functions in the window script's state and removes them again when
// it goes.
//
// Every write through the profile saves the preferences file at once.

#include <memory>
#include <set>

#include "core/base/str.h"
#include "core/script/script_binding.h"
#include "game/profile/prefs_keys.h"
#include "game/profile/profile_hiscores.h"
#include "game/profile/profile_host.h"

class TPrefs;
class TSound;

// Volume groups the game plays in.
constexpr int kEffectsGroup = 1000;
constexpr int kMusicGroup = 1001;
constexpr int kFullLevel = 1000;  // volume levels run from 0 to this
constexpr int kDefaultLevel = 800;

constexpr int kGameModeCount = 6;
// The hiscore identity of each game mode (also the settings "qzgamemodename1" to "6").
extern const char* const kGameModeKeys[kGameModeCount];

class TGameProfile {
 public:
  // Registers the script functions (when the host has a script state), loads the comic
  // music, opens the preferences and makes the stored current player current again.
  TGameProfile(std::unique_ptr<TProfileHost> host, std::unique_ptr<TProfileHiscores> hiscores);
  ~TGameProfile();
  TGameProfile(const TGameProfile&) = delete;
  TGameProfile& operator=(const TGameProfile&) = delete;

  TPrefs& Prefs() { return *prefs_; }
  TProfileHiscores& Hiscores() { return *hiscores_; }

  int GetPortalCode() const { return portalCode_; }
  void SetPortalCode(int code) { portalCode_ = code; }
  int GetHighScoreMode() const { return hiscoreMode_; }
  // 1 anonymous (setting "hiscoreanon"), 2 local only ("hiscorelocal"), else normal.
  void SetHiscoreMode(int kind);
  int GetCurrentGameMode() const { return gameMode_; }
  // Modes 0 to 5; anything else is ignored.
  void SetCurrentGameMode(int mode);
  int GetDifficultyLevel() const { return difficulty_; }
  void SetDifficultyLevel(int level) { difficulty_ = level; }
  bool IsCheatMode() const;

  // Display and sound.
  void ApplyDisplaySettings();
  void ApplyVolumes();
  void SaveFullScreen();
  bool IsFullScreen();
  bool ToggleFullScreen();
  // Whether the display could leave full screen for a window of the game's size: false on
  // a desktop no larger than the game.
  bool WindowFitsDesktop();
  void ToggleSoundMute();
  // Whether sound can be heard at all: false when no sound device could be opened.
  bool HasSoundDevice();
  void StartComicMusic();
  void StopComicMusic();

  // Players.
  int GetNumUsers() const;
  int GetCurrentUserIndex() const;
  str GetCurrentUserName() const;
  str GetUserName(int index) const;
  bool IsNameInUse(const str& name) const;
  void SetCurrentUser(int index);
  // Adds a player and makes it current. A name the preferences file cannot hold (or a
  // player past the most a file holds) is refused whole, with a log line: no record is
  // made and the current player stays (a caller sees it by the number of players).
  void CreateNewUser(const str& name);
  void ChangeCurrentUserName(const str& name);
  void DeleteUser(int index);
  // A number of the current player (the shared record when there is none), within what its
  // key can mean (prefs_keys.h); the default when the player has none stored.
  int GetPlayerInt(const str& key, int defaultValue) const;
  void SetPlayerInt(const str& key, int value);
  int GetCurrentVenueNow() const { return GetPlayerInt(prefs_key::kCurrentMap, 1); }

  // When the preferences file could not be written at the last save, what was stored since
  // lives only until the program ends (every save tries again). True once for each streak
  // of failed saves, the first time it is asked during the streak, so the player is told
  // once, not at every save; `path` is where the file lies.
  bool TakeSaveFailureNotice(str& path);
  // A file of the player's folder that could not be read (damaged, or larger than any the game
  // writes) is moved aside, and the game goes on with what it could read. True once for each
  // file moved: `what` says which file (the label of its text), `path` where it went.
  bool TakeSetAsideNotice(str& what, str& path);

  // Hiscores and medals.
  void LogHighScore(int score, bool, bool);
  int NumMedalsToSubmit() { return hiscores_->CountUnsentMedals(); }
  int NumEarnedMedals() { return hiscores_->CountMedals(); }
  str GetMedalName(int index);
  int GetMedalType(int index);
  str GetMedalGameMode(int index);
  str GetMedalGameData(int index);
  str GetQZMedalName(int) { return str(); }
  str GetQZGameModeName(int mode);
  // Script statements that preset the hiscore submission screen. Every text goes in as a
  // quoted string literal, so a name or password cannot change the statements.
  str GetSetupString();

  // Closes the modal windows above the screen window.
  void QuitToMainMenu();
  void LaunchPrivacyPolicy();

  // The address the privacy button opens.
  static constexpr const char* kPrivacyPolicyUrl = "https://brellum-zint.example/privacy";

 private:
  // A stored number within what its key can mean; the default when there is none.
  int ReadNumber(const str& key, int defaultValue, int user) const;
  // Tells the log once per key of a stored number outside its range, or of a key the game
  // knows no range for.
  void ReportStoredNumber(const str& key, const char* what) const;

  int portalCode_ = 0;
  std::unique_ptr<TProfileHost> host_;
  // The script functions (profile_script_bindings.cpp).
  TScriptBinding<TGameProfile> scriptFunctions_;
  std::unique_ptr<TPrefs> prefs_;
  std::unique_ptr<TProfileHiscores> hiscores_;
  int gameMode_ = 0;
  int difficulty_ = 0;
  std::shared_ptr<TSound> comicMusic_;
  int hiscoreMode_ = 0;
  // The streak of failed saves the player was last told about.
  int toldSaveFailureStreak_ = 0;
  // The keys whose stored numbers the log has named.
  mutable std::set<str> reportedKeys_;
};

// The one profile of the running game.
void CreateGameProfile(std::unique_ptr<TProfileHost> host, std::unique_ptr<TProfileHiscores> hiscores);
void DeleteGameProfile();
TGameProfile* GetGameProfile();

// Quotes a text as a script string literal: quotes, backslashes and every control or
// non-ASCII byte are written as escapes, so the literal reads back as the same bytes.
str QuoteScriptString(const str& text);
