// Reading a level's "tutorial" table: the game's own tables read as written, the words of
// the name tables, defaults, and every kind of fault logged with the faulty step left out.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <string>

#include "core/lua/lua.h"
#include "game/gym/model/item_kind.h"
#include "game/gym/tutorial/tutorial_script.h"
#include "tests/game/gym/support/lua_tables.h"

namespace {

using namespace tutorial_names;

class TutorialScriptTest : public gym_test::LuaStateTest {};

std::string GameDataScript() {
  std::ifstream in(std::string(FH_TEST_DATA_DIR) + "/../../../../assets/scripts/data.lua", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(TutorialScriptTest, TheGamesOwnTutorialsReadAsWritten) {
  Run(GameDataScript());
  TTutorialScript first;
  ASSERT_TRUE(ReadTutorialScript(L, 1, 1, &first));
  EXPECT_EQ(first.skipLevelLimit, 2);
  EXPECT_TRUE(first.userRestriction);
  EXPECT_EQ(first.unrestrictedCount, 1);
  ASSERT_EQ(first.steps.size(), 10u);
  // The lesson's texts in order; the bench's cleaning (text 12) came after the others were numbered.
  const int texts[] = {1, 2, 3, 4, 5, 6, 7, 12, 8, 9};
  for (size_t i = 0; i < first.steps.size(); ++i) EXPECT_EQ(first.steps[i].textNumber, texts[i]) << i;
  // Both machines the lesson's customer used are cleaned, each on its own hint.
  for (const auto& [step, machine] : {std::pair{6, "trendmill"}, std::pair{7, "bench"}}) {
    ASSERT_EQ(first.steps[step].instructions.size(), 1u) << machine;
    EXPECT_EQ(first.steps[step].instructions[0].command, kCmdClickMachine) << machine;
    EXPECT_EQ(first.steps[step].instructions[0].machines, 1u << MachineWordBit(str(machine))) << machine;
  }
  const TTutorialStep& cardio = first.steps[4];
  ASSERT_EQ(cardio.instructions.size(), 2u);
  EXPECT_EQ(cardio.instructions[0].command, kCmdCardioPause);
  EXPECT_EQ(cardio.instructions[0].customers, 1u << CustomerTypeBit(str("HungryManC")));
  EXPECT_EQ(cardio.instructions[0].value, 17);
  EXPECT_EQ(cardio.instructions[1].command, kCmdGoMachine);
  EXPECT_EQ(cardio.instructions[1].machines, 1u << MachineWordBit(str("trendmill")));
  EXPECT_EQ(first.steps[9].instructions[0].command, kCmdPauseShowing);
  EXPECT_EQ(first.steps[9].instructions[0].value, 1000);
  EXPECT_TRUE(first.steps[9].instructions[0].withContinue);

  TTutorialScript second;
  ASSERT_TRUE(ReadTutorialScript(L, 1, 2, &second));
  ASSERT_EQ(second.steps.size(), 2u);
  ASSERT_EQ(second.steps[1].instructions.size(), 3u);
  EXPECT_EQ(second.steps[1].instructions[0].command, kCmdRequestStop);
  EXPECT_EQ(second.steps[1].instructions[0].value, RequestKind(str("Towel")));
  // Levels without a table have no tutorial, and that is no fault.
  TTutorialScript none;
  EXPECT_FALSE(ReadTutorialScript(L, 1, 3, &none));
  EXPECT_FALSE(ReadTutorialScript(L, 7, 1, &none));
  EXPECT_TRUE(none.steps.empty());
  EXPECT_FALSE(Logged("Tutorial"));
}

TEST_F(TutorialScriptTest, ParametersReadThroughTheNameTables) {
  Run(R"lua(tutorial = { Venue1 = { Level1 = { nbCommand = 2, nbUpgradeStep = 1, userRestriction = "yes",
    nbCommandUnRestricted = 4,
    tutorial1 = { nbInstructions = 4, tutorialNumber = 3,
      instruction1 = { command = "ClickShower", param1 = "true", param2 = "4" },
      instruction2 = { command = "ClickShower", param1 = "no", param2 = "2" },
      instruction3 = { command = "GoMachine", param1 = "Jogger", param2 = "bike" },
      instruction4 = { command = "IsDisaster", param1 = "Paparazzi", param2 = "true" } },
    tutorial2 = { nbInstructions = 1, position = "BottomLeft", lockPopup = "true", enableArrow = "false",
      takeOccurence = 2,
      assets_data = { nb_assets = 2, asset1 = "images/a", x1 = 5, y1 = 6, asset2 = "images/b" },
      instruction1 = { command = "PickInStation", param1 = "TowelStation" } } } } })lua");
  TTutorialScript script;
  ASSERT_TRUE(ReadTutorialScript(L, 1, 1, &script));
  EXPECT_FALSE(script.userRestriction);
  EXPECT_EQ(script.unrestrictedCount, 0) << "read only with the restriction on";
  EXPECT_EQ(script.upgradeSteps, 1);
  ASSERT_EQ(script.steps.size(), 2u);
  const TTutorialStep& first = script.steps[0];
  EXPECT_TRUE(first.arrowsEnabled);
  EXPECT_FALSE(first.keepBubble);
  EXPECT_EQ(first.position, "");
  EXPECT_EQ(first.instructions[0].value, -1);
  EXPECT_TRUE(first.instructions[0].withContinue);
  EXPECT_EQ(first.instructions[1].value, 1);
  EXPECT_FALSE(first.instructions[1].withContinue);
  // "bike" in the script stands for the machines named "bicycle<digit>".
  EXPECT_EQ(first.instructions[2].machines, 1u << MachineObjectBit(str("bicycle")));
  EXPECT_EQ(MachineObjectBit(str("bike")), -1);
  EXPECT_EQ(first.instructions[3].value, 7);
  const TTutorialStep& second = script.steps[1];
  EXPECT_FALSE(second.arrowsEnabled);
  EXPECT_TRUE(second.keepBubble);
  EXPECT_EQ(second.occurrence, 2);
  ASSERT_EQ(second.pictures.size(), 2u);
  EXPECT_EQ(second.pictures[0].image, "images/a");
  EXPECT_EQ(second.pictures[0].x, 5);
  EXPECT_EQ(second.pictures[1].y, 0);
  EXPECT_EQ(second.instructions[0].stations, 1u << StationObjectBit(str("towelstation")));
}

