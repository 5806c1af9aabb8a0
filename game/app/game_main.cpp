#include "game/app/game_main.h"

#include "core/app/platform.h"
#include "core/io/file_names.h"
#include "core/io/string_table.h"
#include "core/render/renderer.h"
#include "core/script/game_state.h"
#include "core/script/native_function.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"
#include "game/app/command_switches.h"
#include "game/app/game_loop.h"
#include "game/app/game_window_types.h"
#include "game/app/level_hooks.h"
#include "game/app/play_statistics.h"
#include "game/app/startup_probe.h"
#include "game/asset_source/game_asset_source.h"
#include "game/assets/game_asset_maps.h"
#include "game/music/music_playlist.h"
#include "game/profile/game_profile.h"
#include "game/profile/online_hiscores.h"
#include "game/widgets/screen_pointer.h"

namespace {

constexpr const char* kDistributorLogo = "assets/splash/distributor_logo.jpg";

bool gInSplashScreen = false;

void InSplashScreen(bool on) { gInSplashScreen = on; }

bool IsAol() {
  TGameProfile* profile = GetGameProfile();
  return profile != nullptr && profile->GetPortalCode() == 2;
}

void SetRendererOption(const char* key, const char* value) {
  if (TRenderer* renderer = TRenderer::GetInstance()) renderer->SetRendererOption(key, value);
}

// What quitting now would end, for the quit question: "day" (a story day under way, which is
// not kept), "run" (an endless run, which keeps its best cash) or "" (nothing).
const char* LevelUnderWay() {
  TLevelHooks* hooks = GetLevelHooks();
  TWindowManager* manager = GetInstalledWindowManager();
  if (!hooks || !manager) return "";
  switch (hooks->UnderWay(manager->GetScreen())) {
    case TLevelUnderWay::kDay:
      return "day";
    case TLevelUnderWay::kRun:
      return "run";
    default:
      return "";
  }
}

TWindowScript* WindowScript(TPlatform* platform) {
  TWindowManager* manager = platform ? platform->GetWindowManager() : nullptr;
  return manager ? manager->GetScript() : nullptr;
}

}  // namespace

bool IsInSplashScreen() { return gInSplashScreen; }

str ChooseMainScript() {
  return FileExists(kDistributorLogo) ? str("scripts/mainloop_dl.lua") : str("scripts/mainloop.lua");
}

void ApplyCommandLine(const str& commandLine) {
  TGameProfile* profile = GetGameProfile();
  if (profile) profile->SetPortalCode(ParsePortalSwitches(commandLine));
  if (TGameState* state = TGameState::GetGameState()) state->SetState("cmdline", commandLine);
  const int hiscoreMode = ParseHiscoreSwitch(commandLine);
  if (profile && hiscoreMode >= 0) profile->SetHiscoreMode(hiscoreMode);
}

void RegisterGameScriptFunctions() {
  TWindowManager* manager = GetInstalledWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (!script) return;
  RegisterLuaFunction(script->GetState(), "InSplashScreen", &InSplashScreen);
  RegisterLuaFunction(script->GetState(), "IsAol", &IsAol);
  RegisterLuaFunction(script->GetState(), "LevelUnderWay", &LevelUnderWay);
}

int GameMain(TPlatform* platform, const char* commandLine) {
  const str mainScript = ChooseMainScript();
  GameAssetMapsScope assetMaps;
  // The game's pieces load through the asset maps while the game runs.
  const TGameAssetSource previousSource =
      SetGameAssetSource(TGameAssetSource{&GetGameTexture, &GetGameAnimation, &GetGameSound});
  SetRendererOption("new_subtractive", "1");
  DefinePlayStatistics();
  if (TStringTable* strings = platform->GetStringTable())
    platform->SetWindowTitle(strings->GetString("windowtitle"));

  CreateGameProfile(std::make_unique<TPlatformProfileHost>(), std::make_unique<TOnlineHiscores>());
  GetGameProfile()->ApplyDisplaySettings();
  ApplyCommandLine(commandLine ? commandLine : "");

  ShowScreenPointer();
  SetRendererOption("texture_rectangle", "1");
  TWindowManager* windows = platform->GetWindowManager();
  if (windows) RegisterGameWindowTypes(*windows);
  RegisterGameScriptFunctions();
  // A main script that fails is logged by the script layer; the loop runs all the same.
  if (TWindowScript* script = WindowScript(platform)) script->RunScript(mainScript);

  TGameLoop loop(windows, GetGameProfile());
  if (IsStartupProbeRequested()) loop.EndAtFirstMenuFrame();
  TEvent event;
  do {
    event = TEvent();
    platform->GetEvent(event);
  } while (loop.Turn(event));

  DeleteGameProfile();
  // The playlist lives for the whole run, but its sounds must go before the sound manager.
  KRMusicManager::Get().ReleaseAll();
  SetGameAssetSource(previousSource);
  return 0;
}
