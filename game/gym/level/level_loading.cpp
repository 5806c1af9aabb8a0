#include "game/gym/level/game.h"

bool TGame::LoadStep() { return true; }
void TGame::LoadMachines() {}
void TGame::LoadCustomers() {}
void TGame::LoadShowers() {}
void TGame::LoadHeroine() {}
void TGame::LoadAssets() {}
void TGame::CreateScoreBoard() {}
void TGame::LoadLevelScore() {}
void TGame::LoadMusic() {}
void TGame::CreateTutorial() {}
void TGame::ResetLevel() {}
void TGame::LoadEndlessSettings() {}
