// level-table's letters for station kinds: every kind its own letter in the "stat" column and
// in the key under the table, whatever names the kinds table holds, and a level's stations
// told by the kind of their definition rather than by their name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/gamedata/game_data_scripts.h"
#include "tools/gamedata/level_summary.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(FH_PROJECT_DIR) / "assets";

// The game's data and the summary, with the kinds table's stations replaced by `stations` (a
// script list of { name =, first =, last = } rows).
class LevelTableScripts : public GameDataScripts {
 public:
  explicit LevelTableScripts(const std::string& stations) : GameDataScripts(kAssets) {
    error_ = RunAsset("scripts/data.lua");
    if (error_.empty()) error_ = Run(LevelSummaryScript(), "=summary");
    if (error_.empty()) error_ = Run("GymKinds.stations = " + stations, "=stations");
  }
  const std::string& Error() const { return error_; }

 private:
  std::string error_;
};

std::string OnlyLine(const std::vector<std::string>& lines) { return lines.size() == 1 ? lines[0] : "(not one line)"; }

TEST(LevelTableTest, EveryStationKindHasALetterOfItsOwnInTheKey) {
  struct Case {
    const char* stations;
    const char* key;
  } const cases[] = {
      // Two kinds of one first letter: the later one takes the next letter of its name.
      {"{ { name = 'waterstation', first = 24, last = 26 }, { name = 'towelstation', first = 27, last = 29 },"
       "  { name = 'juicestation', first = 30, last = 32 }, { name = 'snackstation', first = 33, last = 35 },"
       "  { name = 'shakestation', first = 36, last = 38 } }",
       "stations: w water, t towel, j juice, s snack, h shake"},
      {"{ { name = 'snackstation', first = 33, last = 35 }, { name = 'shakestation', first = 36, last = 38 },"
       "  { name = 'saunastation', first = 39, last = 41 } }",
       "stations: s snack, h shake, a sauna"},
      // Every letter of the name already taken: a digit.
      {"{ { name = 'ab', first = 1, last = 1 }, { name = 'ba', first = 2, last = 2 },"
       "  { name = 'aab', first = 3, last = 3 } }",
       "stations: a ab, b ba, 1 aab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stations);
    LevelTableScripts scripts(c.stations);
    ASSERT_EQ(scripts.Error(), "");
    EXPECT_EQ(OnlyLine(scripts.Call("StationKey")), std::string(c.key) + "; guess: what a careful player earns");
  }
}

// A level with a snack counter and a shake bar (a kind added for the test): the column tells
// them apart, and a station entry no definition has is shown as unknown.
TEST(LevelTableTest, TheStatColumnNamesEachStationByItsKind) {
  LevelTableScripts scripts(
      "{ { name = 'waterstation', first = 24, last = 26 }, { name = 'snackstation', first = 33, last = 35 },"
      "  { name = 'shakestation', first = 36, last = 38 } }");
  ASSERT_EQ(scripts.Error(), "");
  ASSERT_EQ(scripts.RunAsset(GameDataScripts::LevelScript(1, 5)), "");
  ASSERT_EQ(scripts.Run(R"lua(
      Machines.shakestation1 = { sAssetPath = "assets/images/stations/juice1", nID = 36, nWorkOutType = 0,
                                 fModifierLvl = 3, nCost = 800, nTimeAction = 5, nGoalUnit = 4, nNumberUnit = 1 }
      local stations = {}
      for _, name in ipairs( { "waterstation1", "snackstation1", "shakestation1", "saunastation1" } ) do
        table.insert( stations, { sName = name, nColumn = 4, nRow = table.getn( stations ) } )
      end
      Level.WOMachines.Objects = stations
    )lua",
                        "=gym"),
            "");
  const std::string line = OnlyLine(scripts.Call("LevelLine", {5}));
  EXPECT_NE(line.find(" wsh? "), std::string::npos) << line;
}

}  // namespace
