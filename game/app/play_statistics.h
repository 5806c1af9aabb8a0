#pragma once
// Defines the play statistics the game-state store's handlers keep: the session's timers
// and the story progress snapshots after 15, 30, 45 and 59 minutes.

void DefinePlayStatistics();
