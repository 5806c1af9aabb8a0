#pragma once
// The table of the gym's object kinds: every kind of machine, station and request item is
// declared once here, with its name, art, sounds, goal and rules. Code that behaves
// differently per kind reads the kind's entry instead of testing the kind.
//
// Machines and stations are known by the number ("nID") of their script definition; each kind
// owns a range of three numbers, one per upgrade. A number outside every range has no entry.

#include "core/base/rect.h"
#include "game/gym/model/game_tuning.h"
#include "game/gym/model/item_kind.h"

// Workout kinds of a goal, and of a machine ("nWorkOutType"): rowing works both goals at once,
// the mat none (a customer rests there).
constexpr int kNoGoal = -1;
constexpr int kGoalCardio = 1;
constexpr int kGoalStrength = 2;
constexpr int kWorkoutBoth = 3;
constexpr int kWorkoutMat = 4;

// The water and towel stations' layouts have places for this many items.
constexpr int kWaterStationPlaces = 6;
constexpr int kTowelStationPlaces = 8;

enum StationKind : int { kStationNone, kStationWater, kStationTowel, kStationJuice, kStationSnack };

struct TItemKindInfo {
  ItemKind kind;
  const char* name;
  // The item's animation as a station shows it; null for an item no station gives.
  const char* art;
  // Starts on its waiting frame (an item that waits where it lies for the heroine).
  bool arrivesWaiting;
  // Has a glow; a big glow is drawn at twice the size; a lit glow shows from the start.
  bool glows, bigGlow, glowLit;
};

struct TStationKindInfo {
  StationKind kind;
  const char* name;
  int firstNumber, lastNumber;
  ItemKind item;
  // The object kind tag the heroine and the tutorial tell stations by.
  int objectTag;
  // Places the layout has for items; 0 where the definition's unit count decides.
  int places;
  // Added to the station's column position.
  int offsetX;
  // Where a press hits it, relative to its position; empty where only the item is hit.
  TRect hitArea;
  // The station's popup state uses the idle art instead of its own popup art.
  bool popupIsIdle;
  // Makes its items on a timer (a start sound) rather than taking them back (a return sound).
  bool makesItems;
  // Taking back a used item scores as recycling: tuning value, chain length, caption label.
  float TGameTuning::*recyclePoints;
  int recycleChain;
  const char* recycleLabel;
};

struct TMachineKindInfo {
  const char* name;
  int firstNumber, lastNumber;
  int goal;
  // Machines of one group count colour matches together; -1 for none.
  int colourGroup;
};

// The entry of a kind; null for a kind without one (kItemNone, kStationNone, any other value).
const TItemKindInfo* ItemKindInfo(int kind);
const TStationKindInfo* StationKindInfo(StationKind kind);
// The entry whose number range holds the definition number; null when none does.
const TStationKindInfo* StationKindOfNumber(int number);
const TMachineKindInfo* MachineKindOfNumber(int number);
