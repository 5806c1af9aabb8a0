#pragma once
// Ends the program at once with an exit code, the way start-up refuses to run (another
// instance is running, the host window is gone). The log is already on disk: every line
// is written when it is made.

[[noreturn]] void ExitProgram(int code);
