#pragma once
// What `brellum-zint --help` prints: the switches the game and its engine read.

// Whether the command line asks for the switches ("--help" or "-h" as an argument of its own).
bool AsksForHelp(int argc, char** argv);

// The lines printed for it, under the program's name.
void PrintCommandLineHelp(const char* program);
