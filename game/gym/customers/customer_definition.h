#pragma once
// What a customer is made from: its type's definition in the script table "Customers" and
// the level's entry that brings one in ("CustomerEntry"). Both readers are plain functions
// of a table, so they can be tested and fuzzed without a level.
//
// Event strings list up to three progress thresholds, each followed by a comma ("10,20,");
// text after the last comma is ignored, and an unused slot holds kNoThreshold.

#include <array>

#include "core/base/str.h"
#include "game/gym/model/object_kinds.h"

class TLuaTable;

constexpr int kNoThreshold = -1;
constexpr int kThresholdSlots = 3;
using TThresholds = std::array<int, kThresholdSlots>;

constexpr int kGoalSlots = 3;

// One customer type, as read from "Customers"[type name]. A missing key reads as 0 (the art
// name as "").
struct TCustomerDefinition {
  // "sArtName": the type whose art folder this type wears (art of its own when "").
  str artName;
  int id = 0;
  int maxEnergy = 0;
  int startingEnergy = 0;
  std::array<int, kGoalSlots> goals{0, 0, 0};
  int favouriteMachine = 0;
  int sweaty = 0;
  int payment = 0;
  int selectable = 0;
  float goalFillRate = 0.0f;
  int waitDecayMs = 0;
  int decayWorkingOut = 0;
  float specialRequest = 0.0f;
};

inline constexpr TThresholds kNoThresholds{kNoThreshold, kNoThreshold, kNoThreshold};
// Per item kind, the progress at which the customer asks for it (the request event of the
// item's row in the kinds table); none for an item nobody asks for.
using TRequestThresholds = std::array<TThresholds, kItemKindLimit>;

// One level entry. Numbers default to 0, texts to "", thresholds to none.
struct TCustomerEntry {
  str typeName;
  int arrivalDelaySeconds = 0;
  TRequestThresholds requestAt = AllNone();
  TThresholds sweatAt = kNoThresholds;
  TThresholds tvAt = kNoThresholds;
  int colour = 0;

  static TRequestThresholds AllNone() {
    TRequestThresholds none;
    none.fill(kNoThresholds);
    return none;
  }
};

// The thresholds of one event string (see the header comment); numbers read as atoi does.
TThresholds ParseEventThresholds(const char* text);

// Reads one type's sub-table. Integer fields are truncated toward zero; values outside the
// int range are clamped so that a wild number cannot overflow.
TCustomerDefinition ReadCustomerDefinition(const TLuaTable& type);
TCustomerEntry ReadCustomerEntry(const TLuaTable& entry);

// The art a customer of `typeName` wears: the definition's art name, else the type's own.
// HungryManS, whose data named no art before the key existed, wears HungryManC's either way.
str CustomerArtName(const str& typeName, const TCustomerDefinition& definition);

// The definition of `typeName` from the global table "Customers" of the window manager's
// script. False, with a logged error, when the table or the type is missing; `out` then
// holds zeros and no goals.
bool LoadCustomerDefinition(const str& typeName, TCustomerDefinition& out);
