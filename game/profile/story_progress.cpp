#include "game/profile/story_progress.h"

#include <algorithm>

#include "game/profile/game_profile.h"

namespace story_progress {

int NextStoryDay(const TGameProfile& profile) {
  const int furthestWon = profile.GetPlayerInt(prefs_key::kLastLevel, 0);
  int day = furthestWon + 1;
  // Going on from a won day stores the next day as the current one, which a record without a
  // furthest day may hold alone; the current day never sets the story back.
  if (profile.GetPlayerInt(prefs_key::kCurrentMap, kStoryVenue) == kStoryVenue)
    day = std::max(day, profile.GetPlayerInt(prefs_key::kCurrentLevel, 1));
  return std::clamp(day, 1, kLastStoryDay);
}

}  // namespace story_progress
