// The level window's side of the level model: the objects it keeps, as the model's narrow
// interfaces, and the way from a gym object to its level.
#include "game/gym/customers/waiting_line.h"
#include "game/gym/heroine/brellum_kesh.h"
#include "game/gym/level/game.h"
#include "game/gym/model/level_member.h"
#include "game/gym/scoring/score_board.h"

THeroineTaskQueue* TGame::GetTaskQueue() const { return heroine_.get(); }

TCustomerQueue* TGame::GetCustomerQueue() const { return waitingLine_.get(); }

TScoreEvents* TGame::GetScoreEvents() const { return scoreBoard_.get(); }

TLevelModel* LevelOf(const TLevelMember& member) { return member.GetGame(); }
