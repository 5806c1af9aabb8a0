#include "game/app/play_statistics.h"

#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/script/game_state.h"

void DefinePlayStatistics() {
  TGameState* state = TGameState::GetGameState();
  if (!state) return;
  state->SetStateInt("SessionTime", 1);
  state->SetState("begin-session", "SessionData");
  state->SetState("add-value", TPlatform::GetConfig(setting::kVersion, ""));
  for (const char* timer : {"SessionTime", "StoryModeSessionTime", "MainMenuScreenTime", "ComicScreenTime",
                            "HelpScreenTime", "UpgradeScreenTime"})
    state->SetState("add-timer", timer);
  state->SetState("end-session", "SessionData");
  for (int minutes : {15, 30, 45, 59}) {
    str elapsed;
    elapsed.Printf("(%d)", minutes);
    str progress;
    progress.Printf("Progress-%d", minutes);
    state->SetState("begin-elapsed" + elapsed, progress);
    state->SetState("add-state", "LatestLevelStory");
    state->SetState("add-timer", "StoryModeSessionTime");
    state->SetState("end-elapsed" + elapsed, progress);
  }
  state->SetState("LatestLevelStory", "1.1");
}
