#pragma once
// The game's own command-line switches: the portal ("-aol", "-msn", in any letter case) and
// the hiscore mode ("-anon 0", "-anon 1", "-anon 2", exactly so).

#include "core/base/str.h"

// 2 for "-aol" anywhere, else 1 for "-msn", else 0.
int ParsePortalSwitches(const str& commandLine);
// The hiscore mode of the "-anon" switches: 1 when "-anon 1" is on the line, else 2 for
// "-anon 2", else 0 for "-anon 0"; -1 without any.
int ParseHiscoreSwitch(const str& commandLine);