TEST_F(TutorialScriptTest, ItemsAreNamedByTheirKind) {
  EXPECT_EQ(ItemKindBit(kItemTowel), ItemBit(str("Towel")));
  EXPECT_EQ(ItemKindBit(kItemJuice), ItemBit(str("Juice")));
  EXPECT_NE(ItemKindBit(kItemJuice), ItemKindBit(kItemTowel));
  EXPECT_EQ(ItemKindBit(kItemNone), -1);
  EXPECT_EQ(ItemKindBit(kItemKindLimit), -1);
}

// A three-step level; each case breaks it and names the fault and the steps that remain
// (by text number).
constexpr const char* kGoodLevel = R"lua(
T = { nbCommand = 3, userRestriction = "true",
  tutorial1 = { nbInstructions = 1, tutorialNumber = 1, instruction1 = { command = "Overview", param1 = "Jogger" } },
  tutorial2 = { nbInstructions = 1, tutorialNumber = 2, instruction1 = { command = "ClickStation", param1 = "WaterStation" } },
  tutorial3 = { nbInstructions = 1, tutorialNumber = 3, instruction1 = { command = "PauseShowing", param1 = "500" } } }
tutorial = { Venue1 = { Level1 = T } }
)lua";

struct FaultCase {
  const char* change;
  const char* logged;
  std::vector<int> remaining;
};

class TutorialFaultTest : public TutorialScriptTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(TutorialFaultTest, TheFaultIsLoggedAndItsStepLeftOut) {
  Run(kGoodLevel);
  Run(GetParam().change);
  TTutorialScript script;
  ReadTutorialScript(L, 1, 1, &script);
  EXPECT_TRUE(Logged(GetParam().logged)) << GetParam().change;
  std::vector<int> numbers;
  for (const TTutorialStep& step : script.steps) numbers.push_back(step.textNumber);
  EXPECT_EQ(numbers, GetParam().remaining) << GetParam().change;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TutorialFaultTest,
    testing::Values(FaultCase{"T.tutorial2.instruction1.command = 'Jump'", "'Jump' is no command", {1, 3}},
                    FaultCase{"T.tutorial1.instruction1.param1 = ''", "needs a customer type", {2, 3}},
                    FaultCase{"T.tutorial1.instruction1.param1 = 'Hank'", "'Hank' is no customer type", {2, 3}},
                    FaultCase{"T.tutorial2.instruction1.param1 = 'waterstation'", "no station kind", {1, 3}},
                    FaultCase{"T.tutorial3.instruction1.param1 = 'soon'", "'soon' is no duration", {1, 2}},
                    FaultCase{"T.tutorial2.position = 5", "position is not a string", {1, 3}},
                    FaultCase{"T.tutorial1.tutorialNumber = 'one'", "tutorialNumber is not a number", {2, 3}},
                    FaultCase{"T.tutorial3.instruction1 = 'x'", "instruction1 is not a table", {1, 2}},
                    FaultCase{"T.tutorial3.instruction1.command = {}", "command is not a string", {1, 2}},
                    FaultCase{"T.tutorial1.nbInstructions = 2", "instruction2 is missing", {2, 3}},
                    FaultCase{"T.tutorial1.nbInstructions = 0", "nbInstructions is 0", {2, 3}},
                    FaultCase{"T.tutorial2 = nil", "tutorial2 is missing", {1, 3}},
                    FaultCase{"T.tutorial4 = T.tutorial3", "tutorial4 lies past nbCommand 3", {1, 2, 3}},
                    FaultCase{"T.tutorial2 = 7", "tutorial2 is not a table", {1, 3}},
                    FaultCase{"T.nbCommand = 1e300", "nbCommand is out of range", {}},
                    FaultCase{"T.tutorial3.assets_data = { nb_assets = 1 }", "picture 1 has no image", {1, 2}},
                    FaultCase{"tutorial.Venue1 = 'x'", "Venue1 is not a table", {}}));

TEST_F(TutorialScriptTest, AGlobalThatIsNoTableIsLoggedAndReadsAsNoTutorial) {
  Run("tutorial = 'none'");
  TTutorialScript script;
  EXPECT_FALSE(ReadTutorialScript(L, 1, 1, &script));
  EXPECT_TRUE(Logged("'tutorial' is not a table"));
}

}  // namespace
