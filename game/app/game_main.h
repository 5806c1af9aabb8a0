#pragma once
// The game's main function, which the engine's runner calls once the platform, the main
// window, the sound manager and the renderer exist. It prepares the game, runs the main
// script that drives the screens, then plays the event loop until the quit.

#include "core/base/str.h"

class TPlatform;

int GameMain(TPlatform* platform, const char* commandLine);

// The start-up steps between the profile and the main script (command-line switches,
// pointer, window types, script functions), apart so tests can run them.
void ApplyCommandLine(const str& commandLine);
void RegisterGameScriptFunctions();

// The main script: the one with the distributor's splash when its logo exists.
str ChooseMainScript();

// Set by the script function InSplashScreen.
bool IsInSplashScreen();
