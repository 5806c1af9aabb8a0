#include "game/gym/tutorial/tutorial_script.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/log.h"
#include "core/lua/lua.h"
#include "game/gym/model/object_kinds.h"

namespace tutorial_names {
namespace {

constexpr const char* kCommands[kCmdCount] = {
    "Overview",     "GoMachine",     "ShowMachine",  "CardioPause", "ClickStation",    "ClickCustomer", "ClickMachine",
    "PauseShowing", "ClickObject",   "PickFloorItem", "GoShower",   "ReadyToPay",      "IsLevelDirty",  "RequestStop",
    "IsSweat",      "IsDisaster",    "ClickShower",  "ShowStation", "OverviewMachine", "ClickDisaster", "ClickTV",
    "PickInStation", "RepairShower", "ShinyToolBox", "UnShinyToolBox"};

constexpr const char* kCustomerTypes[] = {"AuntEthel",  "BodyBuilder", "Bookworm", "Bride",      "BusinessWoman",
                                          "Celebrity",  "HungryManC",  "HungryManS", "Jogger",   "Senior",
                                          "TeenageBoy", "UncleErnie",  "YoungLady"};

template <size_t N>
int IndexOf(const char* const (&table)[N], const str& name) {
  for (size_t i = 0; i < N; ++i)
    if (std::strcmp(table[i], name.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

// Machines, stations and items are named by their rows of the kinds table; a name's bit is
// its row.
template <class Range, class Matches>
int RowOf(const Range& rows, Matches matches) {
  int row = 0;
  for (const auto& info : rows) {
    if (matches(info)) return row;
    ++row;
  }
  return -1;
}

}  // namespace

int CommandNumber(const str& name) { return IndexOf(kCommands, name) + 1; }
const char* CommandName(int command) {
  return command >= 1 && command <= kCmdCount ? kCommands[command - 1] : "(none)";
}
int CustomerTypeBit(const str& name) { return IndexOf(kCustomerTypes, name); }
int MachineWordBit(const str& word) {
  return RowOf(AllMachineKinds(),
               [&](const TMachineKindInfo& info) { return std::strcmp(word.c_str(), info.word) == 0; });
}
int MachineObjectBit(const str& objectName) {
  return RowOf(AllMachineKinds(),
               [&](const TMachineKindInfo& info) { return std::strcmp(objectName.c_str(), info.name) == 0; });
}
int StationWordBit(const str& word) {
  return RowOf(AllStationKinds(),
               [&](const TStationKindInfo& info) { return std::strcmp(word.c_str(), info.word) == 0; });
}
int StationObjectBit(const str& objectName) {
  return RowOf(AllStationKinds(),
               [&](const TStationKindInfo& info) { return std::strcmp(objectName.c_str(), info.name) == 0; });
}
int ItemBit(const str& name) {
  return RowOf(AllItemKinds(), [&](const TItemKindInfo& info) { return std::strcmp(name.c_str(), info.word) == 0; });
}

int ItemKindBit(int kind) {
  return RowOf(AllItemKinds(), [&](const TItemKindInfo& info) { return info.kind == kind; });
}

int RequestKind(const str& word) {
  // Besides the items (a request for an item is its kind): the shower and the television.
  if (word == "Shower") return 0;
  if (word == "TV") return 5;
  const TItemKindInfo* item = ItemKindOfWord(word.c_str());
  return item ? item->kind : -1;
}

int DisasterKind(const str& word) {
  if (word == "TV") return 2;
  if (word == "Shower") return 4;
  if (word == "AirCooler") return 5;
  if (word == "IceCreamMan") return 6;
  if (word == "Paparazzi") return 7;
  return 0;
}

}  // namespace tutorial_names

namespace {

using namespace tutorial_names;

// Field reads on the table at the top of the stack. Each names what it read in `where` when
// the value has the wrong type; a nil value gives the default. Raw reads: the data cannot
// run code while it is read.
class TTableReader {
 public:
  TTableReader(lua_State* L, str where) : L_(L), where_(std::move(where)) {}

  bool ok() const { return ok_; }

  int Int(const char* key, int fallback) {
    Push(key);
    int value = fallback;
    if (lua_type(L_, -1) == LUA_TNUMBER) {
      const double number = lua_tonumber(L_, -1);
      // Counts and numbers far out of range are faults, not values to wrap.
      if (std::isfinite(number) && number > -1e9 && number < 1e9)
        value = static_cast<int>(number);
      else
        Fault(key, "is out of range");
    } else if (!lua_isnil(L_, -1)) {
      Fault(key, "is not a number");
    }
    lua_pop(L_, 1);
    return value;
  }

  str String(const char* key, const char* fallback) {
    Push(key);
    str value(fallback);
    if (lua_type(L_, -1) == LUA_TSTRING)
      value = str(lua_tostring(L_, -1));
    else if (!lua_isnil(L_, -1))
      Fault(key, "is not a string");
    lua_pop(L_, 1);
    return value;
  }

  // Pushes the sub-table (true) or nothing (false; a non-table value is a fault).
  bool Table(const char* key, bool required) {
    Push(key);
    if (lua_istable(L_, -1)) return true;
    if (!lua_isnil(L_, -1))
      Fault(key, "is not a table");
    else if (required)
      Fault(key, "is missing");
    lua_pop(L_, 1);
    return false;
  }

  void Fault(const char* key, const char* what) {
    DebugLog("Tutorial %s: %s %s", where_.c_str(), key, what);
    ok_ = false;
  }
  void Fault(const str& message) {
    DebugLog("Tutorial %s: %s", where_.c_str(), message.c_str());
    ok_ = false;
  }

 private:
  void Push(const char* key) {
    lua_pushstring(L_, key);
    lua_rawget(L_, -2);
  }

  lua_State* L_;
  str where_;
  bool ok_ = true;
};

// Sets the bit of the word in `set`; a missing or unlisted word is a fault.
void NameBit(TTableReader& reader, const char* what, const str& word, int bit, uint32_t* set) {
  if ((word.length() == 0)) {
    reader.Fault(str::Format("%s needs a %s", "instruction", what));
    return;
  }
  if (bit < 0) {
    reader.Fault(str::Format("'%s' is no %s", word.c_str(), what));
    return;
  }
  *set |= 1u << bit;
}

int32_t DecimalValue(TTableReader& reader, const char* what, const str& word) {
  const char* text = word.c_str();
  char* end = nullptr;
  const long value = strtol(text, &end, 10);
  if ((word.length() == 0) || *end != '\0' || value < -1000000000L || value > 1000000000L) {
    reader.Fault(str::Format("'%s' is no %s", text, what));
    return 0;
  }
  return static_cast<int32_t>(value);
}

// Builds one instruction from its command name and parameters; faults go to the reader.
TTutorialInstruction ParseInstruction(TTableReader& reader, const str& command, const str& p1, const str& p2) {
  TTutorialInstruction in;
  in.command = CommandNumber(command);
  auto customer = [&](const str& w) { NameBit(reader, "customer type", w, CustomerTypeBit(w), &in.customers); };
  auto machine = [&](const str& w) { NameBit(reader, "machine kind", w, MachineWordBit(w), &in.machines); };
  auto station = [&](const str& w) { NameBit(reader, "station kind", w, StationWordBit(w), &in.stations); };
  auto item = [&](const str& w) { NameBit(reader, "item", w, ItemBit(w), &in.items); };
  const bool continueFlag1 = p1 == "true";
  const bool continueFlag2 = p2 == "true";
  switch (in.command) {
    case kCmdOverview: case kCmdClickCustomer: case kCmdReadyToPay:
      customer(p1);
      break;
    case kCmdGoMachine:
      customer(p1);
      machine(p2);
      break;
    case kCmdShowMachine: case kCmdClickMachine: case kCmdGoShower:
      machine(p1);
      break;
    case kCmdOverviewMachine:
      machine(p1);
      in.withContinue = continueFlag2;
      break;
    case kCmdCardioPause:
      customer(p1);
      in.value = DecimalValue(reader, "goal threshold", p2);
      break;
    case kCmdClickStation: case kCmdPickInStation:
      station(p1);
      break;
    case kCmdShowStation:
      station(p1);
      in.withContinue = continueFlag2;
      break;
    case kCmdPauseShowing:
      in.value = DecimalValue(reader, "duration", p1);
      in.withContinue = continueFlag2;
      break;
    case kCmdClickObject: case kCmdPickFloorItem:
      item(p1);
      break;
    case kCmdRequestStop:
      customer(p1);
      in.value = RequestKind(p2);
      if (in.value < 0) reader.Fault(str::Format("'%s' is no request", p2.c_str()));
      break;
    case kCmdIsSweat:
      customer(p1);
      in.withContinue = continueFlag2;
      break;
    case kCmdIsDisaster: case kCmdClickDisaster:
      in.value = DisasterKind(p1);
      if (in.value == 0) reader.Fault(str::Format("'%s' is no disaster", p1.c_str()));
      in.withContinue = in.command == kCmdIsDisaster && continueFlag2;
      break;
    case kCmdClickShower:
      in.withContinue = continueFlag1;
      in.value = p2 == "1" ? 0 : p2 == "2" ? 1 : p2 == "3" ? 2 : -1;
      break;
    case kCmdShinyToolBox:
      in.withContinue = continueFlag1;
      break;
    case kCmdIsLevelDirty: case kCmdClickTV: case kCmdRepairShower: case kCmdUnShinyToolBox:
      break;
    default:
      reader.Fault(str::Format("'%s' is no command", command.c_str()));
      break;
  }
  return in;
}

// Reads the step table at the top of the stack; false when it has a fault.
bool ReadStep(lua_State* L, int number, TTutorialStep* step, const str& where) {
  TTableReader reader(L, str::Format("%s step %d", where.c_str(), number));
  const int count = reader.Int("nbInstructions", 0);
  step->position = reader.String("position", "");
  step->textNumber = reader.Int("tutorialNumber", 0);
  step->occurrence = reader.Int("takeOccurence", 0);
  step->keepBubble = reader.String("lockPopup", "") == "true";
  step->arrowsEnabled = reader.String("enableArrow", "") != "false";
  if (reader.Table("assets_data", false)) {
    // The count is read again on every pass, as the data may hold fewer pictures.
    for (int j = 1; j <= reader.Int("nb_assets", 0) && j <= 64; ++j) {
      TTutorialPicture picture;
      picture.image = reader.String(str::Format("asset%d", j).c_str(), "");
      picture.x = reader.Int(str::Format("x%d", j).c_str(), 0);
      picture.y = reader.Int(str::Format("y%d", j).c_str(), 0);
      if ((picture.image.length() == 0))
        reader.Fault(str::Format("picture %d has no image", j));
      else
        step->pictures.push_back(picture);
    }
    lua_pop(L, 1);
  }
  if (count < 1 || count > 100) reader.Fault(str::Format("nbInstructions is %d", count));
  for (int k = 1; k <= count && k <= 100; ++k) {
    if (!reader.Table(str::Format("instruction%d", k).c_str(), true)) continue;
    TTableReader fields(L, str::Format("%s step %d instruction %d", where.c_str(), number, k));
    const str command = fields.String("command", "");
    const str p1 = fields.String("param1", "");
    const str p2 = fields.String("param2", "");
    lua_pop(L, 1);
    if (!fields.ok()) {
      reader.Fault(str::Format("instruction %d is unreadable", k));
      continue;
    }
    step->instructions.push_back(ParseInstruction(fields, command, p1, p2));
    if (!fields.ok()) reader.Fault(str::Format("instruction %d is wrong", k));
  }
  if (reader.ok() && static_cast<int>(step->instructions.size()) != count)
    reader.Fault(str::Format("nbInstructions is %d for %zu instructions", count, step->instructions.size()));
  if (!reader.ok()) DebugLog("Tutorial %s: step %d left out", where.c_str(), number);
  return reader.ok();
}

}  // namespace

bool ReadTutorialScript(lua_State* L, int venue, int level, TTutorialScript* out) {
  *out = TTutorialScript();
  if (!L) return false;
  const int top = lua_gettop(L);
  const str where = str::Format("of level %d.%d", venue, level);
  lua_pushstring(L, "tutorial");
  lua_rawget(L, LUA_GLOBALSINDEX);
  bool found = false;
  if (lua_istable(L, -1)) {
    TTableReader root(L, where);
    if (root.Table(str::Format("Venue%d", venue).c_str(), false)) {
      TTableReader venueReader(L, where);
      out->skipLevelLimit = venueReader.Int("SkipTutorialNbLevelAlwaysOpen", 0);
      if (venueReader.Table(str::Format("Level%d", level).c_str(), false)) {
        found = true;
        TTableReader levelReader(L, where);
        const int count = levelReader.Int("nbCommand", 0);
        out->upgradeSteps = levelReader.Int("nbUpgradeStep", 0);
        out->userRestriction = levelReader.String("userRestriction", "") == "true";
        if (out->userRestriction) out->unrestrictedCount = levelReader.Int("nbCommandUnRestricted", 0);
        if (count < 0 || count > 1000) levelReader.Fault(str::Format("nbCommand is %d", count));
        for (int i = 1; i <= count && i <= 1000; ++i) {
          if (!levelReader.Table(str::Format("tutorial%d", i).c_str(), true)) continue;
          TTutorialStep step;
          if (ReadStep(L, i, &step, where)) out->steps.push_back(std::move(step));
          lua_pop(L, 1);
        }
        // A step numbered past the count would never run: the count or the numbering is wrong.
        lua_pushstring(L, str::Format("tutorial%d", count + 1).c_str());
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1)) levelReader.Fault(str::Format("tutorial%d lies past nbCommand %d", count + 1, count));
        lua_pop(L, 1);
      }
    }
  } else if (!lua_isnil(L, -1)) {
    DebugLog("Tutorial %s: the global 'tutorial' is not a table", where.c_str());
  }
  lua_settop(L, top);
  return found;
}
