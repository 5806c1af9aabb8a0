#include "game/profile/profile_script_bindings.h"

#include "game/profile/game_profile.h"

TScriptBinding<TGameProfile> BindProfileScriptFunctions(lua_State* L, TGameProfile& profile) {
  using P = TGameProfile;
  TScriptBinding<P> binding(L, profile);
  binding.Method("ToggleFullScreen", &P::ToggleFullScreen);
  binding.Method("ToggleSoundMute", &P::ToggleSoundMute);
  binding.Method("SetCurrentGameMode", &P::SetCurrentGameMode);
  binding.Method("GetNumUsers", &P::GetNumUsers);
  binding.Method("GetCurrentGameMode", &P::GetCurrentGameMode);
  binding.Method("SetDifficultyLevel", &P::SetDifficultyLevel);
  binding.Method("GetDifficultyLevel", &P::GetDifficultyLevel);
  binding.Method("CreateNewUser", &P::CreateNewUser);
  binding.Method("SetCurrentUser", &P::SetCurrentUser);
  binding.Method("ChangeCurrentUserName", &P::ChangeCurrentUserName);
  binding.Method("DeleteUser", &P::DeleteUser);
  binding.Method("IsNameInUse", &P::IsNameInUse);
  binding.Method("QuitToMainMenu", &P::QuitToMainMenu);
  binding.Method("LogHighScore", &P::LogHighScore);
  binding.Method("NumMedalsToSubmit", &P::NumMedalsToSubmit);
  binding.Method("GetMedalName", &P::GetMedalName);
  binding.Method("NumEarnedMedals", &P::NumEarnedMedals);
  binding.Method("GetQZMedalName", &P::GetQZMedalName);
  binding.Method("GetMedalType", &P::GetMedalType);
  binding.Method("GetMedalGameMode", &P::GetMedalGameMode);
  binding.Method("GetMedalGameData", &P::GetMedalGameData);
  binding.Method("GetQZGameModeName", &P::GetQZGameModeName);
  binding.Method("GetSetupString", &P::GetSetupString);
  binding.Method("GetHighScoreMode", &P::GetHighScoreMode);
  binding.Method("GetCurrentVenueNow", &P::GetCurrentVenueNow);
  binding.Method("StopComicMusic", &P::StopComicMusic);
  binding.Method("StartComicMusic", &P::StartComicMusic);
  binding.Method("LaunchPrivacyPolicy", &P::LaunchPrivacyPolicy);
  // What the player windows need to show the players.
  binding.Method("GetUserName", &P::GetUserName);
  binding.Method("GetCurrentUserIndex", &P::GetCurrentUserIndex);
  binding.Method("GetCurrentUserName", &P::GetCurrentUserName);
  return binding;
}
