// Reading the gym objects' definitions from the "Machines" script table and the level's
// object entries, and the upgrade digit at the end of every object name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/lua/lua.h"
#include "game/gym/machines/machine_definition.h"
#include "tests/game/gym/support/lua_tables.h"

namespace {

class MachineTableTest : public gym_test::LuaStateTest {};

TEST(ObjectNames, TheLastCharacterIsTheUpgradeDigit) {
  struct Case {
    const char* name;
    int digit;
    const char* definition;
  } const cases[] = {
      {"Treadmill1", 1, "Treadmill1"}, {"Treadmill0", 0, "Treadmill1"}, {"Treadmill9", 9, "Treadmill9"},
      {"Bench2", 2, "Bench2"},         {"Mat", 0, "Mat"},                {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpgradeDigitOf(c.name), c.digit) << c.name;
    EXPECT_EQ(DefinitionNameOf(c.name), str(c.definition)) << c.name;
  }
  EXPECT_EQ(WithLastCharacter("Treadmill9", "1"), str("Treadmill1"));
  EXPECT_EQ(WithLastCharacter("assets/mat1", "3"), str("assets/mat3"));
  EXPECT_EQ(WithLastCharacter("", "3"), str(""));
}

TEST(ObjectNames, ScriptNumbersTruncateTowardZeroWithinTheIntRange) {
  EXPECT_EQ(TruncateToInt(2.9), 2);
  EXPECT_EQ(TruncateToInt(-2.9), -2);
  EXPECT_EQ(TruncateToInt(1e300), 2147483647);
  EXPECT_EQ(TruncateToInt(-1e300), -2147483647 - 1);
  EXPECT_EQ(TruncateToInt(std::nan("")), 0);
}

TEST_F(MachineTableTest, ReadsEveryKeyOfAnEntry) {
  Run("Machines = { Juice1 = { sAssetPath = 'assets/juice1', nID = 30.7, nWorkOutType = 0, fModifierLvl = 2.5,"
      " nCost = 150, nTimeAction = 4.5, nGoalUnit = 3.5, nNumberUnit = 2.9 } }");
  TMachineDefinition definition;
  ASSERT_TRUE(ReadMachineDefinition(L, "Juice1", &definition));
  EXPECT_EQ(definition.assetPath, str("assets/juice1"));
  EXPECT_EQ(definition.kindNumber, 30);
  EXPECT_EQ(definition.workOutType, 0);
  EXPECT_FLOAT_EQ(definition.modifier, 2.5f);
  EXPECT_EQ(definition.cost, 150);
  EXPECT_FLOAT_EQ(definition.actionTime, 4.5f);
  EXPECT_FLOAT_EQ(definition.goalUnit, 3.5f);
  EXPECT_EQ(definition.numberUnit, 2);
  EXPECT_EQ(lua_gettop(L), 0);  // the stack is left as found
}

TEST_F(MachineTableTest, MissingAndMistypedValuesReadZeroWithALogLine) {
  Run("Machines = { Odd1 = { sAssetPath = 12, nID = 'x', nCost = {} } }");
  TMachineDefinition definition;
  EXPECT_TRUE(ReadMachineDefinition(L, "Odd1", &definition));
  EXPECT_EQ(definition.kindNumber, 0);
  EXPECT_EQ(definition.cost, 0);
  EXPECT_EQ(definition.actionTime, 0.0f);
  EXPECT_TRUE(log_.Contains("\"nID\" of \"Odd1\" is no number"));
  EXPECT_TRUE(log_.Contains("\"nCost\" of \"Odd1\" is no number"));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(MachineTableTest, AMissingEntryOrTableIsRefusedAndLogged) {
  TMachineDefinition definition;
  definition.cost = 5;
  EXPECT_FALSE(ReadMachineDefinition(L, "Treadmill1", &definition));
  EXPECT_EQ(definition.cost, 0);
  EXPECT_TRUE(log_.Contains("the table is missing"));

  Run("Machines = { Treadmill1 = 3 }");
  EXPECT_FALSE(ReadMachineDefinition(L, "Treadmill1", &definition));
  EXPECT_FALSE(ReadMachineDefinition(L, "Bench1", &definition));
  EXPECT_TRUE(log_.Contains("no entry \"Bench1\""));
  EXPECT_FALSE(ReadMachineDefinition(nullptr, "Bench1", &definition));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(MachineTableTest, TheTableIsReadWithoutItsMetamethods) {
  // A data table whose look-ups would run code (or fail) still reads as plain data.
  Run("Machines = setmetatable({}, { __index = function() error('no') end })");
  TMachineDefinition definition;
  EXPECT_FALSE(ReadMachineDefinition(L, "Treadmill1", &definition));
}

TEST_F(MachineTableTest, ReadsALevelsObjectEntry) {
  Run("Entry = { sName = 'Bench1', nColumn = 2.8, nRow = 3 }");
  lua_getglobal(L, "Entry");
  TGymObjectEntry entry;
  ASSERT_TRUE(ReadGymObjectEntry(L, -1, &entry));
  EXPECT_EQ(entry.name, str("Bench1"));
  EXPECT_EQ(entry.column, 2);
  EXPECT_EQ(entry.row, 3);
  EXPECT_EQ(lua_gettop(L), 1);
  lua_pushnumber(L, 3);
  EXPECT_FALSE(ReadGymObjectEntry(L, -1, &entry));
}

}  // namespace
