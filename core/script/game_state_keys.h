// The game-state keys that the engine and the game share. The runner also stores
// "commondatadir" and "userdatadir"; "mute" mutes the sound when no handler takes it.
#pragma once

namespace game_state_keys {

inline constexpr const char* kCmdLine = "cmdline";
inline constexpr const char* kLevel = "level";
inline constexpr const char* kSubLevel = "sublevel";
inline constexpr const char* kPause = "pause";
inline constexpr const char* kMute = "mute";
inline constexpr const char* kBreakNow = "breaknow";
inline constexpr const char* kScore = "score";
inline constexpr const char* kGameMode = "gamemode";
inline constexpr const char* kGameOver = "gameover";
inline constexpr const char* kRestartButton = "restartbutton";
inline constexpr const char* kSystemMode = "systemmode";
inline constexpr const char* kMaxLevel = "maxlevel";

inline constexpr const char* kAll[] = {kCmdLine,  kLevel,         kSubLevel,   kPause,
                                       kMute,     kBreakNow,      kScore,      kGameMode,
                                       kGameOver, kRestartButton, kSystemMode, kMaxLevel};

}  // namespace game_state_keys
