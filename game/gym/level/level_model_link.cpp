// The way from a gym object to its level: the object's level link names the level window,
// which owns the model.
#include "game/gym/level/game.h"
#include "game/gym/model/level_member.h"

TLevelModel* LevelOf(const TLevelMember& member) {
  TGame* game = member.GetGame();
  return game ? &game->Model() : nullptr;
}
