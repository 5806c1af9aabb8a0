#pragma once
// Calls into the screen script's own functions (UpdateButtons, SwitchModes) with their
// arguments passed as values. A missing function is logged once per name and skipped; an
// error inside one is logged and the window goes on.

// Calls the global function `name` with no arguments.
void CallScreenFunction(const char* name);
// Calls the global function `name` with one boolean argument.
void CallScreenFunction(const char* name, bool argument);
