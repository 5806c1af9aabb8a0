#pragma once
// RunApplication: the engine's start-up and shutdown road. The program's entry calls it once
// with the game's main function; it reads the engine's switches, keeps a single running
// instance, builds the platform record and around it the engine (engine.h: the application
// object and every object above it), opens the main window, starts sound and the renderer,
// fills the settings and the game state with the start-up values, loads plug-in game-state
// modules, runs the game, and tears everything down again by deleting the engine.

#include <cstdint>

class TPlatform;

// Runs the whole game on the main thread: sets the display, runs its start-up scripts and
// loops on TPlatform::GetEvent until the quit event. Its result is not used.
using TGameMainFunction = int (*)(TPlatform* platform, const char* commandLine);

// The optional test-hook library's export: it may replace the command line and answers a
// window that is told to quit when the game has ended.
using TTestHookFunction = uintptr_t (*)(const char** commandLine);

// What RunApplication answers: the program's exit status.
constexpr int kRunFinished = 0;
// The main window could not be made (no display, or the window system refused it): the
// game was not started.
constexpr int kRunNoWindow = 3;

int RunApplication(uintptr_t instance, uintptr_t previousInstance, const char* commandLine, int showCommand,
                   TGameMainFunction gameMain, bool skipSingleInstance);
