#include "game/app/game_window_types.h"

#include "core/base/log.h"
#include "core/ui/slider.h"
#include "core/ui/window_manager.h"
#include "game/app/game_level_hooks.h"
#include "game/gym/level/game.h"
#include "game/hiscores/hiscore_window.h"
#include "game/screens/main_menu.h"
#include "game/screens/options_window.h"
#include "game/screens/player_windows.h"
#include "game/sprite/gym_background_layer.h"
#include "game/widgets/game_button.h"
#include "game/xsell/xsell_window.h"

namespace {

const TGameWindowType kTypes[] = {
    {"GameWindow", &TGame::ClassId},
    {"MainMenu", &TMainMenu::ClassId},
    {"OptionsWindow", &TOptions::ClassId},
    {"Slider", &TSlider::ClassId},
    {"HiscoreWindow", &THiscore::ClassId},
    {"ChoosePlayerWindow", &TChoosePlayer::ClassId},
    {"TextEdit", &TCustomTextEdit::ClassId},
    {"KRButton", &KRButton::ClassId},
    {"EnterNameWindow", &TEnterName::ClassId},
    {"BrickGymLayerWindow", &BrickGymLayer::ClassId},
    {"XSellWindow", &TXSellWindow::ClassId},
};

}  // namespace

std::span<const TGameWindowType> GameWindowTypes() { return kTypes; }

int RegisterGameWindowTypes(TWindowManager& manager) {
  // The main loop reaches the level window through its hooks.
  SetLevelHooks(&GameLevelHooks());
  int registered = 0;
  for (const TGameWindowType& type : kTypes) {
    if (!type.creator) {
      DebugLog("The window type %s is not available yet", type.name);
      continue;
    }
    if (manager.RegisterWindowType(str(type.name), type.creator)) ++registered;
  }
  return registered;
}
