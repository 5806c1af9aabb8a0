#pragma once
// The records the hiscore client keeps: score rows and tables, the service's categories,
// medals and remembered accounts. Names, game-mode keys, guids and account names compare
// byte for byte.

#include <map>
#include <string>
#include <vector>

struct HiscoreRow {
  int rank = 0;
  int score = 0;
  std::string name;
  std::string gameData;    // opaque text given with the score
  std::string serverData;  // opaque text that travels with a submission
  std::string version;
  bool flag = false;  // received: the row is anonymous; local: always set
  bool sent = false;  // the service has accepted the row
  std::string guid;   // 32 lower-case hexadecimal digits
};

struct HiscoreTable {
  std::string name;  // the game-mode key
  std::vector<HiscoreRow> rows;  // best score first
};

struct HiscoreCategory {
  std::string tableId;  // sent back as "table"
  std::string displayName;
};

struct HiscoreMedal {
  std::string name;
  std::string scope;  // "game": a medal of the whole game; "type": of one game mode
  std::string mode;   // the game-mode key
  std::string gameData;
  bool sent = false;
};

struct HiscoreAccount {
  std::string player;  // the user name that owns it
  std::string accountName;
  // Held for the running session only: the cache file never keeps it.
  std::string password;
};

// The client's local data, as the cache file keeps it.
struct HiscoreLocalData {
  std::map<std::string, HiscoreTable> tables;              // by game-mode key
  std::map<std::string, std::vector<HiscoreMedal>> medals;  // by user name
  std::map<std::string, HiscoreAccount> accounts;          // by user name
};

// A local table holds at most this many rows; score requests ask for as many.
constexpr int kHiscoreMaxRows = 500;
