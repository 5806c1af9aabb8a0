#pragma once
// What the profile asks of the hiscore client: the identities it keeps in step with the
// current player and game mode, scores and medals. The game plugs the online client in
// here (TOnlineHiscores, online_hiscores.h); a profile made without one holds a
// TNoHiscores, which keeps the identities and answers "nothing stored".

#include "core/base/str.h"

class TQzHiscores;

struct TProfileMedal {
  str name;
  int scope = 0;  // 0 a medal of the whole game, 1 of one game mode
  str gameMode;
  str gameData;
};

class TProfileHiscores {
 public:
  virtual ~TProfileHiscores() = default;
  virtual void SetGameModeIdentity(const str& gameModeKey) = 0;
  virtual void SetUserIdentity(const str& playerName) = 0;
  virtual void LogScore(int score) = 0;
  virtual int CountUnsentMedals() = 0;
  virtual int CountMedals() = 0;
  // False when the index names no medal.
  virtual bool GetMedal(int index, TProfileMedal& medal) = 0;
  // The account remembered for the current player, if any.
  virtual bool GetStoredAccount(str& account, str& password) = 0;
  // The current player's first unsent score in the current game mode; 0 when none.
  virtual int GetEligibleScore() = 0;
  // The online client behind this, for the hiscore windows; null when there is none.
  virtual TQzHiscores* Client() { return nullptr; }
};

class TNoHiscores : public TProfileHiscores {
 public:
  void SetGameModeIdentity(const str& gameModeKey) override { gameMode = gameModeKey; }
  void SetUserIdentity(const str& playerName) override { user = playerName; }
  void LogScore(int) override {}
  int CountUnsentMedals() override { return 0; }
  int CountMedals() override { return 0; }
  bool GetMedal(int, TProfileMedal&) override { return false; }
  bool GetStoredAccount(str&, str&) override { return false; }
  int GetEligibleScore() override { return 0; }

  str gameMode;
  str user;
};
