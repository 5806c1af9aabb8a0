#pragma once
// The start-up benchmark's probe. With BRELLUM_STARTUP_PROBE in the environment the game
// prints how long after the program's start the first frame of the main menu was drawn,
// then quits (bench/game/run times start-up this way). Without it nothing changes.

class TWindowManager;

// The program's entry marks its start, before the engine is built.
void MarkProgramStart();
// Whether the environment asks for the probe.
bool IsStartupProbeRequested();
// After a turn of the loop: true, with the time since the program's start printed, once a
// frame with the main menu on top has been drawn.
bool ReportFirstMenuFrame(TWindowManager& windows);
