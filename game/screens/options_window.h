#pragma once
// TOptions ("OptionsWindow"): the options screen's window. It shows the player's stored
// settings on the screen's toggles and sliders, lets slider moves be heard at once, and
// gives the script SaveVolumes to keep the slider positions.

#include <memory>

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

  // Stores both sliders' positions (0 to 1000) for the current player.
  void SaveVolumes();
};
