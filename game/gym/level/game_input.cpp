#include "game/gym/level/game.h"

bool TGame::OnMouseDown(const TWindowPoint&) { return true; }
bool TGame::OnMouseUp(const TWindowPoint&) { return true; }
bool TGame::OnMouseMove(const TWindowPoint&) { return true; }
bool TGame::OnKeyDown(char, int) { return false; }
