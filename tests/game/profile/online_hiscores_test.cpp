// The profile on the real hiscore client: scores logged at a level's end reach the local
// table, the eligible score follows the player, and medals read through to the client.
#include "game/profile/online_hiscores.h"

#include <gtest/gtest.h>

#include "core/io/crypt.h"
#include "core/online/hiscore_cache.h"
#include "core/online/qz_hiscores.h"
#include "game/profile/game_profile.h"
#include "tests/game/support/game_fixture.h"

namespace game_test {
namespace {

class OnlineHiscoresTest : public GameTest {};

TEST_F(OnlineHiscoresTest, LoggedScoresFollowTheCurrentPlayerAndMode) {
  TGameProfile& profile = MakeProfile(std::make_unique<TOnlineHiscores>());
  profile.CreateNewUser("Ann");
  TQzHiscores* client = profile.Hiscores().Client();
  ASSERT_NE(client, nullptr);

  profile.LogHighScore(300, true, true);
  profile.LogHighScore(200, true, true);  // one row per player: the better one stays
  EXPECT_EQ(profile.Hiscores().GetEligibleScore(), 300);
  EXPECT_EQ(client->GetScoreCount(true), 1);

  profile.SetCurrentGameMode(1);
  EXPECT_EQ(profile.Hiscores().GetEligibleScore(), 0);
  EXPECT_EQ(client->GetScoreCount(true), 0);

  profile.SetCurrentGameMode(0);
  profile.CreateNewUser("Bo");
  EXPECT_EQ(profile.Hiscores().GetEligibleScore(), 0);  // Ann's score is not Bo's
  EXPECT_EQ(client->GetScoreCount(true), 1);
}

TEST_F(OnlineHiscoresTest, MedalsFromTheCacheReadThroughTheProfile) {
  HiscoreLocalData data;
  data.medals["Ann"] = {HiscoreMedal{"gold", "game", "", "gd", true},
                        HiscoreMedal{"fast", "type", "brellum-zint_webstory", "", false}};
  TCrypt crypt(kDefaultEncryptionKey);
  user_.WriteFile("hiscore.dat", SealHiscoreCache(data, crypt));
  TGameProfile& profile = MakeProfile(std::make_unique<TOnlineHiscores>());
  profile.CreateNewUser("Ann");
  EXPECT_EQ(profile.NumEarnedMedals(), 2);
  EXPECT_EQ(profile.NumMedalsToSubmit(), 1);
  EXPECT_EQ(profile.GetMedalName(0), str("gold"));
  EXPECT_EQ(profile.GetMedalType(0), 0);
  EXPECT_EQ(profile.GetMedalType(1), 1);
  EXPECT_EQ(profile.GetMedalGameMode(1), str("brellum-zint_webstory"));
  EXPECT_EQ(profile.GetMedalGameData(0), str("gd"));
  EXPECT_EQ(profile.GetMedalName(2), str(""));
}

}  // namespace
}  // namespace game_test
