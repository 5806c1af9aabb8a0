// The game's entry: writes the game's identity into the settings store and runs the game's
// main function on the real drivers.
#include "game/app/game_identity.h"
#include "game/app/game_main.h"
#include "game/app/startup_probe.h"
#include "game/program/run_on_drivers.h"

int main(int argc, char** argv) {
  MarkProgramStart();
  SetGameIdentity();
  return RunOnDrivers("brellum-zint", argc, argv, GameMain);
}
