#include "game/program/command_line_help.h"

#include <cstdio>
#include <cstring>

bool AsksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
}

void PrintCommandLineHelp(const char* program) {
  std::printf(
      "Usage: %s [switch]...\n"
      "Brellum Zint, a day at a time in a busy gym. Without switches the game opens its window:\n"
      "full screen unless its options chose a window (Alt+Enter switches between the two).\n"
      "\n"
      "Switches:\n"
      "  --help, -h            print these lines and end\n"
      "  --multiple            start even while the game already runs\n"
      "  -wd=FOLDER            work in this folder (in double quotes when it holds a blank)\n"
      "  options=KEY=VALUE&... settings for this run only\n"
      "  -anon 0|1|2           online scores: 0 under the player's name, 1 anonymous,\n"
      "                        2 kept on this computer only\n"
      "\n"
      "Passed by a web portal that hosts the game, not for playing on your own:\n"
      "  -wnd=HANDLE -pq= -host=PROGRAM -msn -aol -zylom --axtest\n",
      program);
}
