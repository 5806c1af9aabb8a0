#include "core/asset/asset_manager.h"

#include <gtest/gtest.h>

#include "tests/core/asset/fake_assets.h"

namespace {

class AssetManagerTest : public testing::Test {
 protected:
  AssetEvents events_;
  TAssetManager manager_;
  platform::Service<TAssetManager>::ScopedInstall installedManager_{&manager_};
};

TEST_F(AssetManagerTest, AssetsAreSharedWhileHeldAndReloadedAfterRelease) {
  auto first = GetFakeTexture(events_, "images/a.png");
  auto second = GetFakeTexture(events_, "images/a.png");
  EXPECT_EQ(first, second);
  EXPECT_EQ(events_.created, 1);

  first.reset();
  EXPECT_EQ(events_.destroyed, 0) << "still held by the second pointer";
  second.reset();
  EXPECT_EQ(events_.destroyed, 1) << "the manager keeps nothing alive";

  auto third = GetFakeTexture(events_, "images/a.png");
  EXPECT_EQ(events_.created, 2);
}

TEST_F(AssetManagerTest, LookingUpAnAbsentKeyLeavesAnEmptyEntry) {
  EXPECT_EQ(manager_.GetAsset("none"), nullptr);
  EXPECT_EQ(manager_.GetCount(), 1);
  manager_.Remove("none");
  EXPECT_EQ(manager_.GetCount(), 0);
}

TEST_F(AssetManagerTest, DeadEntriesCountUntilReleaseAllSweepsThem) {
  auto kept = GetFakeTexture(events_, "b");
  GetFakeTexture(events_, "a");  // dies at once
  GetFakeTexture(events_, "c");  // dies at once
  EXPECT_EQ(manager_.GetCount(), 3);

  manager_.ReleaseAll();
  EXPECT_EQ(manager_.GetCount(), 1);
  EXPECT_EQ(events_.calls, (std::vector<std::string>{"release b"}));
}

TEST_F(AssetManagerTest, ReleaseAndRestoreReachEveryLiveAssetInKeyOrder) {
  auto c = GetFakeTexture(events_, "c");
  auto a = GetFakeTexture(events_, "a");
  auto b = GetFakeTexture(events_, "b");
  manager_.ReleaseAll();
  b.reset();  // dies between release and restore: restore skips it and keeps its entry
  manager_.RestoreAll();
  EXPECT_EQ(events_.calls,
            (std::vector<std::string>{"release a", "release b", "release c", "restore a", "restore c"}));
  EXPECT_EQ(manager_.GetCount(), 3);
}

// An asset that lets go of another while releasing, and registers a new one while
// restoring: the walk over the manager must not be disturbed.
class Meddler : public FakeAsset {
 public:
  Meddler(AssetEvents& events, std::shared_ptr<TAsset> held) : FakeAsset(events, "meddler"), held_(std::move(held)) {}
  void ReleaseResources() override {
    FakeAsset::ReleaseResources();
    held_.reset();
  }
  void RestoreResources() override {
    FakeAsset::RestoreResources();
    added_ = std::make_shared<FakeAsset>(events_, "added");
    GetAssetManager()->SetAsset("0 added", added_);
  }

 private:
  std::shared_ptr<TAsset> held_;
  std::shared_ptr<TAsset> added_;
};

TEST_F(AssetManagerTest, AssetsMayChangeTheManagerDuringTheWalk) {
  auto victim = std::make_shared<FakeAsset>(events_, "victim");
  manager_.SetAsset("z victim", victim);
  auto meddler = std::make_shared<Meddler>(events_, victim);
  victim.reset();
  manager_.SetAsset("a meddler", meddler);

  manager_.ReleaseAll();
  manager_.RestoreAll();
  EXPECT_EQ(events_.destroyed, 1);
  EXPECT_EQ(manager_.GetCount(), 3);
}

TEST_F(AssetManagerTest, SetAssetReplacesTheEarlierReference) {
  auto first = std::make_shared<FakeAsset>(events_, "1");
  auto second = std::make_shared<FakeAsset>(events_, "2");
  manager_.SetAsset("k", first);
  manager_.SetAsset("k", second);
  EXPECT_EQ(manager_.GetAsset("k"), second);
  EXPECT_EQ(manager_.GetCount(), 1);
}

TEST(AssetManagerInstall, NoManagerUntilOneIsInstalled) {
  platform::Service<TAssetManager>::ScopedInstall installed(nullptr);
  EXPECT_EQ(GetAssetManager(), nullptr);
  TAssetManager manager;
  platform::Service<TAssetManager>::Install(&manager);
  EXPECT_EQ(GetAssetManager(), &manager);
}

TEST(AssetClass, KindsAndCasts) {
  AssetEvents events;
  std::shared_ptr<TAsset> sound = std::make_shared<FakeSound>(events, "s");
  EXPECT_TRUE(sound->IsKindOf(FakeSound::ClassId()));
  EXPECT_TRUE(sound->IsKindOf(FakeAsset::ClassId()));
  EXPECT_TRUE(sound->IsKindOf(TAsset::ClassId()));
  EXPECT_FALSE(sound->IsKindOf(FakeTexture::ClassId()));
  EXPECT_STREQ(sound->GetClassName(), "FakeSound");

  TAsset base;
  EXPECT_TRUE(base.IsKindOf(TAsset::ClassId()));
  EXPECT_FALSE(base.IsKindOf(FakeAsset::ClassId()));
  EXPECT_STREQ(base.GetClassName(), "TAsset");

  EXPECT_EQ(AssetCast<FakeSound>(sound), sound);
  EXPECT_EQ(AssetCast<FakeTexture>(sound), nullptr);
  EXPECT_EQ(AssetCast<FakeSound>(std::shared_ptr<TAsset>()), nullptr);
  FakeSound unshared(events, "not held by a shared pointer");
  EXPECT_EQ(AssetCast<FakeSound>(&unshared), nullptr);
}

}  // namespace
