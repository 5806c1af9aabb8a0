#include "game/gym/model/object_kinds.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/base/log.h"
#include "game/gym/model/score_types.h"

namespace {

constexpr TItemKindInfo kItemKinds[] = {
    {.kind = kItemWater, .name = "water", .word = "Water",
     .art = "assets/images/accessories/bottle/normal.xml",
     .arrivesWaiting = false, .keepsWaitingLook = false, .glows = false, .bigGlow = false, .glowLit = false,
     .use = TItemUse::kDrink,
     .points = &TGameTuning::scoringWater, .scoreType = kScoreWater, .scoreLabel = "scoreWater",
     .givenStatistic = "++WaterGiven", .chainStatistic = nullptr, .requestChainStatistic = nullptr,
     .unaskedStatistic = nullptr,
     .requestEvent = nullptr, .requestStatistic = nullptr,
     .wantedLabel = nullptr, .requestBreaksMachine = false,
     .mendsMachines = false,
     .bubble = {8, 5}},
    {.kind = kItemTowel, .name = "towel", .word = "Towel",
     .art = "assets/images/accessories/towel/normal.xml",
     .arrivesWaiting = false, .keepsWaitingLook = false, .glows = false, .bigGlow = false, .glowLit = false,
     .use = TItemUse::kDry,
     .points = &TGameTuning::scoringTowel, .scoreType = kScoreTowel, .scoreLabel = "scoreTowel",
     .givenStatistic = "++TowelGiven", .chainStatistic = nullptr, .requestChainStatistic = "++TowelRequestChain",
     .unaskedStatistic = "++SweatingSolve",
     .requestEvent = "sTowelEvent", .requestStatistic = "++TowelRequested",
     .wantedLabel = "wantsTowel", .requestBreaksMachine = false,
     .mendsMachines = false,
     .bubble = {12, 5}},
    {.kind = kItemToolbox, .name = "toolbox", .word = "Toolbox",
     .art = "assets/images/accessories/toolkit/normal.xml",
     .arrivesWaiting = true, .keepsWaitingLook = false, .glows = true, .bigGlow = true, .glowLit = false,
     .use = TItemUse::kNone,
     .points = nullptr, .scoreType = kScoreRepair, .scoreLabel = nullptr,
     .givenStatistic = "++BrokenRepaired", .chainStatistic = "++BrokenRequestChain", .requestChainStatistic = nullptr,
     .unaskedStatistic = nullptr,
     .requestEvent = "sBrokenEvent", .requestStatistic = "++BrokenRequested",
     .wantedLabel = "wantsToolbox", .requestBreaksMachine = true,
     .mendsMachines = true,
     .bubble = {12, 5}},
    {.kind = kItemJuice, .name = "juice", .word = "Juice",
     .art = "assets/images/accessories/juiceglace/normal.xml",
     .arrivesWaiting = false, .keepsWaitingLook = false, .glows = true, .bigGlow = false, .glowLit = false,
     .use = TItemUse::kBoost,
     .points = &TGameTuning::scoringJuice, .scoreType = kScoreJuice, .scoreLabel = "scoreJuice",
     .givenStatistic = "++JuiceGiven", .chainStatistic = "++JuiceRequestChainingChain",
     .requestChainStatistic = nullptr,
     .unaskedStatistic = nullptr,
     .requestEvent = "sJuiceEvent", .requestStatistic = "++JuiceRequest",
     .wantedLabel = "wantsJuice", .requestBreaksMachine = false,
     .mendsMachines = false,
     .bubble = {12, 5}},
    {.kind = kItemPowerUp, .name = "snack", .word = "Snack",
     .art = "assets/images/accessories/powerup/normal.xml",
     .arrivesWaiting = false, .keepsWaitingLook = true, .glows = true, .bigGlow = true, .glowLit = true,
     .use = TItemUse::kPowerUp,
     .points = &TGameTuning::scoringSnack, .scoreType = kScoreUnchained, .scoreLabel = "scoreSnack",
     .givenStatistic = "++SnackGiven", .chainStatistic = nullptr, .requestChainStatistic = nullptr,
     .unaskedStatistic = nullptr,
     .requestEvent = nullptr, .requestStatistic = nullptr,
     .wantedLabel = nullptr, .requestBreaksMachine = false,
     .mendsMachines = false,
     .bubble = {10, 4}},
};

// Station kinds take consecutive object tags, in the order of StationKind.
constexpr int TagOf(StationKind kind) { return kTagFirstStation + (kind - kStationWater); }

// The bottles on the water shelf; its top upgrade keeps the first one lower down, at the front.
constexpr TItemPlace kBottlePlaces[] = {{2, 45}, {68, 15}, {78, 15}, {70, 25}, {80, 25}, {90, 25}};
constexpr TItemPlace kTopBottlePlaces[] = {{8, 37}, {68, 15}, {78, 15}, {70, 25}, {80, 25}, {90, 25}};
// The towels stack up the towel shelf.
constexpr TItemPlace kTowelPlaces[] = {{60, 56}, {60, 52}, {60, 48}, {60, 44}, {60, 40}, {60, 36}, {60, 32}, {60, 28}};

const TStationKindInfo kStationKinds[] = {
    {.kind = kStationWater, .name = "waterstation", .firstNumber = 24, .lastNumber = 26, .item = kItemWater,
     .style = TStationStyle::kShelf, .word = "WaterStation", .objectTag = TagOf(kStationWater),
     .itemPlaces = kBottlePlaces, .topItemPlaces = kTopBottlePlaces,
     .offsetX = 0, .itemX = 0, .itemY = 0, .hitArea = TRect(0, 0, 125, 90),
     .popupIsIdle = false, .popupAfterTake = true, .popupAfterEveryReturn = false, .makesItems = false,
     .recyclePoints = &TGameTuning::scoringRecycleBottle, .recycleScoreType = kScoreBottleRecycling,
     .recycleLabel = "scoreRecyBottle",
     .emptyLabel = "noWater", .secondLabel = "secondBottle", .putBackLabel = "bottlePutBack",
     .putBackBothLabel = "bottlesPutBack", .freshBackWhenEmpty = false, .barMakingArt = nullptr, .barCounterArt = nullptr,
     .tutorialHoldingLine = 5553},
    {.kind = kStationTowel, .name = "towelstation", .firstNumber = 27, .lastNumber = 29, .item = kItemTowel,
     .style = TStationStyle::kShelf, .word = "TowelStation", .objectTag = TagOf(kStationTowel),
     .itemPlaces = kTowelPlaces, .topItemPlaces = kTowelPlaces,
     .offsetX = 0, .itemX = 60, .itemY = 0, .hitArea = TRect(0, 10, 110, 105),
     .popupIsIdle = false, .popupAfterTake = false, .popupAfterEveryReturn = true, .makesItems = false,
     .recyclePoints = &TGameTuning::scoringRecycleTowel, .recycleScoreType = kScoreTowelRecycling,
     .recycleLabel = "scoreRecyTowel",
     .emptyLabel = "noTowel", .secondLabel = "secondTowel", .putBackLabel = "towelPutBack",
     .putBackBothLabel = "towelsPutBack", .freshBackWhenEmpty = true, .barMakingArt = nullptr, .barCounterArt = nullptr,
     .tutorialHoldingLine = 5552},
    {.kind = kStationJuice, .name = "juicestation", .firstNumber = 30, .lastNumber = 32, .item = kItemJuice,
     .style = TStationStyle::kBar, .word = "JuiceStation", .objectTag = TagOf(kStationJuice),
     .itemPlaces = {}, .topItemPlaces = {},
     .offsetX = 20, .itemX = 10, .itemY = 57, .hitArea = TRect(0, 30, 80, 95),
     .popupIsIdle = true, .popupAfterTake = false, .popupAfterEveryReturn = false, .makesItems = true,
     .recyclePoints = nullptr, .recycleScoreType = 0, .recycleLabel = nullptr,
     .emptyLabel = nullptr, .secondLabel = "secondGlass", .putBackLabel = "glassPutBack",
     .putBackBothLabel = "glassesPutBack", .freshBackWhenEmpty = false,
     .barMakingArt = "assets/images/juicestations/juice_glace/running.xml",
     .barCounterArt = "assets/images/juicestations/table_snack", .tutorialHoldingLine = 5552},
    {.kind = kStationSnack, .name = "snackstation", .firstNumber = 33, .lastNumber = 35, .item = kItemPowerUp,
     .style = TStationStyle::kCounter, .word = "SnackStation", .objectTag = TagOf(kStationSnack),
     .itemPlaces = {}, .topItemPlaces = {},
     .offsetX = 20, .itemX = 30, .itemY = 40, .hitArea = TRect(),
     .popupIsIdle = false, .popupAfterTake = false, .popupAfterEveryReturn = false, .makesItems = true,
     .recyclePoints = nullptr, .recycleScoreType = 0, .recycleLabel = nullptr,
     .emptyLabel = nullptr, .secondLabel = "secondPowerUp", .putBackLabel = "powerBarPutBack",
     .putBackBothLabel = "powerBarsPutBack",
     .freshBackWhenEmpty = false, .barMakingArt = nullptr, .barCounterArt = nullptr,
     .tutorialHoldingLine = 5552},
};

// No definition has a number for a bicycle or a stair climber yet; the tutorial may name them.
constexpr int kNoFirstNumber = 0, kNoLastNumber = -1;

// A new kind takes a free range of three numbers below the stations' (3-5, 6-8, 12-14 or
// 18-20) and no group sound (-1): the four groups belong to the first four kinds.
// ../README.md, "Adding a machine kind", walks the whole way.

constexpr TMachineKindInfo kMachineKinds[] = {
    {.name = "trendmill", .word = "trendmill", .firstNumber = 0, .lastNumber = 2, .goal = kGoalCardio,
     .soundGroup = 0},
    {.name = "bench", .word = "bench", .firstNumber = 9, .lastNumber = 11, .goal = kGoalStrength, .soundGroup = 3},
    {.name = "rowing", .word = "rowing", .firstNumber = 15, .lastNumber = 17, .goal = kWorkoutBoth, .soundGroup = 5},
    {.name = "stretchingmat", .word = "stretchingmat", .firstNumber = 21, .lastNumber = 23, .goal = kWorkoutMat,
     .soundGroup = 7},
    {.name = "bicycle", .word = "bike", .firstNumber = kNoFirstNumber, .lastNumber = kNoLastNumber,
     .goal = kGoalCardio, .soundGroup = -1},
    {.name = "stairclimber", .word = "stairclimber", .firstNumber = kNoFirstNumber, .lastNumber = kNoLastNumber,
     .goal = kGoalCardio, .soundGroup = -1},
};

}  // namespace

