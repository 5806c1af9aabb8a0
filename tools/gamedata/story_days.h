#pragma once
// The story's days as the game's data holds them. A venue's days are its level scripts,
// "level<venue>.1.lua", "level<venue>.2.lua", ... up to the first one missing, so a day added
// to the data is a day of the story for everything that walks the days: the data checks, the
// level table, the bot and the tests that look at every day. The game itself knows the same
// count as story_progress::kLastStoryDay (game/profile/story_progress.h); a data test holds
// the two together.

#include <filesystem>
#include <string>
#include <vector>

// The script of a level under the assets folder: level 0 is the venue's endless level.
inline std::string LevelScriptName(int venue, int level) {
  return level == 0 ? "scripts/definitions/levels/arcade" + std::to_string(venue) + ".lua"
                    : "scripts/definitions/levels/level" + std::to_string(venue) + "." + std::to_string(level) + ".lua";
}

// How many story days the venue has in the assets folder `assets`.
inline int StoryDaysIn(const std::filesystem::path& assets, int venue = 1) {
  int days = 0;
  while (std::filesystem::exists(assets / LevelScriptName(venue, days + 1))) ++days;
  return days;
}

// The venue's levels in the order the tools list them: its story days, then its endless
// level (0).
inline std::vector<int> VenueLevelsIn(const std::filesystem::path& assets, int venue = 1) {
  std::vector<int> levels;
  for (int day = 1; day <= StoryDaysIn(assets, venue); ++day) levels.push_back(day);
  levels.push_back(0);
  return levels;
}
