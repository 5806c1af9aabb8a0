#include "game/gym/level/game.h"

bool TGame::HandleMessage(TMessage*) { return true; }
void TGame::SendGameMessage(const str&) {}
void TGame::ClearMusic() {}
bool TGame::ChooseDecor(int) { return false; }
void TGame::SkipTutorial() {}
void TGame::ButtonContinue() {}
int TGame::GetDecorUpgradePrice(int) { return 0; }
int TGame::GetDecorUpgradeLevel(int, int) { return -1; }
void TGame::Pause() {}
void TGame::Unpause() {}
void TGame::StartTutorial() {}
void TGame::PauseAnimations(bool) {}
void TGame::PauseOnDeactivation() {}
void TGame::ReleaseCarried() {}
void TGame::PushLevelScript() {}
str TGame::LevelScriptName() const { return str(); }
void TGame::TakeFocus() {}
TWindow* TGame::FindScreenWindow(const str&) const { return nullptr; }
