// The two portal host modes the game can be started in (by the runner's command-line
// switches). Each mode turns on the process's portal link (portal_link.h) and hands the
// game-state store a handler that connects the link to the game.
#pragma once

#include <cstdint>

// The first portal host mode ("-msn", "-pq="): sets its flag and appends a portal handler
// to the game-state store's handlers. A second call appends a second handler.
void EnterMsnMode();
// The second portal host mode ("-zylom"): sets its own flag and appends a portal handler.
void EnterZylomMode();
bool IsMsnMode();
// True once EnterZylomMode has run.
bool IsZylomMode();
// Total milliseconds for which the host has held the game paused; 0 outside the host modes.
uint32_t GetHostPausedTime();
