#pragma once
// The keys of the players file ("user:prefs.dat") and what the number under each can mean.
//
// The file is the player's to keep, edit or damage, so a stored number is taken at its word
// only within what its key can mean: the profile reads every number through
// `StoredNumberRange`, and a number outside its range reads as the nearer end of it (a furthest
// day of 3,000,000 is the story's last day, a volume of -5 is silence). The file itself keeps
// what it holds until the game next stores that key.

#include "core/base/str.h"

namespace prefs_key {
// Shared record.
constexpr const char* kCurrentUser = "curuser";
constexpr const char* kFullScreen = "fullscreen";
// Per player.
constexpr const char* kName = "name";
constexpr const char* kSoundLevel = "soundlevel";
constexpr const char* kMusicLevel = "musiclevel";
constexpr const char* kSoundOff = "soundoff";
constexpr const char* kCurrentMap = "currentMap";
constexpr const char* kCurrentLevel = "currentLevel";
constexpr const char* kLastMap = "lastMap";
constexpr const char* kLastLevel = "lastLevel";
constexpr const char* kTotalScore = "totalScore";
constexpr const char* kFirstTime = "isFirstTime";
// Per player, one for each day or venue: the key is followed by the venue (and the day), as
// "Score1.4" and "ArcadeScore1".
constexpr const char* kDayScore = "Score";
constexpr const char* kExpertDay = "Expert";
constexpr const char* kEndlessScore = "ArcadeScore";
}  // namespace prefs_key

// The lowest and highest number a key can hold.
struct TStoredRange {
  int low;
  int high;
};

// The range of the numbers stored under `key`; false for a key that holds no number the game
// knows of ("curuser", whose range is the list of players, is the profile's own to check).
bool StoredNumberRange(const str& key, TStoredRange& range);
