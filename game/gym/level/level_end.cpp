#include "game/gym/level/game.h"

void TGame::WonUpdate(int32_t) {}
void TGame::LostUpdate(int32_t) {}
void TGame::ResetLevelStatistics() {}
void TGame::ReportLevelStatistics() {}
void TGame::SaveLevelScore() {}
int TGame::SumStoryScores(bool) { return 0; }
void TGame::SaveProgress() {}
void TGame::PlayEndEffect() {}
