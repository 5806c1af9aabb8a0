#include "game/profile/profile_host.h"

#include "core/app/platform.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"

void TPlatformProfileHost::SetDisplay(int width, int height, bool fullScreen) {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplay(width, height, fullScreen);
}

bool TPlatformProfileHost::IsFullScreen() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform != nullptr && platform->IsFullScreen();
}

bool TPlatformProfileHost::SetFullScreen(bool on) {
  TPlatform* platform = TPlatform::GetInstance();
  return platform != nullptr && platform->SetFullScreen(on);
}

bool TPlatformProfileHost::WindowFitsDesktop() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform == nullptr || platform->WindowFitsDesktop();
}

TSoundManagerInterface* TPlatformProfileHost::GetSoundManager() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetSoundManager() : nullptr;
}

TWindowManager* TPlatformProfileHost::GetWindowManager() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetWindowManager() : nullptr;
}

lua_State* TPlatformProfileHost::GetScriptState() {
  TWindowManager* manager = GetWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

void TPlatformProfileHost::OpenBrowser(const str& url) {
  if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenBrowser(url);
}
