// The game's asset source: installed getters are asked instead of the engine's caches, a
// name that loads nothing is logged once, and a scope can put the previous source back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/render/animated_texture.h"
#include "core/render/texture.h"
#include "core/sound/sound.h"
#include "game/asset_source/game_asset_source.h"
#include "tests/support/log_capture.h"

namespace {

std::vector<std::string> gAsked;

std::shared_ptr<TTexture> NoTexture(const str& name) {
  gAsked.push_back(std::string("texture ") + name.c_str());
  return nullptr;
}
std::shared_ptr<TAnimatedTexture> NoAnimation(const str& name) {
  gAsked.push_back(std::string("animation ") + name.c_str());
  return nullptr;
}
std::shared_ptr<TSound> NoSound(const str& name, bool stream, int group) {
  gAsked.push_back(std::string("sound ") + name.c_str() + (stream ? " stream " : " memory ") + std::to_string(group));
  return nullptr;
}

TEST(GameAssetSource, InstalledGettersAnswerAndFailuresAreLoggedOnce) {
  gAsked.clear();
  test_support::LogCapture log;
  const TGameAssetSource previous = SetGameAssetSource({&NoTexture, &NoAnimation, &NoSound});
  EXPECT_EQ(LoadGameTexture("a/b"), nullptr);
  EXPECT_EQ(LoadGameAnimation("c.xml"), nullptr);
  EXPECT_EQ(LoadGameSound("d.ogg", true, 1001), nullptr);  // the engine's loader tells of its own files
  EXPECT_EQ(LoadGameSound("e.wav", true, 1001), nullptr);
  EXPECT_EQ(LoadGameTexture(""), nullptr);
  EXPECT_EQ(gAsked, (std::vector<std::string>{"texture a/b", "animation c.xml", "sound d.ogg stream 1001",
                                               "sound e.wav stream 1001", "texture "}));
  // One line per failed name; the empty name asks for nothing worth a line.
  EXPECT_EQ(log.Messages().size(), 3u);
  EXPECT_TRUE(log.Contains("'a/b'"));
  EXPECT_TRUE(log.Contains("'e.wav'"));

  const TGameAssetSource mine = SetGameAssetSource(previous);
  EXPECT_EQ(mine.texture, &NoTexture);
  gAsked.clear();
  EXPECT_EQ(LoadGameSound("nothing-here.ogg", false, 1000), nullptr);  // the engine's loader now
  EXPECT_TRUE(gAsked.empty());
  int lines = 0;
  for (const std::string& line : log.Messages())
    if (line.find("nothing-here.ogg") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

}  // namespace
