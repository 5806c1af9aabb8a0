#pragma once
// The XML texts the two submissions carry, before they are enciphered.

#include <string>
#include <vector>

#include "core/online/hiscore_records.h"

// Medal rows, one "<medal name=.. per=../>" each, with no separator. `withMode` adds the
// game mode (type="...") to medals of one mode, as a medal submission sends them. Values
// are escaped, so a quote or "<" in a name cannot change the document.
std::string BuildMedalRows(const std::vector<HiscoreMedal>& medals, bool withMode);

struct HiscoreScorePayload {
  const HiscoreRow* row = nullptr;
  const char* accountName = nullptr;  // null: no name sent
  const char* password = nullptr;     // null or empty: an anonymous submission
  std::string modeKey;
  std::string gameId;
  std::string medalRows;  // go in after the row's server data
};

std::string BuildScorePayload(const HiscoreScorePayload& payload);
std::string BuildMedalPayload(const std::string& accountName, const std::string& password, const std::string& gameId,
                              const std::string& medalRows);
