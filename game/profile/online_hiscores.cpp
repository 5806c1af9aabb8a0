#include "game/profile/online_hiscores.h"

#include "core/online/qz_hiscores.h"

TOnlineHiscores::TOnlineHiscores() : client_(std::make_unique<TQzHiscores>(true)) {}

TOnlineHiscores::~TOnlineHiscores() = default;

void TOnlineHiscores::SetGameModeIdentity(const str& gameModeKey) {
  client_->SetIdentity(TQzHiscores::kGameMode, gameModeKey.c_str());
}

void TOnlineHiscores::SetUserIdentity(const str& playerName) {
  client_->SetIdentity(TQzHiscores::kUser, playerName.c_str());
}

void TOnlineHiscores::LogScore(int score) { client_->LogScore(score, true, ""); }

int TOnlineHiscores::CountUnsentMedals() { return client_->CountUnsentMedals(); }

int TOnlineHiscores::CountMedals() { return client_->CountMedals(); }

bool TOnlineHiscores::GetMedal(int index, TProfileMedal& medal) {
  return client_->GetMedal(index, &medal.name, &medal.scope, &medal.gameMode, &medal.gameData);
}

bool TOnlineHiscores::GetStoredAccount(str& account, str& password) {
  return client_->GetStoredAccount(account, password);
}

int TOnlineHiscores::GetEligibleScore() {
  int score = 0;
  return client_->GetUserScore(0, &score, nullptr, nullptr, 0) ? score : 0;
}
