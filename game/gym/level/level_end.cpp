// The end of a level: the won and lost screens, the scores and progress kept per player,
// and the play statistics sent to the game-state store.
#include "core/script/game_state.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/model/level_support.h"
#include "game/music/music_playlist.h"
#include "game/profile/game_profile.h"

using level_support::SetStateInt;

namespace {

// The counters the gym objects count up during play, in the order they are reported.
constexpr const char* kPlayCounters[] = {
    "ColorMatching",   "PersonnalTraining", "SweatingSolve",   "SnackGiven",   "PersonnalTrainingChain",
    "JuiceRequestChainingChain", "TvRequestChain", "BrokenRequestChain", "TowelRequestChain", "WaterGiven",
    "JuiceRequest",    "JuiceGiven",        "BrokenRequested", "BrokenRepaired", "TvRequested",
    "TvAnswered",      "TowelRequested",    "TowelGiven"};
constexpr const char* kCustomerCounters[] = {"TotalCustomersLostInQueue", "TotalCustomersLostOnMachine",
                                             "CustomersEnergy1", "CustomersEnergy2"};

int PlayerInt(const str& key, int defaultValue) {
  TGameProfile* profile = GetGameProfile();
  return profile ? profile->GetPlayerInt(key, defaultValue) : defaultValue;
}

void SetPlayerInt(const str& key, int value) {
  if (TGameProfile* profile = GetGameProfile()) profile->SetPlayerInt(key, value);
}

void SendRecord(const char* key, const str& value) { level_support::SetState(key, value.c_str()); }
void SendRecord(const char* key, int value) { SendRecord(key, str::Format("%d", value)); }

// The result card takes the screen however the day ended (the last customer gone, a loss, a
// developer key in the middle of a tutorial step): no button of the level stays over it.
void HideLevelButtons(TGame& game) {
  for (const char* name : {"menu", "skiptutorial", "ContinueTutorial"}) game.HideButton(str(name));
}

}  // namespace

void TGame::WonUpdate(int32_t step) {
  if (!dialog_->GetParent()) {
    resultKind_ = kResultWon;
    ReportLevelStatistics();
    SaveLevelScore();
    const int total = SumStoryScores(true);
    SetPlayerInt("totalScore", total);
    HideLevelButtons(*this);
    dialog_->ShowMode(TLevelDialog::kWon);
    dialog_->SetScores(GetScore(), passGoal_, expertGoal_, false);
    dialog_->SetCounts(customerTally_[0], customerTally_[1]);
    AddChild(std::move(dialogHolder_), false);
    KRMusicManager::Get().Start();
    if (TGameProfile* profile = GetGameProfile()) {
      profile->Hiscores().GetEligibleScore();
      SaveProgress();
      profile->Hiscores().LogScore(total);
    } else {
      SaveProgress();
    }
  }
  dialog_->Animate(step);
}

void TGame::LostUpdate(int32_t step) {
  if (!lostMusicStarted_) {
    lostMusicStarted_ = true;
    KRMusicManager::Get().Start();
  }
  if (!dialog_->GetParent()) {
    resultKind_ = kResultLost;
    ReportLevelStatistics();
    if (heroine_) heroine_->Halt();
    SaveLevelScore();
    HideLevelButtons(*this);
    dialog_->ShowMode(TLevelDialog::kLost);
    dialog_->SetScores(GetScore(), passGoal_, expertGoal_, false);
    AddChild(std::move(dialogHolder_), false);
    dialog_->SetCounts(customerTally_[0], customerTally_[1]);
    if (endless_) {
      const int total = SumStoryScores(true);
      TGameProfile* profile = GetGameProfile();
      if (profile && total > 0 && total >= profile->Hiscores().GetEligibleScore()) profile->Hiscores().LogScore(total);
    }
  }
  dialog_->Animate(step);
}

void TGame::ResetLevelStatistics() {
  level_support::SetState("PlayTime", "restart");
  level_support::SetState("TutorialTime", "restart");
  for (const char* key : kPlayCounters) SetStateInt(key, 0);
  for (const char* key : kCustomerCounters) SetStateInt(key, 0);
}

void TGame::ReportLevelStatistics() {
  const str label = str::Format("%d.%d", venue_, level_);
  SendRecord("begin-status", str("LevelCompleteStory"));
  SendRecord("add-value", label);
  SendRecord("add-timer", str("PlayTime"));
  SendRecord("add-value", resultKind_);
  SendRecord("add-timer", str("TutorialTime"));
  SendRecord("add-value", tutorialOutcome_);
  SendRecord("add-value", GetScore());
  SendRecord("add-value", 0);
  SendRecord("add-value", GetScore() >= expertGoal_ ? 1 : 0);
  for (const char* key : kPlayCounters) SendRecord("add-state", str(key));
  SendRecord("end-status", str("LevelCompleteStory"));
  SendRecord("begin-status", str("LevelCustomerStory"));
  SendRecord("add-value", label);
  SendRecord("add-value", waitingLine_ ? waitingLine_->GetScheduledCount() : 0);
  for (const char* key : kCustomerCounters) SendRecord("add-state", str(key));
  SendRecord("end-status", str("LevelCustomerStory"));
}

void TGame::SaveLevelScore() {
  const int score = GetScore();
  if (endless_) {
    const str key = str::Format("ArcadeScore%d", venue_);
    if (score > PlayerInt(key, 0)) SetPlayerInt(key, score);
    return;
  }
  const str key = str::Format("Score%d.%d", venue_, level_);
  if (score > PlayerInt(key, 0)) SetPlayerInt(key, score);
  if (score >= expertGoal_) SetPlayerInt(str::Format("Expert%d.%d", venue_, level_), 1);
}

int TGame::SumStoryScores(bool includeCurrent) {
  if (endless_) return GetScore();
  const int lastVenue = PlayerInt("lastMap", 1);
  const int lastLevel = PlayerInt("lastLevel", 1);
  int total = 0;
  for (int venue = 1; venue <= lastVenue; ++venue) {
    const int levels = venue < lastVenue ? 11 : lastLevel;
    for (int level = 1; level <= levels; ++level) total += PlayerInt(str::Format("Score%d.%d", venue, level), 0);
  }
  const bool beyond = venue_ > lastVenue || (venue_ == lastVenue && level_ > lastLevel);
  if (includeCurrent && beyond) total += PlayerInt(str::Format("Score%d.%d", venue_, level_), 0);
  return total;
}

void TGame::SaveProgress() {
  const int lastVenue = PlayerInt("lastMap", 1);
  const int lastLevel = PlayerInt("lastLevel", 1);
  // The furthest level stays within the venue's story: winning the last level records no
  // level beyond it.
  const int reached = level_ > kLastStoryLevel ? kLastStoryLevel : level_;
  if (lastVenue < venue_ || (lastVenue == venue_ && reached >= lastLevel)) {
    SetPlayerInt("lastMap", venue_);
    SetPlayerInt("lastLevel", reached);
  }
  SetPlayerInt("currentMap", venue_);
  SetPlayerInt("currentLevel", level_);
}

void TGame::PlayEndEffect() {
  str script = venue_ == 5 && level_ == kLastStoryLevel ? str("fx/fx_end_of_game_fullscreen.lua")
                                                        : str::Format("fx/fx_end_of_level_%d_fullscreen.lua", venue_);
  effects_->PlayScript(script, nullptr);
  if (GetScore() >= expertGoal_)
    effects_->PlayScript(script.Substr(0, script.length() - 4) + "_expert.lua", nullptr);
}
