// The two halves of the game's asset maps: an asset the next level uses again stays
// loaded across the switch, and one not used for a level is released.
#include "game/assets/game_asset_maps.h"

#include <gtest/gtest.h>

#include "core/render/texture.h"
#include "game/asset_source/game_asset_source.h"
#include "tests/support/log_capture.h"

namespace {

class CountedAsset : public TAsset {};

TEST(GameAssetMaps, AssetsLiveUntilTheLevelAfterTheNext) {
  GameAssetMapsScope scope;
  GameAssetMaps* maps = GetGameAssetMaps();
  ASSERT_NE(maps, nullptr);
  EXPECT_EQ(maps->Current(), 0);

  std::weak_ptr<TAsset> first;
  {
    auto asset = std::make_shared<CountedAsset>();
    first = asset;
    maps->CurrentMap().AddAsset("first", asset);
  }
  NextGameAssetMap();  // level 2 loads: level 1's assets are still held
  EXPECT_EQ(maps->Current(), 1);
  EXPECT_FALSE(first.expired());
  NextGameAssetMap();  // level 3 loads: level 1's half is emptied
  EXPECT_EQ(maps->Current(), 0);
  EXPECT_TRUE(first.expired());
}

TEST(GameAssetMaps, TheRecordExistsOnlyWhileItsScopeDoes) {
  EXPECT_EQ(GetGameAssetMaps(), nullptr);
  {
    GameAssetMapsScope scope;
    EXPECT_NE(GetGameAssetMaps(), nullptr);
    test_support::LogCapture log;
    GameAssetMapsScope second;
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_NE(GetGameAssetMaps(), nullptr);
  }
  EXPECT_EQ(GetGameAssetMaps(), nullptr);
  NextGameAssetMap();  // harmless without the record
}

TEST(GameAssetMaps, AMissingPictureComesBackEmptyHoldsNothingAndIsLoggedOnce) {
  GameAssetMapsScope scope;
  const TGameAssetSource previous =
      SetGameAssetSource(TGameAssetSource{&GetGameTexture, &GetGameAnimation, &GetGameSound});
  test_support::LogCapture log;
  EXPECT_EQ(LoadGameTexture("images/nowhere/none"), nullptr);
  EXPECT_EQ(GetGameAssetMaps()->CurrentMap().Count(), 0u);
  EXPECT_EQ(log.Messages().size(), 1u);
  EXPECT_TRUE(log.Contains("images/nowhere/none"));
  SetGameAssetSource(previous);
}

}  // namespace
