#pragma once
// Installs the real drivers, hands the main function to the engine's runner and says in one
// line, under the program's name, when no window could be opened. Answers the runner's
// status.

class TPlatform;
using GameMainFunction = int (*)(TPlatform*, const char*);

int RunOnDrivers(const char* program, int argc, char** argv, GameMainFunction gameMain);
