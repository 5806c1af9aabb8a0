#pragma once
// The pointer of the game's screens outside a level (the menus, the player and option
// screens, the hiscores): the pointing hand, its fingertip at (6, 3). A level shows its own
// three pointers while it plays and gives this one back when it is left, so no screen keeps
// a level's open or closed hand.

#include <memory>

class TTexture;

constexpr const char* kScreenPointerImage = "assets/cursor/cursor_01?colorkeyed";
constexpr int kScreenPointerHotX = 6;
constexpr int kScreenPointerHotY = 3;

// Gives the platform the screens' pointer; nothing without a platform or the picture.
void ShowScreenPointer();
