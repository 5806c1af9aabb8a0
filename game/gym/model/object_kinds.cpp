#include "game/gym/model/object_kinds.h"

#include "game/sprite/state_anim.h"

namespace {

constexpr TItemKindInfo kItemKinds[] = {
    // kind, name, art, arrives waiting, glows, big glow, glow lit
    {kItemWater, "water", "assets/images/accessories/bottle/normal.xml", false, false, false, false},
    {kItemTowel, "towel", "assets/images/accessories/towel/normal.xml", false, false, false, false},
    {kItemToolbox, "toolbox", nullptr, true, true, true, false},
    {kItemJuice, "juice", "assets/images/accessories/juiceglace/normal.xml", false, true, false, false},
    {kItemPowerUp, "snack", "assets/images/accessories/powerup/normal.xml", false, true, true, true},
};

const TStationKindInfo kStationKinds[] = {
    {kStationWater, "waterstation", 24, 26, kItemWater, TBrellumStateAnim::kKindWaterStation, kWaterStationPlaces, 0,
     TRect(0, 0, 125, 90), false, false, &TGameTuning::scoringRecycleBottle, 5, "scoreRecyBottle"},
    {kStationTowel, "towelstation", 27, 29, kItemTowel, TBrellumStateAnim::kKindTowelStation, kTowelStationPlaces, 0,
     TRect(0, 10, 110, 105), false, false, &TGameTuning::scoringRecycleTowel, 3, "scoreRecyTowel"},
    {kStationJuice, "juicestation", 30, 32, kItemJuice, TBrellumStateAnim::kKindJuiceStation, 0, 20,
     TRect(0, 30, 80, 95), true, true, nullptr, 0, nullptr},
    {kStationSnack, "snackstation", 33, 35, kItemPowerUp, TBrellumStateAnim::kKindSnackStation, 0, 20, TRect(),
     false, true, nullptr, 0, nullptr},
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
