// level-table [ASSETS] [VENUE | LEVEL.lua]: one line per level of a venue (default: assets/
// here, venue 1; every story day the data has, then the endless level): its goals, its gym
// and its customers, and what a careful player might earn there, to compare the goals with. The estimate is a yardstick for tuning, not a promise:
// the bot's played scores decide. Given a level script's path instead of a venue, the line
// of that one level (a level made for a test, or one not yet placed in a venue).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/lua/lua.h"
#include "tools/gamedata/game_data_scripts.h"
#include "tools/gamedata/level_summary.h"
#include "tools/gamedata/story_days.h"

namespace {

void PrintHeader() {
  std::printf("%-8s %6s %6s %6s %5s %5s %3s %-4s %2s %-9s %3s %3s %s\n", "level", "pass", "expert", "guess", "p/g",
              "e/g", "mac", "stat", "sh", "disaster", "cus", "req", "customers");
}

void PrintStationKey(const std::filesystem::path& assets) {
  GameDataScripts scripts(assets);
  scripts.Run(LevelSummaryScript(), "=summary");
  for (const std::string& line : scripts.Call("StationKey")) std::printf("%s\n", line.c_str());
}

// Runs data.lua, the summary and then `runLevel`; prints the level's line, or the error
// under `label`. Answers whether it printed the line.
template <typename RunLevel>
bool PrintLevelLine(const std::filesystem::path& assets, const std::string& label, int number, RunLevel runLevel) {
  GameDataScripts scripts(assets);
  std::string error = scripts.RunAsset("scripts/data.lua");
  if (error.empty()) error = scripts.Run(LevelSummaryScript(), "=summary");
  if (error.empty()) error = runLevel(scripts);
  if (!error.empty()) {
    std::printf("%s: %s\n", label.c_str(), error.c_str());
    return false;
  }
  for (const std::string& line : scripts.Call("LevelLine", {static_cast<double>(number)}))
    std::printf("%s\n", line.c_str());
  return true;
}

// The line of one level script anywhere on disk, named by its file name.
bool PrintLevelFile(const std::filesystem::path& assets, const std::filesystem::path& file) {
  return PrintLevelLine(assets, file.string(), 1, [&](GameDataScripts& scripts) {
    lua_pushstring(scripts.L(), file.stem().string().c_str());
    lua_setglobal(scripts.L(), "LevelName");
    return scripts.RunFile(file);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : "assets";
  const std::string which = argc > 2 ? argv[2] : "1";
  PrintHeader();
  int failures = 0;
  if (std::filesystem::path(which).extension() == ".lua") {
    if (!PrintLevelFile(assets, which)) ++failures;
  } else {
    const int venue = std::atoi(which.c_str());
    for (const int level : VenueLevelsIn(assets, venue)) {
      const std::string script = GameDataScripts::LevelScript(venue, level);
      if (!PrintLevelLine(assets, script, level, [&](GameDataScripts& s) { return s.RunAsset(script); })) ++failures;
    }
  }
  PrintStationKey(assets);
  return failures == 0 ? 0 : 1;
}
