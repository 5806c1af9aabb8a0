#include "core/asset/asset_map.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "core/io/file_names.h"
#include "tests/core/asset/fake_assets.h"
#include "tests/support/log_capture.h"

namespace {

// Files exist as memory blocks in the file-name map, so no disk is needed.
const char kBytes[] = "data";

class AssetMapTest : public testing::Test {
 protected:
  void SetUp() override {
    FileNameMap().Clear();
    previous_ = platform::Service<TAssetManager>::Install(&manager_);
    RegisterAssetLoader("png", [this](const TAssetRequest& r) { return Load<FakeTexture>(r, ""); });
    RegisterAssetLoader("xml", [this](const TAssetRequest& r) { return Load<FakeTexture>(r, ""); });
    RegisterAssetLoader("ogg", [this](const TAssetRequest& r) {
      return Load<FakeSound>(r, str::Format("%s;%d;%d", r.mapKey.c_str(), 0, r.group));
    });
    RegisterAssetLoader("mesh", [this](const TAssetRequest& r) {
      requests_.push_back(r.fileName.c_str());
      return TAssetLoad{};  // a loader that fails
    });
  }
  void TearDown() override {
    for (const char* extension : {"png", "xml", "ogg", "mesh"}) RegisterAssetLoader(extension, nullptr);
    platform::Service<TAssetManager>::Install(previous_);
    FileNameMap().Clear();
  }

  void AddFile(const char* name) { RegisterMemoryFile(name, kBytes, sizeof kBytes - 1); }

  template <class T>
  TAssetLoad Load(const TAssetRequest& request, const str& managerKey) {
    requests_.push_back(std::string(request.fileName.c_str()) + " " + request.mapKey.c_str() + " " +
                        request.options.c_str() + " " + std::to_string(request.group));
    auto asset = std::make_shared<T>(events_, request.fileName.c_str());
    if constexpr (std::is_same_v<T, FakeSound>) asset->group = request.group;
    return TAssetLoad{asset, managerKey};
  }

  AssetEvents events_;
  TAssetManager manager_;
  TAssetManager* previous_ = nullptr;
  std::vector<std::string> requests_;
  test_support::LogCapture log_;
};

TEST_F(AssetMapTest, BackslashNameWithoutExtensionFindsTheSound) {
  AddFile("sfx/click.ogg");
  TAssetMap map;
  EXPECT_TRUE(map.AddAsset("sfx\\click"));
  EXPECT_EQ(requests_, (std::vector<std::string>{"sfx/click.ogg sfx/click  0"}));
  auto sound = map.GetSound<FakeSound>("sfx\\click");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Id(), "sfx/click.ogg");
  EXPECT_EQ(manager_.GetAsset("sfx/click;0;0"), sound);
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(AssetMapTest, GroupOptionLoadsIntoTheGroupAndStaysInTheKey) {
  AddFile("sfx/click.ogg");
  TAssetMap map;
  EXPECT_TRUE(map.AddAsset("sfx/click.ogg?group=2"));
  EXPECT_EQ(requests_, (std::vector<std::string>{"sfx/click.ogg sfx/click.ogg?group=2 ?group=2 2"}));
  EXPECT_TRUE(map.Contains("sfx/click.ogg?group=2"));
  EXPECT_FALSE(map.Contains("sfx/click.ogg"));
  auto sound = map.GetSound<FakeSound>("sfx/click.ogg?group=2");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->group, 2);
  EXPECT_EQ(manager_.GetAsset("sfx/click.ogg?group=2;0;2"), sound);
}

TEST_F(AssetMapTest, ExtensionsAreTriedInTheirOrder) {
  AddFile("art/a.png");
  AddFile("art/a.xml");
  AddFile("art/a.ogg");
  TAssetMap map;
  EXPECT_TRUE(map.AddAsset("art/a"));
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].substr(0, 9), "art/a.xml");
}

