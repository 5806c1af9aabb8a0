#include "game/screens/options_window.h"

#include "core/app/platform.h"
#include "core/sound/sound_manager_interface.h"
#include "core/ui/button.h"
#include "core/ui/message.h"
#include "core/ui/modal_window.h"
#include "core/ui/slider.h"
#include "core/ui/text_window.h"
#include "game/profile/game_profile.h"
#include "game/screens/options_script_bindings.h"
#include "game/screens/screen_helpers.h"

namespace {

constexpr const char* kEffectsSlider = "sfxlevelslider";
constexpr const char* kMusicSlider = "musiclevelslider";
constexpr const char* kFullScreenToggle = "fullscreen";
constexpr const char* kMuteToggle = "mutebox";
constexpr const char* kNote = "fullscreennote";
// Shown in the mute toggle's place while there is no sound device to switch.
constexpr const char* kNoSoundDeviceLine = "nosounddevice";
constexpr const char* kSliderLabels[] = {"sfxlabel", "musiclabel"};

TSoundManagerInterface* Sound() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetSoundManager() : nullptr;
}

// A toggle's face barely changes when it is pressed in: its caption says how it stands.
void ShowToggle(TWindow* root, const char* name, bool on, const char* caption) {
  auto* button = FindInTreeAs<TButton>(root, name);
  if (!button) return;
  button->SetToggleState(on);
  button->SetLabel(LookUpText(caption));
}

}  // namespace

std::unique_ptr<TWindow> TOptions::ClassId() { return std::make_unique<TOptions>(); }

TOptions::TOptions() : scriptFunctions_(BindOptionsScriptFunctions(GetGameScriptState(), *this)) {}

TOptions::~TOptions() { scriptFunctions_.Unbind(GetGameScriptState()); }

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
  ShowSettingStates();
  if (auto* slider = FindInTreeAs<TSlider>(root, kEffectsSlider))
    slider->SetValue(profile->GetPlayerInt(prefs_key::kSoundLevel, kDefaultLevel) / 1000.0f, true);
  if (auto* slider = FindInTreeAs<TSlider>(root, kMusicSlider))
    slider->SetValue(profile->GetPlayerInt(prefs_key::kMusicLevel, kDefaultLevel) / 1000.0f, true);
}

bool TOptions::OnAnimate() {
  ShowSettingStates();
  return true;
}

void TOptions::ShowSettingStates() {
  TGameProfile* profile = GetGameProfile();
  if (!profile) return;
  ShownStates now;
  now.fullScreen = profile->IsFullScreen();
  now.soundOff = profile->GetPlayerInt(prefs_key::kSoundOff, 0) == 1;
  now.soundDevice = profile->HasSoundDevice();
  // A pressed toggle flips itself after its command ran; the next look puts it right.
  TWindow* root = TreeRoot(this);
  auto* fullScreen = FindInTreeAs<TButton>(root, kFullScreenToggle);
  auto* mute = FindInTreeAs<TButton>(root, kMuteToggle);
  const bool buttonsAgree = (!fullScreen || fullScreen->GetToggleState() == now.fullScreen) &&
                            (!mute || mute->GetToggleState() == now.soundOff);
  if (shown_ == now && buttonsAgree) return;
  // The display changed after all (Alt+Enter, or a desktop that grew): an old reason is stale.
  if (shown_ && shown_->fullScreen != now.fullScreen) ShowNote(nullptr);
  shown_ = now;
  ShowToggle(root, kFullScreenToggle, now.fullScreen,
             now.fullScreen ? "options_fullscreen_is_on" : "options_fullscreen_is_off");
  ShowToggle(root, kMuteToggle, now.soundOff, now.soundOff ? "options_sound_is_off" : "options_sound_is_on");
  ShowSoundControls(root, now.soundDevice);
}

void TOptions::ShowSoundControls(TWindow* root, bool soundDevice) {
  // Without a device there is nothing to switch: a plain line says so where the toggle
  // stood, and the volumes are dimmed. The stored settings stay for a start with a device.
  ShowWindow(FindInTree(root, kMuteToggle), soundDevice);
  ShowWindow(FindInTree(root, kNoSoundDeviceLine), !soundDevice);
  for (const char* name : {kEffectsSlider, kMusicSlider})
    if (auto* slider = FindInTreeAs<TSlider>(root, name)) slider->SetEnabled(soundDevice);
  const float labelAlpha = soundDevice ? 1.0f : TSlider::kDisabledAlpha;
  for (const char* name : kSliderLabels)
    if (TText* label = CastToText(FindInTree(root, name))) label->SetDrawAlpha(labelAlpha);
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

void TOptions::SwitchFullScreen() {
  TGameProfile* profile = GetGameProfile();
  if (!profile) return;
  const bool leavingFullScreen = profile->IsFullScreen();
  if (profile->ToggleFullScreen()) {
    ShowNote(nullptr);
    return;
  }
  // The toggle's caption keeps saying how the display stands; the note says why it stays.
  ShowNote(leavingFullScreen && !profile->WindowFitsDesktop() ? "options_window_needs_larger_desktop"
                                                              : "options_display_cannot_switch");
}

void TOptions::ShowNote(const char* label) {
  if (TText* note = CastToText(FindInTree(TreeRoot(this), kNote))) note->SetText(label ? LookUpText(label) : str());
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