const TItemKindInfo* ItemKindInfo(int kind) {
  for (const TItemKindInfo& info : kItemKinds)
    if (info.kind == kind) return &info;
  return nullptr;
}

bool ItemMendsMachines(int kind) {
  const TItemKindInfo* info = ItemKindInfo(kind);
  return info && info->mendsMachines;
}

const TStationKindInfo* StationKindInfo(StationKind kind) {
  for (const TStationKindInfo& info : kStationKinds)
    if (info.kind == kind) return &info;
  return nullptr;
}

const TStationKindInfo* StationKindOfNumber(int number) {
  for (const TStationKindInfo& info : kStationKinds)
    if (number >= info.firstNumber && number <= info.lastNumber) return &info;
  return nullptr;
}

const TMachineKindInfo* MachineKindOfNumber(int number) {
  for (const TMachineKindInfo& info : kMachineKinds)
    if (number >= info.firstNumber && number <= info.lastNumber) return &info;
  return nullptr;
}

const TStationKindInfo* StationKindOfTag(int objectTag) {
  for (const TStationKindInfo& info : kStationKinds)
    if (info.objectTag == objectTag) return &info;
  return nullptr;
}

const TStationKindInfo* StationKindOfItem(int itemKind) {
  for (const TStationKindInfo& info : kStationKinds)
    if (info.item == itemKind) return &info;
  return nullptr;
}

