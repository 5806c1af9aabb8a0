// The two portal host modes the game can be started in (by the runner's command-line
// switches). Each mode hands the game-state store a handler that links the game to its host.
// This is what the engine relies on; the host link itself comes with the online services.
#pragma once

#include <cstdint>

// The first portal host mode ("-msn", "-pq="): sets its flag and appends a portal handler
// to the game-state store's handlers. A second call appends a second handler.
void EnterMsnMode();
// The second portal host mode ("-zylom"): sets its own flag and appends a portal handler.
void EnterZylomMode();
// True once EnterZylomMode has run.
bool IsZylomMode();
// Total milliseconds for which the host has held the game paused; 0 outside the host modes.
uint32_t GetHostPausedTime();
