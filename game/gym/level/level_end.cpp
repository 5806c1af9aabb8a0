// The end of a level: the won and lost screens, the scores and progress kept per player,
// and the play statistics sent to the game-state store.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/base/int_clamp.h"
#include "core/script/game_state.h"
#include "game/gym/dialogs/level_dialog.h"
#include "game/gym/customers/waiting_line.h"
#include "game/gym/effects/special_effect_map.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/model/level_support.h"
#include "game/gym/model/object_kinds.h"
#include "game/music/music_playlist.h"
#include "game/profile/game_profile.h"
#include "game/profile/story_progress.h"

using level_support::SetStateInt;
using story_progress::kLastStoryDay;

namespace {

// The counters the gym objects count up during play, in the order the level's record
// reports them. The record's layout is fixed for whoever reads it, so a statistic a new
// item row names is reset with these each level (below) but not reported.
constexpr const char* kPlayCounters[] = {
    "ColorMatching",   "PersonnalTraining", "SweatingSolve",   "SnackGiven",   "PersonnalTrainingChain",
    "JuiceRequestChainingChain", "TvRequestChain", "BrokenRequestChain", "TowelRequestChain", "WaterGiven",
    "JuiceRequest",    "JuiceGiven",        "BrokenRequested", "BrokenRepaired", "TvRequested",
    "TvAnswered",      "TowelRequested",    "TowelGiven"};
constexpr const char* kCustomerCounters[] = {"TotalCustomersLostInQueue", "TotalCustomersLostOnMachine",
                                             "CustomersEnergy1", "CustomersEnergy2"};
// What the day saw that only its lost card tells; the record does not report them.
constexpr const char* kLostCardCounters[] = {level_support::kShowerBreakdowns, level_support::kTowelsMissed};

int PlayerInt(const str& key, int defaultValue) {
  TGameProfile* profile = GetGameProfile();
  return profile ? profile->GetPlayerInt(key, defaultValue) : defaultValue;
}

void SetPlayerInt(const str& key, int value) {
  if (TGameProfile* profile = GetGameProfile()) profile->SetPlayerInt(key, value);
}

// A play statistic counted this level (see kCustomerCounters and kLostCardCounters), 0 when
// unset.
int StatisticOf(const char* key) { return std::atoi(level_support::GetState(key).c_str()); }

str DayScoreKey(int venue, int day) { return str::Format("Score%d.%d", venue, day); }

void SendRecord(const char* key, const str& value) { level_support::SetState(key, value.c_str()); }
void SendRecord(const char* key, int value) { SendRecord(key, str::Format("%d", value)); }

// The statistics the item rows name that the record does not report, without their "++".
std::vector<str> ItemStatisticsBeyondTheRecord() {
  std::vector<str> keys;
  auto add = [&](const char* statistic) {
    if (!statistic) return;
    str key(statistic);
    if (key.Find("++") == 0) key = key.Substr(2);
    for (const char* reported : kPlayCounters)
      if (key == reported) return;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  };
  for (const TItemKindInfo& item : AllItemKinds()) {
    add(item.givenStatistic);
    add(item.chainStatistic);
    add(item.requestChainStatistic);
    add(item.unaskedStatistic);
    add(item.requestStatistic);
  }
  return keys;
}

// The result card takes the screen however the day ended (the last customer gone, a loss, a
// developer key in the middle of a tutorial step): no button of the level stays over it.
void HideLevelButtons(TGame& game) {
  for (const char* name : {"menu", "skiptutorial", "ContinueTutorial"}) game.HideButton(str(name));
}

// Nothing said during play outlives the day onto its card: what the effects still say (the
// goal lost as the last customer walked out) fades as the card slides in, and the tag by the
// door is down however the day ended.
void SilencePlayForTheCard(TGame& game) {
  game.Model().GetSpecialEffects().FadeOutAll(TGame::kEffectsMakeWayS);
  if (game.Model().GetWaitingLine()) game.Model().GetWaitingLine()->CloseForTheDay();
}

}  // namespace

void TGame::WonUpdate(int32_t step) {
  if (!dialog_->GetParent()) {
    model_->SetResult(kResultWon);
    ReportLevelStatistics();
    SaveLevelScore();
    const int total = SumStoryScores(true);
    SetPlayerInt(prefs_key::kTotalScore, total);
    HideLevelButtons(*this);
    SilencePlayForTheCard(*this);
    dialog_->ShowMode(TLevelDialog::kWon);
    dialog_->SetScores(GetScore(), model_->GetPassGoal(), model_->GetExpertGoal(), false);
    dialog_->SetCounts(model_->GetCustomerTally(0), model_->GetCustomerTally(1));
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
    model_->SetResult(kResultLost);
    ReportLevelStatistics();
    if (model_->GetKesh()) model_->GetKesh()->Halt();
    // A story day keeps the score of a try that won it: a lost try's would stand in the total
    // once a later try won the day with fewer points.
    if (model_->IsEndless()) SaveLevelScore();
    HideLevelButtons(*this);
    SilencePlayForTheCard(*this);
    dialog_->ShowMode(TLevelDialog::kLost);
    dialog_->SetScores(GetScore(), model_->GetPassGoal(), model_->GetExpertGoal(), false);
    if (model_->IsEndless())
      dialog_->SetEndlessRun(model_->GetLevel(), GetBestScore());
    else
      dialog_->SetWhatHappened({.walkedOutInLine = StatisticOf("TotalCustomersLostInQueue"),
                                .walkedOutAtMachine = StatisticOf("TotalCustomersLostOnMachine"),
                                .showerBreakdowns = StatisticOf(level_support::kShowerBreakdowns),
                                .towelsMissed = StatisticOf(level_support::kTowelsMissed),
                                .matInGym = std::any_of(model_->GetMachines().begin(), model_->GetMachines().end(),
                                                        [](const auto& machine) {
                                                          return machine->GetWorkOutType() == kWorkoutMat;
                                                        })});
    AddChild(std::move(dialogHolder_), false);
    dialog_->SetCounts(model_->GetCustomerTally(0), model_->GetCustomerTally(1));
    if (model_->IsEndless()) EnterRunInHiscores();
  }
  dialog_->Animate(step);
}

