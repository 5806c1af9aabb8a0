// Level scripts the level tests write for themselves: a story level of venue 1 with chosen
// goals, objects and customers, on the usual level screen.
#pragma once

#include <string>

namespace gym_test {

constexpr const char* kLevelScreen =
    "MakeDialog { name = 'LevelDialogGenerator',\n"
    "  GameWindow { name = 'GameWindow', x = 0, y = 0, w = 800, h = 600 },\n"
    "  Button { name = 'menu', x = 0, y = 560, w = 100, h = 40 },\n"
    "  Button { name = 'skiptutorial', x = 640, y = 560, w = 100, h = 40 } }\n";

inline std::string CustomerEntry(const char* type) {
  return std::string("{ sName = '") + type +
         "', nDelaySecond = 0, sTowelEvent = '', sBrokenEvent = '', sSweatEvent = '', sTvEvent = '', "
         "sJuiceEvent = '', nColorMatchColor = 0 },";
}

// The level's objects when a test names none: one bench.
constexpr const char* kOneBench = "{ sName = 'bench1', nColumn = 0, nRow = 0 },";

// The script of a story level with the goals, the objects (entries of "WOMachines": a name of
// the "Machines" table and its cell; column 4 places a station at its row, 5 a shower), the
// heroine and the customers. For example, a bench and a water station:
//   StoryLevel(0, 500, CustomerEntry("Jogger"),
//              std::string(kOneBench) + "{ sName = 'waterstation1', nColumn = 4, nRow = 0 },")
inline std::string StoryLevel(int pass, int expert, const std::string& customers,
                              const std::string& objects = kOneBench) {
  return "Level = { LevelScore = { nScorePass = " + std::to_string(pass) + ", nScoreExpert = " +
         std::to_string(expert) + " }, WOMachines = { Objects = { " + objects +
         " } }, Kesh = { Objects = { Kesh = 'Kesh' } }, CustomerEntry = { Objects = { " + customers + " } } }\n" +
         kLevelScreen;
}

inline std::string LevelFile(int venue, int level) {
  return "scripts/definitions/levels/level" + std::to_string(venue) + "." + std::to_string(level) + ".lua";
}

}  // namespace gym_test
