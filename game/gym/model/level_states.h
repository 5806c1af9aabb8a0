#pragma once
// The level's states (the level model's GetState) and how a level ended.

enum TGameLevelState : int {
  kLevelPlay = 2,
  kLevelWon = 3,
  kLevelLost = 4,
  kLevelInterlude = 5,
  kLevelIntro = 6,
  kLevelUpgradeScreen = 7,
  kLevelLoading = 10,
  kLevelTutorialPlay = 13,
  kLevelPaused = 14,
  kLevelStopped = 15,
};

// How a level ended, for the statistics.
enum TLevelResult : int {
  kResultWon = 0,
  kResultLost = 1,
  kResultQuit = 2,
  kResultRestarted = 3,
};
