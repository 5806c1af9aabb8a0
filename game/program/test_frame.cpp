// The engine's test frame: the window layer on the real drivers, without the game's data.
// The window checks on a virtual X server drive it.
#include "core/app/platform.h"
#include "game/program/run_on_drivers.h"
#include "game/program/test_frame_main.h"

int main(int argc, char** argv) {
  TPlatform::SetConfig("gamename", "Brellum Zint");
  return RunOnDrivers("engine-test-frame", argc, argv, TestFrameMain);
}