const TItemKindInfo* ItemKindOfWord(const char* word) {
  for (const TItemKindInfo& info : kItemKinds)
    if (word && std::strcmp(info.word, word) == 0) return &info;
  return nullptr;
}

const TItemKindInfo* ItemKindOfScoreType(int scoreType) {
  if (scoreType == kScoreUnchained) return nullptr;
  for (const TItemKindInfo& info : kItemKinds)
    if (info.scoreType == scoreType) return &info;
  return nullptr;
}

TItemPlace StationItemPlace(const TStationKindInfo& station, int number, int index) {
  const std::span<const TItemPlace> places =
      number == station.lastNumber && !station.topItemPlaces.empty() ? station.topItemPlaces : station.itemPlaces;
  if (places.empty()) return TItemPlace{station.itemX, station.itemY};
  const int last = static_cast<int>(places.size()) - 1;
  if (index < 0 || index > last) {
    DebugLog("%s: item place %d is outside its %d places", station.name, index, last + 1);
    index = std::clamp(index, 0, last);
  }
  return places[static_cast<size_t>(index)];
}

const TItemKindInfo* TItemKindRange::begin() const { return std::begin(kItemKinds); }
const TItemKindInfo* TItemKindRange::end() const { return std::end(kItemKinds); }
const TStationKindInfo* TStationKindRange::begin() const { return std::begin(kStationKinds); }
const TStationKindInfo* TStationKindRange::end() const { return std::end(kStationKinds); }
const TMachineKindInfo* TMachineKindRange::begin() const { return std::begin(kMachineKinds); }
const TMachineKindInfo* TMachineKindRange::end() const { return std::end(kMachineKinds); }
