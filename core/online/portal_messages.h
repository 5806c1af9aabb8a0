// The texts the game sends to a hosting portal page, and how a text travels: as records of
// eight bytes in text order, the closing zero byte included. A last, shorter run keeps the
// bytes the run before it left in the eight-byte block (zeros in the first run), which is
// what the host has always been sent.
#pragma once

#include <string>
#include <vector>

#include "platform/api/host_channel.h"

namespace portal_message {

std::string SessionReady();
// The mode text is escaped for the markup it sits in.
std::string GameReady(const std::string& mode);
std::string GameBreak(int breakpoint);
std::string ScoreBroadcast(long score, long seconds);
std::string GameEnd();
std::string GamePause(bool paused);

}  // namespace portal_message

std::vector<platform::HostRecord> SplitIntoHostRecords(const std::string& text);
