#pragma once
// TGameTuning: the level's tuning numbers from the script table
// "KRBrellum_Setting"."Scoring_Define", read once when the level window is made. The gym
// objects read them through their level (the level model's GetTuning) by name.

#include <cstddef>

struct lua_State;

struct TGameTuning {
  float scoringTowel = 0;
  float scoringTv = 0;
  float scoringRepairMachine = 0;
  float scoringSweating = 0;
  float scoringWater = 0;
  float scoringJuice = 0;
  float scoringSnack = 0;
  float scoringDisaster = 0;
  float scoringCleanMachine = 0;
  float scoringRecycleBottle = 0;
  float scoringRecycleTowel = 0;
  float scoringChainingBonus = 0;
  float scoringSeating = 0;
  float scoringFavoriteMachine = 0;
  float scoringPersonalTraining = 0;
  float scoringColorMatching = 0;
  float scoringRelationshipBonus = 0;
  float scoringShower = 0;
  float energyBonusTvRequest = 0;
  float energyBonusBodyBuilderTeenager = 0;
  float energyBonusBodyBuilderWomen = 0;
  float energyBonusHungryManSenior = 0;
  // The same key as energyBonusBodyBuilderWomen, read a second time: the second
  // relationship bonus uses it.
  float energyBonusBodyBuilderWomenSecond = 0;
  float energyBonusSweat = 0;
  float energyBonusRequestNotFilled = 0;
  float energyBonusDisaster = 0;
  float energyBonusTrainer = 0;
  float energyBonusRepair = 0;
  float energyBonusColorMatchingMachine = 0;
  float energyBonusColorMatchingMat = 0;
  float energyBonusColorMatchingShower = 0;
  float keshPersonalTrainingModifier = 0;
  float sweatingTimer = 0;
  float tvDisasterTimerInitial = 0;
  float tvDisasterTimerAfter5Sec = 0;
  float showerDisasterTimerInitial = 0;
  float showerDisasterTimerAfter5Sec = 0;
  float otherDisasterTimerInitial = 0;
  float otherDisasterTimerAfter5Sec = 0;
  float requestTimerDelay = 0;
  float heartLostOnRequestDelay = 0;
  float fleeInPanicTimerDelay = 0;
  float upgradeCostModifierVenue1 = 0;
  float upgradeCostModifierVenue2 = 0;
  float upgradeCostModifierVenue3 = 0;
  float upgradeCostModifierVenue4 = 0;
  float upgradeCostModifierVenue5 = 0;

  static constexpr size_t kValueCount = 47;
  static constexpr const char* kTableName = "KRBrellum_Setting";
  static constexpr const char* kSubTableName = "Scoring_Define";

  // Reads every value from the script state's tuning table; missing keys (or a missing
  // table) give 0.
  static TGameTuning Read(lua_State* L);
  // The script key of each member in member order (the table's spelling, slips included).
  static const char* KeyOf(size_t index);
  // The member by index, in declaration order.
  float ValueAt(size_t index) const;
};
