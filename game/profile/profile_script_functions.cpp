// The profile's script functions: globals of the window script's state, each bound to
// this profile, and removed again when it goes so no script reaches a deleted profile.
#include "core/base/log.h"
#include "core/script/native_function.h"
#include "game/profile/game_profile.h"

namespace {

constexpr const char* kFunctionNames[] = {
    "ToggleFullScreen",   "ToggleSoundMute",  "SetCurrentGameMode",    "GetNumUsers",
    "GetCurrentGameMode", "SetDifficultyLevel", "GetDifficultyLevel",  "CreateNewUser",
    "SetCurrentUser",     "ChangeCurrentUserName", "DeleteUser",       "IsNameInUse",
    "QuitToMainMenu",     "LogHighScore",     "NumMedalsToSubmit",     "GetMedalName",
    "NumEarnedMedals",    "GetQZMedalName",   "GetMedalType",          "GetMedalGameMode",
    "GetMedalGameData",   "GetQZGameModeName", "GetSetupString",       "GetHighScoreMode",
    "GetCurrentVenueNow", "StopComicMusic",   "StartComicMusic",       "LaunchPrivacyPolicy",
    // Beyond the list above: what the player windows need to show the players.
    "GetUserName",        "GetCurrentUserIndex", "GetCurrentUserName",
};

}  // namespace

void TGameProfile::RegisterScriptFunctions() {
  lua_State* L = host_->GetScriptState();
  if (!L) {
    DebugLog("TGameProfile: no window script; the profile's script functions are not registered");
    return;
  }
  using P = TGameProfile;
  RegisterLuaMethod(L, "ToggleFullScreen", this, &P::ToggleFullScreen);
  RegisterLuaMethod(L, "ToggleSoundMute", this, &P::ToggleSoundMute);
  RegisterLuaMethod(L, "SetCurrentGameMode", this, &P::SetCurrentGameMode);
  RegisterLuaMethod(L, "GetNumUsers", this, &P::GetNumUsers);
  RegisterLuaMethod(L, "GetCurrentGameMode", this, &P::GetCurrentGameMode);
  RegisterLuaMethod(L, "SetDifficultyLevel", this, &P::SetDifficultyLevel);
  RegisterLuaMethod(L, "GetDifficultyLevel", this, &P::GetDifficultyLevel);
  RegisterLuaMethod(L, "CreateNewUser", this, &P::CreateNewUser);
  RegisterLuaMethod(L, "SetCurrentUser", this, &P::SetCurrentUser);
  RegisterLuaMethod(L, "ChangeCurrentUserName", this, &P::ChangeCurrentUserName);
  RegisterLuaMethod(L, "DeleteUser", this, &P::DeleteUser);
  RegisterLuaMethod(L, "IsNameInUse", this, &P::IsNameInUse);
  RegisterLuaMethod(L, "QuitToMainMenu", this, &P::QuitToMainMenu);
  RegisterLuaMethod(L, "LogHighScore", this, &P::LogHighScore);
  RegisterLuaMethod(L, "NumMedalsToSubmit", this, &P::NumMedalsToSubmit);
  RegisterLuaMethod(L, "GetMedalName", this, &P::GetMedalName);
  RegisterLuaMethod(L, "NumEarnedMedals", this, &P::NumEarnedMedals);
  RegisterLuaMethod(L, "GetQZMedalName", this, &P::GetQZMedalName);
  RegisterLuaMethod(L, "GetMedalType", this, &P::GetMedalType);
  RegisterLuaMethod(L, "GetMedalGameMode", this, &P::GetMedalGameMode);
  RegisterLuaMethod(L, "GetMedalGameData", this, &P::GetMedalGameData);
  RegisterLuaMethod(L, "GetQZGameModeName", this, &P::GetQZGameModeName);
  RegisterLuaMethod(L, "GetSetupString", this, &P::GetSetupString);
  RegisterLuaMethod(L, "GetHighScoreMode", this, &P::GetHighScoreMode);
  RegisterLuaMethod(L, "GetCurrentVenueNow", this, &P::GetCurrentVenueNow);
  RegisterLuaMethod(L, "StopComicMusic", this, &P::StopComicMusic);
  RegisterLuaMethod(L, "StartComicMusic", this, &P::StartComicMusic);
  RegisterLuaMethod(L, "LaunchPrivacyPolicy", this, &P::LaunchPrivacyPolicy);
  RegisterLuaMethod(L, "GetUserName", this, &P::GetUserName);
  RegisterLuaMethod(L, "GetCurrentUserIndex", this, &P::GetCurrentUserIndex);
  RegisterLuaMethod(L, "GetCurrentUserName", this, &P::GetCurrentUserName);
}

void TGameProfile::UnregisterScriptFunctions() {
  lua_State* L = host_->GetScriptState();
  if (!L) return;
  for (const char* name : kFunctionNames) UnregisterLuaFunction(L, name);
}
