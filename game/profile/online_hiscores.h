#pragma once
// The profile's hiscore client in a running game: the online client (core/online), made
// with its cache saved, answering what the profile asks.

#include <memory>

#include "game/profile/profile_hiscores.h"

class TOnlineHiscores : public TProfileHiscores {
 public:
  TOnlineHiscores();
  ~TOnlineHiscores() override;

  void SetGameModeIdentity(const str& gameModeKey) override;
  void SetUserIdentity(const str& playerName) override;
  // One row per player: a lower score than the player's best changes nothing.
  void LogScore(int score) override;
  int CountUnsentMedals() override;
  int CountMedals() override;
  bool GetMedal(int index, TProfileMedal& medal) override;
  bool GetStoredAccount(str& account, str& password) override;
  int GetEligibleScore() override;
  TQzHiscores* Client() override { return client_.get(); }

 private:
  std::unique_ptr<TQzHiscores> client_;
};
