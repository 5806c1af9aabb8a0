#pragma once
// TOptions ("OptionsWindow"): the options screen's window. It shows the player's stored
// settings on the screen's toggles and sliders, lets slider moves be heard at once, and
// gives the script SaveVolumes to keep the slider positions. The toggles' captions say how
// each setting stands now, read from the setting itself: Alt+Enter switches the display
// while the screen is open. Without a sound device there is no sound to switch: the line
// "nosounddevice" stands in the mute toggle's place and the volume sliders are dimmed. A
// switch the display refuses is explained on a note line under the toggles.

#include <memory>
#include <optional>

#include "core/script/script_binding.h"
#include "core/ui/window.h"

class TOptions : public TWindow {
 public:
  static std::unique_ptr<TWindow> ClassId();

  TOptions();
  ~TOptions() override;

  const char* GetClassName() const override { return "TOptions"; }
  bool IsKindOf(const void* classId) const override {
    return classId == ClassIdOf(&TOptions::ClassId) || TWindow::IsKindOf(classId);
  }
  void Init(TWindowStyle& style) override;
  void FinishInit(TWindowStyle& style) override;
  bool HandleMessage(TMessage* message) override;
  bool OnKeyDown(char, int) override { return false; }
  // Follows the settings as they change behind the screen's back.
  bool OnAnimate() override;

  // Stores both sliders' positions (0 to 1000) for the current player.
  void SaveVolumes();
  // The full-screen toggle's press: switches the display, or says on the note line why it
  // cannot (a desktop too small for the game's window keeps it full screen).
  void SwitchFullScreen();

 private:
  // What the toggles show: the display's mode, the player's mute and whether sound exists.
  struct ShownStates {
    bool fullScreen = false;
    bool soundOff = false;
    bool soundDevice = false;
    bool operator==(const ShownStates&) const = default;
  };
  // Sets the toggles and their captions to the settings, when these changed since shown.
  void ShowSettingStates();
  // The mute toggle, or the no-device line in its place, and the sliders live or dimmed.
  void ShowSoundControls(TWindow* root, bool soundDevice);
  // Shows the string table's text for `label` on the note line; null clears the line.
  void ShowNote(const char* label);

  std::optional<ShownStates> shown_;
  TScriptBinding<TOptions> scriptFunctions_;
};
