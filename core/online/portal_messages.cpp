#include "core/online/portal_messages.h"

#include <algorithm>
#include <cstring>

namespace portal_message {

namespace {

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

std::string SessionReady() { return "SessionReady(\"<data></data>\")"; }

std::string GameReady(const std::string& mode) {
  return "GameReady(\"<data><mode>" + Escaped(mode) + "</mode></data>\")";
}

std::string GameBreak(int breakpoint) {
  return "GameBreak(\"<data><breakpoint>" + std::to_string(breakpoint) + "</breakpoint></data>\")";
}

std::string ScoreBroadcast(long score, long seconds) {
  return "ScoreBroadcast(\"<game><score>" + std::to_string(score) + "</score><time>" + std::to_string(seconds) +
         "</time></game>\")";
}

std::string GameEnd() { return "GameEnd(\"<gamedata></gamedata>\")"; }

std::string GamePause(bool paused) {
  return paused ? "GamePause(\"<data>true</data>\")" : "GamePause(\"<data>false</data>\")";
}

}  // namespace portal_message

std::vector<platform::HostRecord> SplitIntoHostRecords(const std::string& text) {
  std::vector<platform::HostRecord> records;
  unsigned char block[8] = {};
  const size_t total = text.size() + 1;  // with the closing zero
  const char* bytes = text.c_str();
  for (size_t at = 0; at < total; at += sizeof block) {
    const size_t run = std::min(sizeof block, total - at);
    std::memcpy(block, bytes + at, run);
    platform::HostRecord record;
    for (int i = 3; i >= 0; --i) {
      record.first = (record.first << 8) | block[i];
      record.second = (record.second << 8) | block[4 + i];
    }
    records.push_back(record);
  }
  return records;
}
