#include "game/app/command_switches.h"

#include <string>

int ParsePortalSwitches(const str& commandLine) {
  str lower = commandLine;
  lower.ToLower();
  const std::string line = lower.c_str();
  if (line.find("-aol") != std::string::npos) return 2;
  if (line.find("-msn") != std::string::npos) return 1;
  return 0;
}

int ParseHiscoreSwitch(const str& commandLine) {
  const std::string line = commandLine.c_str();
  // The modes are looked for in this order, wherever on the line they stand: an anonymous
  // request beats a local-only one, and either beats the plain mode.
  for (int mode : {1, 2, 0})
    if (line.find("-anon " + std::to_string(mode)) != std::string::npos) return mode;
  return -1;
}
