#include "game/screens/options_window.h"

#include "core/app/platform.h"
#include "core/script/native_function.h"
#include "core/sound/sound_manager_interface.h"
#include "core/ui/button.h"
#include "core/ui/message.h"
#include "core/ui/modal_window.h"
#include "core/ui/slider.h"
#include "game/profile/game_profile.h"
#include "game/screens/screen_helpers.h"

namespace {

constexpr const char* kEffectsSlider = "sfxlevelslider";
constexpr const char* kMusicSlider = "musiclevelslider";

TOptions* gBoundOptions = nullptr;

TSoundManagerInterface* Sound() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetSoundManager() : nullptr;
}

}  // namespace

std::unique_ptr<TWindow> TOptions::ClassId() { return std::make_unique<TOptions>(); }

TOptions::TOptions() {
  if (lua_State* L = GetGameScriptState()) {
    RegisterLuaMethod(L, "SaveVolumes", this, &TOptions::SaveVolumes);
    gBoundOptions = this;
  }
}

TOptions::~TOptions() {
  if (gBoundOptions != this) return;
  if (lua_State* L = GetGameScriptState()) UnregisterLuaFunction(L, "SaveVolumes");
  gBoundOptions = nullptr;
}

void TOptions::Init(TWindowStyle& style) {
  TWindow::Init(style);
  if (auto* modal = dynamic_cast<TModalWindow*>(GetModalAncestor())) modal->SetFocusChild(this);
  StartAnimTimer(20, true, true, false);
}

void TOptions::FinishInit(TWindowStyle& style) {
  TWindow::FinishInit(style);
  TGameProfile* profile = GetGameProfile();
  if (!profile) return;
  TWindow* root = TreeRoot(this);
  if (auto* button = FindInTreeAs<TButton>(root, "fullscreen")) button->SetToggleState(profile->IsFullScreen());
  if (auto* button = FindInTreeAs<TButton>(root, "mutebox"))
    button->SetToggleState(profile->GetPlayerInt(prefs_key::kSoundOff, 0) == 1);
  if (auto* slider = FindInTreeAs<TSlider>(root, kEffectsSlider))
    slider->SetValue(profile->GetPlayerInt(prefs_key::kSoundLevel, kDefaultLevel) / 1000.0f, true);
  if (auto* slider = FindInTreeAs<TSlider>(root, kMusicSlider))
    slider->SetValue(profile->GetPlayerInt(prefs_key::kMusicLevel, kDefaultLevel) / 1000.0f, true);
}

bool TOptions::HandleMessage(TMessage* message) {
  if (message->GetType() != kSliderValChanged) return false;
  const str& name = message->GetName();
  const bool effects = name == str(kEffectsSlider);
  if (!effects && name != str(kMusicSlider)) return false;
  auto* slider = FindInTreeAs<TSlider>(TreeRoot(this), effects ? kEffectsSlider : kMusicSlider);
  if (!slider) return false;
  if (TSoundManagerInterface* sound = Sound()) {
    if (effects) {
      sound->SetGroupVolume(kEffectsGroup, slider->GetValue());
      sound->SetGroupVolume(0, slider->GetValue());
    } else {
      sound->SetGroupVolume(kMusicGroup, slider->GetValue());
    }
  }
  return true;
}

void TOptions::SaveVolumes() {
  TGameProfile* profile = GetGameProfile();
  if (!profile) return;
  TWindow* root = TreeRoot(this);
  if (auto* slider = FindInTreeAs<TSlider>(root, kEffectsSlider))
    profile->SetPlayerInt(prefs_key::kSoundLevel, static_cast<int>(slider->GetValue() * 1000.0f));
  if (auto* slider = FindInTreeAs<TSlider>(root, kMusicSlider))
    profile->SetPlayerInt(prefs_key::kMusicLevel, static_cast<int>(slider->GetValue() * 1000.0f));
}
