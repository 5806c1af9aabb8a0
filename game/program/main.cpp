// The game's entry: writes the game's identity into the settings store and runs the game's
// main function on the real drivers, unless the command line only asks for the switches.
#include "game/app/game_identity.h"
#include "game/app/game_main.h"
#include "game/app/startup_probe.h"
#include "game/program/command_line_help.h"
#include "game/program/run_on_drivers.h"

int main(int argc, char** argv) {
  // Asked for its switches, the game says them and ends without opening a window.
  if (AsksForHelp(argc, argv)) {
    PrintCommandLineHelp("brellum-zint");
    return 0;
  }
  MarkProgramStart();
  SetGameIdentity();
  return RunOnDrivers("brellum-zint", argc, argv, GameMain);
}