TEST_F(AssetMapTest, FailuresLogOneLineAndAddNothing) {
  AddFile("docs/readme.txt");
  AddFile("models/box.mesh");
  const struct {
    const char* name;
    std::string log;
  } cases[] = {
      {"art\\missing",
       "TAssetMap::AddAsset: Failed to find asset art/missing with any standard extension (jpg/png/anm/xml/ogg/mesh)"},
      {"docs/readme.txt", "TAssetMap::AddAsset: Error loading docs/readme.txt"},
      {"models/box", "TAssetMap::AddAsset: Error loading models/box.mesh"},
      {"noextension", "TAssetMap::AddAsset: Failed to find asset noextension with any standard extension "
                      "(jpg/png/anm/xml/ogg/mesh)"},
  };
  TAssetMap map;
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_FALSE(map.AddAsset(c.name)) << c.name;
    expected.push_back(c.log);
  }
  EXPECT_EQ(log_.Messages(), expected);
  EXPECT_EQ(map.Count(), 0u);
}

TEST_F(AssetMapTest, TheMapKeepsItsAssetsAlive) {
  AddFile("images/bg.png");
  {
    TAssetMap map;
    map.AddAsset("images/bg.png");
    auto texture = GetFakeTexture(events_, "images/bg.png");  // registered under its own key
    map.AddAsset("bg", texture);
    texture.reset();
    EXPECT_NE(manager_.GetAsset("images/bg.png:tex"), nullptr);
    EXPECT_EQ(events_.destroyed, 0);
  }
  EXPECT_EQ(events_.destroyed, 2);
  EXPECT_EQ(manager_.GetAsset("images/bg.png:tex"), nullptr);
}

TEST_F(AssetMapTest, AddAssetWithAnAssetReplacesTheEntry) {
  TAssetMap map;
  auto first = std::make_shared<FakeTexture>(events_, "1");
  auto second = std::make_shared<FakeTexture>(events_, "2");
  map.AddAsset("a\\b", first);
  map.AddAsset("a/b", second);
  first.reset();
  EXPECT_EQ(events_.destroyed, 1);
  EXPECT_EQ(map.Find("a/b"), second);
  EXPECT_EQ(map.Count(), 1u);
}

TEST_F(AssetMapTest, AddAssetsLoadsAListInOrder) {
  AddFile("a.png");
  AddFile("b.ogg");
  const char* names[] = {"b", "a", "missing", nullptr};
  TAssetMap map;
  map.AddAssets(names);
  EXPECT_EQ(map.Count(), 2u);
  ASSERT_EQ(requests_.size(), 2u);
  EXPECT_EQ(requests_[0].substr(0, 5), "b.ogg");
  EXPECT_EQ(log_.Messages().size(), 1u);
}

TEST_F(AssetMapTest, GetSoundOfAnotherKindIsEmptyWithoutALogLine) {
  TAssetMap map;
  map.AddAsset("tex", std::make_shared<FakeTexture>(events_, "t"));
  EXPECT_EQ(map.GetSound<FakeSound>("tex"), nullptr);
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(AssetMapTest, GetSoundOfAnAbsentNameLogsAndLeavesAnEmptyEntry) {
  AddFile("sfx/ding.ogg");
  TAssetMap map;
  EXPECT_EQ(map.GetSound<FakeSound>("sfx\\ding"), nullptr);
  EXPECT_EQ(log_.Messages(), (std::vector<std::string>{"Sound asset not found: sfx\\ding"}));
  EXPECT_TRUE(map.Contains("sfx/ding"));
  EXPECT_TRUE(requests_.empty()) << "no loading without auto-load";
}

TEST_F(AssetMapTest, GetSoundAutoLoadsWhenAsked) {
  AddFile("sfx/ding.ogg");
  TAssetMap map;
  map.SetAutoLoad(true);
  auto sound = map.GetSound<FakeSound>("sfx/ding");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(map.GetSound<FakeSound>("sfx/ding"), sound);
  EXPECT_EQ(requests_.size(), 1u);
  EXPECT_EQ(AsSound<FakeSound>(map.Find("sfx/ding")), sound);
  EXPECT_TRUE(log_.Messages().empty());
}

TEST_F(AssetMapTest, WithoutAManagerAssetsAreStillLoaded) {
  platform::Service<TAssetManager>::Install(nullptr);
  AddFile("sfx/ding.ogg");
  TAssetMap map;
  EXPECT_TRUE(map.AddAsset("sfx/ding"));
  EXPECT_NE(map.GetSound<FakeSound>("sfx/ding"), nullptr);
}

}  // namespace