void TGame::ResetLevelStatistics() {
  level_support::SetState("PlayTime", "restart");
  level_support::SetState("TutorialTime", "restart");
  for (const char* key : kPlayCounters) SetStateInt(key, 0);
  for (const char* key : kCustomerCounters) SetStateInt(key, 0);
  for (const char* key : kLostCardCounters) SetStateInt(key, 0);
  for (const str& key : ItemStatisticsBeyondTheRecord()) SetStateInt(key.c_str(), 0);
}

void TGame::ReportLevelStatistics() {
  const str label = str::Format("%d.%d", model_->GetVenue(), model_->GetLevel());
  SendRecord("begin-status", str("LevelCompleteStory"));
  SendRecord("add-value", label);
  SendRecord("add-timer", str("PlayTime"));
  SendRecord("add-value", model_->GetResultKind());
  SendRecord("add-timer", str("TutorialTime"));
  SendRecord("add-value", model_->GetTutorialOutcome());
  SendRecord("add-value", GetScore());
  SendRecord("add-value", 0);
  SendRecord("add-value", GetScore() >= model_->GetExpertGoal() ? 1 : 0);
  for (const char* key : kPlayCounters) SendRecord("add-state", str(key));
  SendRecord("end-status", str("LevelCompleteStory"));
  SendRecord("begin-status", str("LevelCustomerStory"));
  SendRecord("add-value", label);
  SendRecord("add-value", model_->GetWaitingLine() ? model_->GetWaitingLine()->GetScheduledCount() : 0);
  for (const char* key : kCustomerCounters) SendRecord("add-state", str(key));
  SendRecord("end-status", str("LevelCustomerStory"));
}

void TGame::SaveLevelScore() {
  if (model_->IsEndless()) {
    const int score = GetBestScore();
    const str key = str::Format("ArcadeScore%d", model_->GetVenue());
    if (score > PlayerInt(key, 0)) SetPlayerInt(key, score);
    return;
  }
  const int score = GetScore();
  const str key = DayScoreKey(model_->GetVenue(), model_->GetLevel());
  if (score > PlayerInt(key, 0)) SetPlayerInt(key, score);
  if (score >= model_->GetExpertGoal())
    SetPlayerInt(str::Format("Expert%d.%d", model_->GetVenue(), model_->GetLevel()), 1);
}

void TGame::EnterRunInHiscores() {
  const int best = SumStoryScores(true);
  TGameProfile* profile = GetGameProfile();
  if (profile && best > 0 && best >= profile->Hiscores().GetEligibleScore()) profile->Hiscores().LogScore(best);
}

int TGame::SumStoryScores(bool includeCurrent) {
  if (model_->IsEndless()) return GetBestScore();
  // The profile keeps the furthest venue and day within the game's, so the sum reads a few
  // dozen scores at most; each may be as large as a score can be, so the total stops at int's end.
  const int lastVenue = PlayerInt(prefs_key::kLastMap, 1);
  const int lastLevel = PlayerInt(prefs_key::kLastLevel, 1);
  int total = 0;
  for (int venue = 1; venue <= lastVenue; ++venue) {
    const int levels = venue < lastVenue ? 11 : lastLevel;
    for (int level = 1; level <= levels; ++level) total = AddClamped(total, PlayerInt(DayScoreKey(venue, level), 0));
  }
  const int currentVenue = model_->GetVenue();
  const int currentLevel = model_->GetLevel();
  const bool beyond = currentVenue > lastVenue || (currentVenue == lastVenue && currentLevel > lastLevel);
  if (includeCurrent && beyond) total = AddClamped(total, PlayerInt(DayScoreKey(currentVenue, currentLevel), 0));
  return total;
}

void TGame::SaveProgress() {
  const int lastVenue = PlayerInt(prefs_key::kLastMap, 1);
  const int lastLevel = PlayerInt(prefs_key::kLastLevel, 1);
  // The furthest level stays within the venue's story: winning the last level records no
  // level beyond it.
  const int reached = model_->GetLevel() > kLastStoryDay ? kLastStoryDay : model_->GetLevel();
  if (lastVenue < model_->GetVenue() || (lastVenue == model_->GetVenue() && reached >= lastLevel)) {
    SetPlayerInt(prefs_key::kLastMap, model_->GetVenue());
    SetPlayerInt(prefs_key::kLastLevel, reached);
  }
  SetPlayerInt(prefs_key::kCurrentMap, model_->GetVenue());
  SetPlayerInt(prefs_key::kCurrentLevel, model_->GetLevel());
}

void TGame::PlayEndEffect() {
  // The day is over: what the effects still say (the call to tidy up, a goal reached) gives
  // way to its cheer, the whole game's on the story's last day.
  model_->GetSpecialEffects().FadeOutAll(kEffectsMakeWayS);
  str script = model_->GetVenue() == story_progress::kStoryVenue && model_->GetLevel() == kLastStoryDay
                   ? str("fx/fx_end_of_game_fullscreen.lua")
                   : str::Format("fx/fx_end_of_level_%d_fullscreen.lua", model_->GetVenue());
  model_->GetSpecialEffects().PlayScript(script, nullptr);
  if (GetScore() >= model_->GetExpertGoal())
    model_->GetSpecialEffects().PlayScript(script.Substr(0, script.length() - 4) + "_expert.lua", nullptr);
}
