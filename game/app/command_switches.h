#pragma once
// The game's own command-line switches: the portal ("-aol", "-msn", in any letter case) and
// the hiscore mode ("-anon 0", "-anon 1", "-anon 2", exactly so).

#include "core/base/str.h"

// 2 for "-aol" anywhere, else 1 for "-msn", else 0.
int ParsePortalSwitches(const str& commandLine);
// The hiscore mode the first "-anon" switch names, or -1 without one.
int ParseHiscoreSwitch(const str& commandLine);
