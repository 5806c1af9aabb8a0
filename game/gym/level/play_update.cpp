#include "game/gym/level/game.h"

void TGame::PrepareIntro() {}
void TGame::IntroUpdate(int32_t) {}
void TGame::PlayUpdate(int32_t) {}
void TGame::TutorialUpdate(int32_t) {}
void TGame::InterludeUpdate(int32_t) {}
void TGame::ClearLevel() {}
void TGame::UpdateFloatingTexts(int32_t) {}
void TGame::EndlessArrivals(int32_t) {}
void TGame::RaiseEndlessGoal() {}
void TGame::TutorialTick(int32_t) {}
void TGame::UpdateButtons(int32_t) {}
void TGame::UpdateCleanupGuidance() {}
bool TGame::CheckLevelEnd() { return false; }
void TGame::ChooseGuideItem() {}
void TGame::FindDirtyMachine() {}
