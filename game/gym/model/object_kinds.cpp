#include "game/gym/model/object_kinds.h"

#include <cstring>
#include <iterator>

#include "game/sprite/state_anim.h"

namespace {

// Score types the scoreboard counts chains by.
constexpr int kScoreTowel = 2;
constexpr int kScoreWater = 4;
constexpr int kScoreJuice = 13;
constexpr int kScorePowerUp = -1;

constexpr TItemKindInfo kItemKinds[] = {
    {.kind = kItemWater, .name = "water", .word = "Water",
     .art = "assets/images/accessories/bottle/normal.xml",
     .arrivesWaiting = false, .keepsWaitingLook = false, .glows = false, .bigGlow = false, .glowLit = false,
     .use = TItemUse::kDrink,
     .points = &TGameTuning::scoringWater, .scoreType = kScoreWater, .scoreLabel = "scoreWater",
     .requestEvent = nullptr, .requestStatistic = nullptr, .requestBreaksMachine = false,
     .bubble = {8, 5}},
    {.kind = kItemTowel, .name = "towel", .word = "Towel",
     .art = "assets/images/accessories/towel/normal.xml",
     .arrivesWaiting = false, .keepsWaitingLook = false, .glows = false, .bigGlow = false, .glowLit = false,
     .use = TItemUse::kDry,
     .points = &TGameTuning::scoringTowel, .scoreType = kScoreTowel, .scoreLabel = "scoreTowel",
     .requestEvent = "sTowelEvent", .requestStatistic = "++TowelRequested", .requestBreaksMachine = false,
     .bubble = {12, 5}},
    {.kind = kItemToolbox, .name = "toolbox", .word = "Toolbox",
     .art = "assets/images/accessories/toolkit/normal.xml",
     .arrivesWaiting = true, .keepsWaitingLook = false, .glows = true, .bigGlow = true, .glowLit = false,
     .use = TItemUse::kNone,
     .points = nullptr, .scoreType = 0, .scoreLabel = nullptr,
     .requestEvent = "sBrokenEvent", .requestStatistic = "++BrokenRequested", .requestBreaksMachine = true,
     .bubble = {12, 5}},
    {.kind = kItemJuice, .name = "juice", .word = "Juice",
     .art = "assets/images/accessories/juiceglace/normal.xml",
     .arrivesWaiting = false, .keepsWaitingLook = false, .glows = true, .bigGlow = false, .glowLit = false,
     .use = TItemUse::kBoost,
     .points = &TGameTuning::scoringJuice, .scoreType = kScoreJuice, .scoreLabel = "scoreJuice",
     .requestEvent = "sJuiceEvent", .requestStatistic = "++JuiceRequest", .requestBreaksMachine = false,
     .bubble = {12, 5}},
    {.kind = kItemPowerUp, .name = "snack", .word = "Snack",
     .art = "assets/images/accessories/powerup/normal.xml",
     .arrivesWaiting = false, .keepsWaitingLook = true, .glows = true, .bigGlow = true, .glowLit = true,
     .use = TItemUse::kPowerUp,
     .points = &TGameTuning::scoringSnack, .scoreType = kScorePowerUp, .scoreLabel = "scoreSnack",
     .requestEvent = nullptr, .requestStatistic = nullptr, .requestBreaksMachine = false,
     .bubble = {10, 4}},
};

// Station kinds take consecutive object tags, in the order of StationKind.
constexpr int TagOf(StationKind kind) { return TBrellumStateAnim::kKindFirstStation + (kind - kStationWater); }

const TStationKindInfo kStationKinds[] = {
    {.kind = kStationWater, .name = "waterstation", .firstNumber = 24, .lastNumber = 26, .item = kItemWater,
     .style = TStationStyle::kShelf, .word = "WaterStation", .objectTag = TagOf(kStationWater),
     .places = kWaterStationPlaces, .offsetX = 0, .itemX = 0, .itemY = 0, .hitArea = TRect(0, 0, 125, 90),
     .popupIsIdle = false, .makesItems = false,
     .recyclePoints = &TGameTuning::scoringRecycleBottle, .recycleChain = 5, .recycleLabel = "scoreRecyBottle",
     .emptyLabel = "noWater", .freshBackWhenEmpty = false, .barMakingArt = nullptr, .barCounterArt = nullptr},
    {.kind = kStationTowel, .name = "towelstation", .firstNumber = 27, .lastNumber = 29, .item = kItemTowel,
     .style = TStationStyle::kShelf, .word = "TowelStation", .objectTag = TagOf(kStationTowel),
     .places = kTowelStationPlaces, .offsetX = 0, .itemX = 60, .itemY = 0, .hitArea = TRect(0, 10, 110, 105),
     .popupIsIdle = false, .makesItems = false,
     .recyclePoints = &TGameTuning::scoringRecycleTowel, .recycleChain = 3, .recycleLabel = "scoreRecyTowel",
     .emptyLabel = "noTowel", .freshBackWhenEmpty = true, .barMakingArt = nullptr, .barCounterArt = nullptr},
    {.kind = kStationJuice, .name = "juicestation", .firstNumber = 30, .lastNumber = 32, .item = kItemJuice,
     .style = TStationStyle::kBar, .word = "JuiceStation", .objectTag = TagOf(kStationJuice),
     .places = 0, .offsetX = 20, .itemX = 10, .itemY = 57, .hitArea = TRect(0, 30, 80, 95),
     .popupIsIdle = true, .makesItems = true,
     .recyclePoints = nullptr, .recycleChain = 0, .recycleLabel = nullptr,
     .emptyLabel = nullptr, .freshBackWhenEmpty = false,
     .barMakingArt = "assets/images/juicestations/juice_glace/running.xml",
     .barCounterArt = "assets/images/juicestations/table_snack"},
    {.kind = kStationSnack, .name = "snackstation", .firstNumber = 33, .lastNumber = 35, .item = kItemPowerUp,
     .style = TStationStyle::kCounter, .word = "SnackStation", .objectTag = TagOf(kStationSnack),
     .places = 0, .offsetX = 20, .itemX = 30, .itemY = 40, .hitArea = TRect(),
     .popupIsIdle = false, .makesItems = true,
     .recyclePoints = nullptr, .recycleChain = 0, .recycleLabel = nullptr,
     .emptyLabel = nullptr, .freshBackWhenEmpty = false, .barMakingArt = nullptr, .barCounterArt = nullptr},
};

constexpr TMachineKindInfo kMachineKinds[] = {
    {"treadmill", 0, 2, kGoalCardio, 0},
    {"bench", 9, 11, kGoalStrength, 3},
    {"rowing", 15, 17, kWorkoutBoth, 5},
    {"stretchingmat", 21, 23, kWorkoutMat, 7},
};

}  // namespace

const TItemKindInfo* ItemKindInfo(int kind) {
  for (const TItemKindInfo& info : kItemKinds)
    if (info.kind == kind) return &info;
  return nullptr;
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

const TItemKindInfo* ItemKindOfArt(const char* art) {
  for (const TItemKindInfo& info : kItemKinds)
    if (art && info.art && std::strcmp(info.art, art) == 0) return &info;
  return nullptr;
}

const TItemKindInfo* TItemKindRange::begin() const { return std::begin(kItemKinds); }
const TItemKindInfo* TItemKindRange::end() const { return std::end(kItemKinds); }
const TStationKindInfo* TStationKindRange::begin() const { return std::begin(kStationKinds); }
const TStationKindInfo* TStationKindRange::end() const { return std::end(kStationKinds); }
