#include "game/gym/model/game_tuning.h"

#include <memory>

#include "core/lua/lua.h"
#include "core/script/lua_table.h"
#include "game/gym/model/script_tables.h"

namespace {

struct TTuningKey {
  const char* key;
  float TGameTuning::*member;
};

// In reading order: the personal-training modifier is read right after the repair bonus.
// The keys keep the table's own spelling.
constexpr TTuningKey kReadOrder[] = {
    {"Scoring_Towel", &TGameTuning::scoringTowel},
    {"Scoring_TV", &TGameTuning::scoringTv},
    {"Scoring_Repair_Machine", &TGameTuning::scoringRepairMachine},
    {"Scoring_Sweating", &TGameTuning::scoringSweating},
    {"Scoring_Water", &TGameTuning::scoringWater},
    {"Scoring_Juice", &TGameTuning::scoringJuice},
    {"Scoring_Snack", &TGameTuning::scoringSnack},
    {"Scoring_Disaster", &TGameTuning::scoringDisaster},
    {"Scoring_Clean_Manchine", &TGameTuning::scoringCleanMachine},
    {"Scoring_Recycle_Bottle", &TGameTuning::scoringRecycleBottle},
    {"Scoring_Recycle_Towel", &TGameTuning::scoringRecycleTowel},
    {"Scoring_Chaining_Bonus", &TGameTuning::scoringChainingBonus},
    {"Scoring_Seating", &TGameTuning::scoringSeating},
    {"Scoring_Favotie_Machine", &TGameTuning::scoringFavoriteMachine},
    {"Scoring_Personal_Training", &TGameTuning::scoringPersonalTraining},
    {"Scoring_Color_Matching", &TGameTuning::scoringColorMatching},
    {"Scoring_Relationship_Bonus", &TGameTuning::scoringRelationshipBonus},
    {"Scoring_Shower", &TGameTuning::scoringShower},
    {"Energy_Bonus_Tv_Request", &TGameTuning::energyBonusTvRequest},
    {"Energy_Bonus_BodyBuilder_Teenager", &TGameTuning::energyBonusBodyBuilderTeenager},
    {"Energy_Bonus_BodyBuilder_Women", &TGameTuning::energyBonusBodyBuilderWomen},
    {"Energy_Bonus_HungryMan_Senior", &TGameTuning::energyBonusHungryManSenior},
    {"Energy_Bonus_BodyBuilder_Women", &TGameTuning::energyBonusBodyBuilderWomenSecond},
    {"Energy_Bonus_Sweat", &TGameTuning::energyBonusSweat},
    {"Energy_Bonus_Request_Not_Filled", &TGameTuning::energyBonusRequestNotFilled},
    {"Energy_Bonus_Disaster", &TGameTuning::energyBonusDisaster},
    {"Energy_Bonus_Trainner", &TGameTuning::energyBonusTrainer},
    {"Energy_Bonus_Repair", &TGameTuning::energyBonusRepair},
    {"Kesh_Personal_Training_Modifier", &TGameTuning::keshPersonalTrainingModifier},
    {"Energy_Bonus_ColorMatching_Machine", &TGameTuning::energyBonusColorMatchingMachine},
    {"Energy_Bonus_ColorMatching_Mat", &TGameTuning::energyBonusColorMatchingMat},
    {"Energy_Bonus_ColorMatching_Shower", &TGameTuning::energyBonusColorMatchingShower},
    {"Sweating_Timer", &TGameTuning::sweatingTimer},
    {"Tv_Disaster_Timer_Initial", &TGameTuning::tvDisasterTimerInitial},
    {"Tv_Disaster_Timer_After_5Sec", &TGameTuning::tvDisasterTimerAfter5Sec},
    {"Shower_Disaster_Timer_Initial", &TGameTuning::showerDisasterTimerInitial},
    {"Shower_Disaster_Timer_After_5Sec", &TGameTuning::showerDisasterTimerAfter5Sec},
    {"Other_Disaster_Timer_Initial", &TGameTuning::otherDisasterTimerInitial},
    {"Other_Disaster_Timer_After_5Sec", &TGameTuning::otherDisasterTimerAfter5Sec},
    {"Request_Timer_Delay", &TGameTuning::requestTimerDelay},
    {"Heart_Lost_On_Request_Delay", &TGameTuning::heartLostOnRequestDelay},
    {"Flee_In_Panic_Timer_Delay", &TGameTuning::fleeInPanicTimerDelay},
    {"UpgradeCostModifier_Venue1", &TGameTuning::upgradeCostModifierVenue1},
    {"UpgradeCostModifier_Venue2", &TGameTuning::upgradeCostModifierVenue2},
    {"UpgradeCostModifier_Venue3", &TGameTuning::upgradeCostModifierVenue3},
    {"UpgradeCostModifier_Venue4", &TGameTuning::upgradeCostModifierVenue4},
    {"UpgradeCostModifier_Venue5", &TGameTuning::upgradeCostModifierVenue5},
};
static_assert(std::size(kReadOrder) == TGameTuning::kValueCount);

// The members in declaration order, for reading back by index.
constexpr float TGameTuning::*kMembers[] = {
    &TGameTuning::scoringTowel, &TGameTuning::scoringTv, &TGameTuning::scoringRepairMachine,
    &TGameTuning::scoringSweating, &TGameTuning::scoringWater, &TGameTuning::scoringJuice,
    &TGameTuning::scoringSnack, &TGameTuning::scoringDisaster, &TGameTuning::scoringCleanMachine,
    &TGameTuning::scoringRecycleBottle, &TGameTuning::scoringRecycleTowel, &TGameTuning::scoringChainingBonus,
    &TGameTuning::scoringSeating, &TGameTuning::scoringFavoriteMachine, &TGameTuning::scoringPersonalTraining,
    &TGameTuning::scoringColorMatching, &TGameTuning::scoringRelationshipBonus, &TGameTuning::scoringShower,
    &TGameTuning::energyBonusTvRequest, &TGameTuning::energyBonusBodyBuilderTeenager,
    &TGameTuning::energyBonusBodyBuilderWomen, &TGameTuning::energyBonusHungryManSenior,
    &TGameTuning::energyBonusBodyBuilderWomenSecond, &TGameTuning::energyBonusSweat,
    &TGameTuning::energyBonusRequestNotFilled, &TGameTuning::energyBonusDisaster, &TGameTuning::energyBonusTrainer,
    &TGameTuning::energyBonusRepair, &TGameTuning::energyBonusColorMatchingMachine,
    &TGameTuning::energyBonusColorMatchingMat, &TGameTuning::energyBonusColorMatchingShower,
    &TGameTuning::keshPersonalTrainingModifier, &TGameTuning::sweatingTimer, &TGameTuning::tvDisasterTimerInitial,
    &TGameTuning::tvDisasterTimerAfter5Sec, &TGameTuning::showerDisasterTimerInitial,
    &TGameTuning::showerDisasterTimerAfter5Sec, &TGameTuning::otherDisasterTimerInitial,
    &TGameTuning::otherDisasterTimerAfter5Sec, &TGameTuning::requestTimerDelay,
    &TGameTuning::heartLostOnRequestDelay, &TGameTuning::fleeInPanicTimerDelay,
    &TGameTuning::upgradeCostModifierVenue1, &TGameTuning::upgradeCostModifierVenue2,
    &TGameTuning::upgradeCostModifierVenue3, &TGameTuning::upgradeCostModifierVenue4,
    &TGameTuning::upgradeCostModifierVenue5,
};
static_assert(std::size(kMembers) == TGameTuning::kValueCount);

}  // namespace

TGameTuning TGameTuning::Read(lua_State* L) {
  TGameTuning tuning;
  if (!L) return tuning;
  std::unique_ptr<TLuaTable> setting(ReadGlobalTable(L, kTableName));
  std::unique_ptr<TLuaTable> define(setting ? setting->GetTable(kSubTableName) : nullptr);
  if (!define) return tuning;
  for (const TTuningKey& entry : kReadOrder)
    tuning.*entry.member = static_cast<float>(define->GetNumber(entry.key, 0.0));
  return tuning;
}

const char* TGameTuning::KeyOf(size_t index) {
  if (index >= kValueCount) return "";
  for (const TTuningKey& entry : kReadOrder)
    if (entry.member == kMembers[index]) return entry.key;
  return "";
}

float TGameTuning::ValueAt(size_t index) const { return index < kValueCount ? this->*kMembers[index] : 0.0f; }
