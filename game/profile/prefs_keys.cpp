#include "game/profile/prefs_keys.h"

#include <climits>
#include <cstring>

#include "game/profile/game_profile.h"
#include "game/profile/story_progress.h"

namespace {

using story_progress::kLastStoryDay;
using story_progress::kStoryVenue;

struct TKeyRange {
  const char* key;
  // The key is followed by a venue (and a day): "Score1.4".
  bool perDay;
  TStoredRange range;
};

// Scores never go below 0; the game's own count stops at int's end, so any number up to it
// may be a score.
constexpr TStoredRange kScores{0, INT_MAX};
constexpr TStoredRange kFlag{0, 1};

constexpr TKeyRange kRanges[] = {
    {prefs_key::kFullScreen, false, kFlag},
    {prefs_key::kSoundLevel, false, {0, kFullLevel}},
    {prefs_key::kMusicLevel, false, {0, kFullLevel}},
    {prefs_key::kSoundOff, false, kFlag},
    // The story is played in one venue, and the game writes no other: a venue it never wrote
    // reads as that one, so a won day is recorded against the furthest day of the same venue.
    {prefs_key::kCurrentMap, false, {kStoryVenue, kStoryVenue}},
    // One past the last day: the story is done.
    {prefs_key::kCurrentLevel, false, {1, kLastStoryDay + 1}},
    {prefs_key::kLastMap, false, {kStoryVenue, kStoryVenue}},
    // 0: no day won yet.
    {prefs_key::kLastLevel, false, {0, kLastStoryDay}},
    {prefs_key::kTotalScore, false, kScores},
    {prefs_key::kFirstTime, false, kFlag},
    {prefs_key::kDayScore, true, kScores},
    {prefs_key::kExpertDay, true, kFlag},
    {prefs_key::kEndlessScore, true, kScores},
};

// "Score1.4" for "Score": the name, then digits and dots only.
bool IsPerDayKey(const str& key, const char* name) {
  const size_t length = std::strlen(name);
  const char* text = key.c_str();
  if (std::strncmp(text, name, length) != 0 || text[length] < '0' || text[length] > '9') return false;
  for (const char* c = text + length; *c; ++c)
    if ((*c < '0' || *c > '9') && *c != '.') return false;
  return true;
}

}  // namespace

bool StoredNumberRange(const str& key, TStoredRange& range) {
  for (const TKeyRange& entry : kRanges) {
    if (entry.perDay ? IsPerDayKey(key, entry.key) : key == str(entry.key)) {
      range = entry.range;
      return true;
    }
  }
  return false;
}
