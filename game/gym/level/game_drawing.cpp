#include "game/gym/level/game.h"

void TGame::Draw() {}
void TGame::PostDraw() {}
void TGame::DrawScene() {}
void TGame::DrawSprite(TSprite*) {}
