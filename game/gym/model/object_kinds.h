#pragma once
// The table of the gym's object kinds: every kind of machine, station and request item is
// declared once here, with its name, art, sounds, goal and rules. Code that behaves
// differently per kind reads the kind's entry instead of testing the kind.
//
// Machines and stations are known by the number ("nID") of their script definition; each kind
// owns a range of three numbers, one per upgrade. A number outside every range has no entry.

#include <span>

#include "core/base/rect.h"
#include "game/gym/model/game_tuning.h"
#include "game/gym/model/item_kind.h"
#include "game/gym/model/object_tags.h"

// Workout kinds of a goal, and of a machine ("nWorkOutType"): rowing works both goals at once,
// the mat none (a customer rests there).
constexpr int kNoGoal = -1;
constexpr int kGoalCardio = 1;
constexpr int kGoalStrength = 2;
constexpr int kWorkoutBoth = 3;
constexpr int kWorkoutMat = 4;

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

// Whether a customer leaves the item behind, used, for the heroine to bring back to its
// station (drinks and drying items); the others are used up.
constexpr bool LeavesUsedItem(TItemUse use) { return use == TItemUse::kDrink || use == TItemUse::kDry; }

// How a station hands out its items; the station and the heroine behave by it.
enum class TStationStyle : int {
  kShelf,    // a stock she takes from and brings used items back to: it refills only from
             // those, so it suits an item a customer leaves behind
  kBar,      // makes items on a timer and keeps them for the customers who asked; the only
             // style whose items carry a workout push (the definition's "nGoalUnit")
  kCounter,  // makes one item at a time, which waits on the counter to be picked up
};

// Where an item's icon sits in the request bubble; the icon's frame is the item's kind.
struct TBubblePlace {
  int x, y;
};

// Where an item stands on its station, relative to the station.
struct TItemPlace {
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
  // Score for handing it over: tuning value, score type (score_types.h), caption label; no
  // tuning value where the use scores in its own way or not at all. The toolbox's type is
  // the repair's, which the heroine scores.
  float TGameTuning::*points;
  int scoreType;
  const char* scoreLabel;
  // Statistics (game-state keys, "++" to count one up; null for none). The scoreboard
  // counts the item as given each time points of its score type are added, and a chain
  // when such points extend one; an item whose type is kScoreUnchained (shared with other
  // scorers) is counted as given by the customer who takes it instead. A request chain is
  // counted by the customer when the item it asked for extends a chain.
  const char* givenStatistic;
  const char* chainStatistic;
  const char* requestChainStatistic;
  // Counted when a customer who asked for something else takes it (a towel for sweat).
  const char* unaskedStatistic;
  // A customer asks for the item (request number = kind) at the progress thresholds of
  // this key of its level entry; null for an item nobody asks for. The request is
  // counted under the statistic.
  const char* requestEvent;
  const char* requestStatistic;
  // The string-table label of what the heroine says when she comes to a customer who asks
  // for the item without it (and so hands nothing over); null for an item nobody asks for.
  const char* wantedLabel;
  // Asking for it breaks the customer's machine (the toolbox mends it).
  bool requestBreaksMachine;
  // The heroine mends a broken machine with it; it answers a press only while a machine is
  // broken, and her taking it is the level's business (the level keeps it, not a station).
  bool mendsMachines;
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
  // Where its items stand, by their index: a shelf has a place for each item it can hold
  // (the definition's unit count is cut to these), and its top upgrade (the last number)
  // may lay them out otherwise. Empty where every item stands at (itemX, itemY) and the
  // unit count alone decides.
  std::span<const TItemPlace> itemPlaces;
  std::span<const TItemPlace> topItemPlaces;
  // Added to the station's column position.
  int offsetX;
  // Where an item stands on a station without places (and where one handed back waits,
  // hidden, until it is placed).
  int itemX, itemY;
  // Where a press hits it, relative to its position; empty where only the item is hit.
  TRect hitArea;
  // The station's popup state uses the idle art instead of its own popup art.
  bool popupIsIdle;
  // Taking an item plays the running state once and pops the rest up after it, rather than
  // showing them in their places at once.
  bool popupAfterTake;
  // Every item handed back pops up, not only one to an empty station.
  bool popupAfterEveryReturn;
  // Makes its items on a timer (a start sound) rather than taking them back (a return sound).
  bool makesItems;
  // Taking back a used item scores as recycling: tuning value, score type, caption label.
  float TGameTuning::*recyclePoints;
  int recycleScoreType;
  const char* recycleLabel;
  // The heroine's line when she finds it empty; null for none.
  const char* emptyLabel;
  // Her line when she takes one of its items while holding one already (a player may have
  // meant the click to give that one back), and when she gives back one, or two, unused
  // items she holds; null for none.
  const char* secondLabel;
  const char* putBackLabel;
  const char* putBackBothLabel;
  // She brings a fresh item back whenever it is empty (a shelf).
  bool freshBackWhenEmpty;
  // A bar's art: the item in the making (one frame per step) and the counter it stands on.
  const char* barMakingArt;
  const char* barCounterArt;
  // The tutorial's line (within its step) when the heroine, asked to fetch another item,
  // holds this station's.
  int tutorialHoldingLine;
};

struct TMachineKindInfo {
  // The name of its objects (without the upgrade digit).
  const char* name;
  // The word the tutorial script names it by.
  const char* word;
  // Its definition numbers; none (first past last) for a kind the tutorial may name that
  // no definition has.
  int firstNumber, lastNumber;
  // The workout it gives: the customer's poses on it and the goals it fills follow it, and
  // its definitions' "nWorkOutType" (whom it takes) must say the same (the machine logs a
  // definition that does not, and goes by this).
  int goal;
  // Which of the machine's group sounds follows the seat sound when it takes a customer;
  // -1 for none (the seat sound plays alone).
  int soundGroup;
};

// The entry of a kind; null for a kind without one (kItemNone, kStationNone, any other value).
const TItemKindInfo* ItemKindInfo(int kind);
// Whether the item of this kind mends machines (false for no kind).
bool ItemMendsMachines(int kind);
const TStationKindInfo* StationKindInfo(StationKind kind);
// The station entry with this object tag, or whose item this is; null when none is.
const TStationKindInfo* StationKindOfTag(int objectTag);
const TStationKindInfo* StationKindOfItem(int itemKind);
// The item entry with this tutorial word; null when none has it.
const TItemKindInfo* ItemKindOfWord(const char* word);
// The item entry the scoreboard counts points of this score type for: the one row with the
// type, unless the type is kScoreUnchained; null when none is.
const TItemKindInfo* ItemKindOfScoreType(int scoreType);
// The station's place for its item of this index (for the top upgrade's number, its own
// layout); (itemX, itemY) for a station without places; an index past the places is logged
// and takes the nearest place.
TItemPlace StationItemPlace(const TStationKindInfo& station, int number, int index);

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
struct TMachineKindRange {
  const TMachineKindInfo* begin() const;
  const TMachineKindInfo* end() const;
};
inline TItemKindRange AllItemKinds() { return {}; }
inline TStationKindRange AllStationKinds() { return {}; }
inline TMachineKindRange AllMachineKinds() { return {}; }
