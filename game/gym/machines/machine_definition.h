#pragma once
// The gym objects' definitions and level entries.
//
// Machines, stations and showers all read their looks and numbers from the global script
// table "Machines", keyed by object name. The last character of a name is an upgrade digit:
// a name ending in 0 is a hidden placeholder that reads the definition of the same name
// ending in 1, and a name ending in 9 is a hidden special object stored under the name
// ending in 1. The level places each object by an entry holding its name and grid cell.

#include "core/base/str.h"

struct lua_State;

// One entry of the "Machines" table. Whole numbers are truncated; missing keys read 0.
struct TMachineDefinition {
  str assetPath;         // "sAssetPath": folder of the object's animations
  int kindNumber = 0;    // "nID"
  int workOutType = 0;   // "nWorkOutType"
  float modifier = 0;    // "fModifierLvl"
  int cost = 0;          // "nCost"
  float actionTime = 0;  // "nTimeAction", seconds
  float goalUnit = 0;    // "nGoalUnit"
  int numberUnit = 0;    // "nNumberUnit"
};

// A level entry that places a machine, station or shower: "sName", "nColumn", "nRow".
struct TGymObjectEntry {
  str name;
  int column = 0;
  int row = 0;
};

// The upgrade digit a name ends in: its last character read as a number (a non-digit, or
// an empty name, reads 0).
int UpgradeDigitOf(const str& name);
// The name with its last character replaced by `replacement` (nothing replaced when empty).
str WithLastCharacter(const str& name, const str& replacement);
// The name whose definition an object of this name reads: digit 0 reads the "...1" entry.
str DefinitionNameOf(const str& name);

// Reads "Machines"[name] from the script state into `out`. A missing table or entry, or a
// key of the wrong type, is logged; missing values stay 0 and the answer is false when
// there is no entry at all.
bool ReadMachineDefinition(lua_State* L, const str& name, TMachineDefinition* out);
// The same from the installed window manager's script (the game's data tables live there).
bool ReadMachineDefinition(const str& name, TMachineDefinition* out);

// Reads the entry at `index` of the stack (a table) into `out`; false when it is no table.
bool ReadGymObjectEntry(lua_State* L, int index, TGymObjectEntry* out);

// A script number as a whole number, truncated toward zero; NaN reads 0 and values beyond
// the 32-bit range stop at its ends (script data may hold anything).
int TruncateToInt(double value);
