#pragma once
// Where the current player stands in the story, as the player's record keeps it:
//   "lastMap", "lastLevel"       the furthest day won (written only when a day is won);
//   "currentMap", "currentLevel" the story day being played, or the next one once a won day
//                                is gone on from ("currentLevel" one past the last day when
//                                the story is done).
// Story play resumes at the day after the furthest won, whatever was played since: Endless, a
// lost, restarted or abandoned day, or an earlier day won again.

class TGameProfile;

namespace story_progress {

// The venue the story is played in, and its last day: the story's length wherever the game
// needs it (the menu, the day's end, the progress the player's record may hold). It is the
// count of the venue's day scripts in the data (level1.1.lua up to the first number missing),
// which the tools and the tests walk; the data test
// GameDataLevels.TheGameKnowsEveryDayOfTheData fails until it is raised with a day added.
constexpr int kStoryVenue = 1;
constexpr int kLastStoryDay = 10;

// The story day the menu's Story starts: the day after the furthest won (the last day again
// once the story is done); day 1 for a player who has won none.
int NextStoryDay(const TGameProfile& profile);

}  // namespace story_progress
