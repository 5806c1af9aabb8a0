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
  size_t first = std::string::npos;
  int mode = -1;
  for (int candidate : {1, 2, 0}) {
    const size_t at = line.find("-anon " + std::to_string(candidate));
    if (at < first) {
      first = at;
      mode = candidate;
    }
  }
  return mode;
}
