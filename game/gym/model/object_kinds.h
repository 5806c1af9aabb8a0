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

// What a customer does with an item handed over. The customer has one reaction per use;
// items of one use differ only by the numbers and texts of their rows.
enum class TItemUse : int {
  kNone,     // never handed to a customer (the toolbox mends a machine instead)
  kDrink,    // energy; scores when the customer was short of it; the empty one is left behind
  kDry,      // ends sweating and any request; the used one is left behind
  kBoost,    // energy and a push to the goals, ends its own request; nothing is left
  kPowerUp,  // full energy or every goal done; nothing is left
};

// How a station hands out its items; the station and the heroine behave by it.
enum class TStationStyle : int {
  kShelf,    // a stock she takes from and brings used items back to
  kBar,      // makes items on a timer and keeps them for the customers who asked
  kCounter,  // makes one item at a time, which waits on the counter to be picked up
};

// Where an item's icon sits in the request bubble; the icon's frame is the item's kind.
struct TBubblePlace {
  int x, y;
};

struct TItemKindInfo {
  ItemKind kind;
  const char* name;
  // The word the tutorial script names the item by (also as a request).
  const char* word;
  // The item's animation as a station (or the level, for the toolbox) shows it.
  const char* art;
  // Starts on its waiting frame (an item that waits where it lies for the heroine).
  bool arrivesWaiting;
  // Keeps its waiting look in her hand (it has no used look).
  bool keepsWaitingLook;
  // Has a glow; a big glow is drawn at twice the size; a lit glow shows from the start.
  bool glows, bigGlow, glowLit;
  TItemUse use;
  // Score for handing it over: tuning value, score type, caption label; no tuning value
  // where the use scores in its own way or not at all.
  float TGameTuning::*points;
  int scoreType;
  const char* scoreLabel;
  // A customer asks for the item (request number = kind) at the progress thresholds of
  // this key of its level entry; null for an item nobody asks for. The request is
  // counted under the statistic.
  const char* requestEvent;
  const char* requestStatistic;
  // Asking for it breaks the customer's machine (the toolbox mends it).
  bool requestBreaksMachine;
  TBubblePlace bubble;
};

struct TStationKindInfo {
  StationKind kind;
  const char* name;
  int firstNumber, lastNumber;
  ItemKind item;
  TStationStyle style;
  // The word the tutorial script names the station by.
  const char* word;
  // The object kind tag the heroine and the tutorial tell stations by.
  int objectTag;
  // Places the layout has for items; 0 where the definition's unit count decides.
  int places;
  // Added to the station's column position.
  int offsetX;
  // Where an item stands on a station without a place table (water and towel have theirs).
  int itemX, itemY;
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
  // The heroine's line when she finds it empty; null for none.
  const char* emptyLabel;
  // She brings a fresh item back whenever it is empty (a shelf).
  bool freshBackWhenEmpty;
  // A bar's art: the item in the making (one frame per step) and the counter it stands on.
  const char* barMakingArt;
  const char* barCounterArt;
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
// The station entry with this object tag, or whose item this is; null when none is.
const TStationKindInfo* StationKindOfTag(int objectTag);
const TStationKindInfo* StationKindOfItem(int itemKind);
// The item entry with this tutorial word or art; null when none has it.
const TItemKindInfo* ItemKindOfWord(const char* word);
const TItemKindInfo* ItemKindOfArt(const char* art);

// The entry whose number range holds the definition number; null when none does.
const TStationKindInfo* StationKindOfNumber(int number);
const TMachineKindInfo* MachineKindOfNumber(int number);

// Every entry, in table order (for lookups by another key, and for the tests' walk).
struct TItemKindRange {
  const TItemKindInfo* begin() const;
  const TItemKindInfo* end() const;
};
struct TStationKindRange {
  const TStationKindInfo* begin() const;
  const TStationKindInfo* end() const;
};
inline TItemKindRange AllItemKinds() { return {}; }
inline TStationKindRange AllStationKinds() { return {}; }
