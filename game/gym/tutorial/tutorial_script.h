#pragma once
// The tutorial table of a story level, read from the game's "tutorial" script table into
// steps of instructions. Reading is strict: a step with an unknown command, a missing or
// unknown name, a value of the wrong type or a count that does not match its instructions
// is logged (one line per fault) and left out, so the rest of the tutorial still runs.

#include <cstdint>
#include <vector>

#include "core/base/str.h"

struct lua_State;

// The instruction commands, numbered as the script names them.
enum TTutorialCommand : int {
  kCmdNone = 0,
  kCmdOverview = 1,
  kCmdGoMachine,
  kCmdShowMachine,
  kCmdCardioPause,
  kCmdClickStation,
  kCmdClickCustomer,
  kCmdClickMachine,
  kCmdPauseShowing,
  kCmdClickObject,
  kCmdPickFloorItem,
  kCmdGoShower,
  kCmdReadyToPay,
  kCmdIsLevelDirty,
  kCmdRequestStop,
  kCmdIsSweat,
  kCmdIsDisaster,
  kCmdClickShower,
  kCmdShowStation,
  kCmdOverviewMachine,
  kCmdClickDisaster,
  kCmdClickTV,
  kCmdPickInStation,
  kCmdRepairShower,
  kCmdShinyToolBox,
  kCmdUnShinyToolBox,
  kCmdCount = kCmdUnShinyToolBox,
};

// One instruction's parameters. Sets hold one bit per name of the matching name table.
struct TTutorialInstruction {
  int command = kCmdNone;
  uint32_t customers = 0;
  uint32_t machines = 0;
  uint32_t stations = 0;
  uint32_t items = 0;
  // Threshold, duration, request kind, disaster kind or shower index, by command.
  int32_t value = 0;
  // The "continue" flag: the hint waits for the continue button.
  bool withContinue = false;
};

struct TTutorialPicture {
  str image;
  int x = 0;
  int y = 0;
};

struct TTutorialStep {
  std::vector<TTutorialInstruction> instructions;  // the front one is in progress
  str position;
  bool arrowsEnabled = true;
  bool keepBubble = false;
  int textNumber = 0;
  int occurrence = 0;
  std::vector<TTutorialPicture> pictures;
};

struct TTutorialScript {
  int skipLevelLimit = 0;
  int upgradeSteps = 0;
  bool userRestriction = false;
  int unrestrictedCount = 0;
  std::vector<TTutorialStep> steps;
};

namespace tutorial_names {

// The command number of a script name, kCmdNone when unknown.
int CommandNumber(const str& name);
const char* CommandName(int command);
// Bit of the name in its table, -1 when unlisted. Machines and stations have two
// spellings: the word the script uses and the object's name without its upgrade digit;
// items are the word and their kind.
int CustomerTypeBit(const str& name);
int MachineWordBit(const str& word);
int MachineObjectBit(const str& objectName);
int StationWordBit(const str& word);
int StationObjectBit(const str& objectName);
int ItemBit(const str& name);
int ItemKindBit(int kind);
// Request kind of a "RequestStop" word (-1 unknown) and disaster kind (0 unknown).
int RequestKind(const str& word);
int DisasterKind(const str& word);

}  // namespace tutorial_names

// Reads "tutorial"."Venue<venue>"."Level<level>" from the script's globals. False, with
// nothing logged, when the level has no table; faults inside it are logged and skipped.
bool ReadTutorialScript(lua_State* L, int venue, int level, TTutorialScript* out);
