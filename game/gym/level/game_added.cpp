// Level operations the tutorial needs.
#include "game/gym/level/game.h"

void TGame::SetTutorialOutcome(int outcome) { tutorialOutcome_ = outcome; }
