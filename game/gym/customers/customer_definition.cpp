#include "game/gym/customers/customer_definition.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "core/base/log.h"
#include "core/script/lua_table.h"
#include "core/ui/window_manager.h"
#include "core/ui/window_script.h"

namespace {

// Truncates toward zero; NaN reads as 0 and values past the int range stop at its ends, so
// that a wild table value cannot make the conversion undefined.
int TruncatedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int ReadInt(const TLuaTable& table, const char* key) { return TruncatedInt(table.GetNumber(key, 0.0)); }

float ReadFloat(const TLuaTable& table, const char* key) {
  const double value = table.GetNumber(key, 0.0);
  if (std::isnan(value)) return 0.0f;
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(value);
}

// atoi's reading of a number, kept within int: optional blanks and sign, then digits.
int LeadingInt(const char* begin, const char* end) {
  const char* p = begin;
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  long long value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max() + 1LL;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

TThresholds ParseEventThresholds(const char* text) {
  TThresholds slots{kNoThreshold, kNoThreshold, kNoThreshold};
  if (text == nullptr) return slots;
  const char* start = text;
  for (int slot = 0; slot < kThresholdSlots; ++slot) {
    const char* comma = std::strchr(start, ',');
    if (comma == nullptr) break;
    slots[static_cast<size_t>(slot)] = LeadingInt(start, comma);
    start = comma + 1;
  }
  return slots;
}

TCustomerDefinition ReadCustomerDefinition(const TLuaTable& type) {
  TCustomerDefinition d;
  d.artName = type.GetString("sArtName", "");
  d.id = ReadInt(type, "nID");
  d.maxEnergy = ReadInt(type, "nMaxEnergy");
  d.startingEnergy = ReadInt(type, "nStartingEnergy");
  d.goals = {ReadInt(type, "nBrellumGoal1"), ReadInt(type, "nBrellumGoal2"), ReadInt(type, "nBrellumGoal3")};
  d.favouriteMachine = ReadInt(type, "nFavMachine");
  d.sweaty = ReadInt(type, "nSweaty");
  d.payment = ReadInt(type, "nPayment");
  d.selectable = ReadInt(type, "nSelectable");
  d.goalFillRate = ReadFloat(type, "fGoalFillRate");
  d.waitDecayMs = ReadInt(type, "fTimerDecayWaiting");
  d.decayWorkingOut = ReadInt(type, "nDecayWorkingOut");
  d.specialRequest = ReadFloat(type, "fSpcRequest");
  return d;
}

TCustomerEntry ReadCustomerEntry(const TLuaTable& entry) {
  TCustomerEntry e;
  e.typeName = entry.GetString("sName", "");
  e.arrivalDelaySeconds = ReadInt(entry, "nDelaySecond");
  if (e.arrivalDelaySeconds < 0) {
    DebugLog("Customer \"%s\": \"nDelaySecond\" is %d; it comes at once", e.typeName.c_str(), e.arrivalDelaySeconds);
    e.arrivalDelaySeconds = 0;
  }
  for (const TItemKindInfo& item : AllItemKinds())
    if (item.requestEvent)
      e.requestAt[static_cast<size_t>(item.kind)] =
          ParseEventThresholds(entry.GetString(item.requestEvent, "").c_str());
  e.sweatAt = ParseEventThresholds(entry.GetString("sSweatEvent", "").c_str());
  e.tvAt = ParseEventThresholds(entry.GetString("sTvEvent", "").c_str());
  e.colour = ReadInt(entry, "nColorMatchColor");
  return e;
}

str CustomerArtName(const str& typeName, const TCustomerDefinition& definition) {
  if (definition.artName.length() > 0) return definition.artName;
  return typeName == "HungryManS" ? str("HungryManC") : typeName;
}

bool LoadCustomerDefinition(const str& typeName, TCustomerDefinition& out) {
  // A customer of an unknown type has no goals (rather than three goals of kind 0, which no
  // machine could ever fill).
  out = TCustomerDefinition{};
  out.goals = {kNoGoal, kNoGoal, kNoGoal};
  TWindowManager* windows = GetInstalledWindowManager();
  TWindowScript* script = windows ? windows->GetScript() : nullptr;
  std::unique_ptr<TLuaTable> customers(script ? script->GetGlobalTable("Customers") : nullptr);
  if (!customers) {
    DebugLog("Customer \"%s\": no \"Customers\" table; it has no energy and no goals", typeName.c_str());
    return false;
  }
  std::unique_ptr<TLuaTable> type(customers->GetTable(typeName.c_str()));
  if (!type) {
    DebugLog("Customer \"%s\": no such type in \"Customers\"; it has no energy and no goals",
             typeName.c_str());
    return false;
  }
  out = ReadCustomerDefinition(*type);
  return true;
}
