// The menu's song on the headless sound device: it plays with the menu, waits while a level
// started from the menu plays its own songs, and goes on when the menu is on top again.
#include <gtest/gtest.h>

#include <memory>

#include "backend/sound/sound_manager.h"
#include "backend/sound/sound_stream.h"
#include "core/sound/sound_instance.h"
#include "core/ui/modal_window.h"
#include "game/screens/main_menu.h"
#include "platform/headless/headless_audio.h"
#include "tests/core/sound/ogg_writer.h"
#include "tests/game/support/screen_fixture.h"

namespace game_test {
namespace {

class MenuMusicTest : public ScreenTest {
 protected:
  MenuMusicTest() {
    sound_ = std::make_unique<TSoundManager>(false);
    EXPECT_TRUE(sound_->Start());
    AddFile("audio/music/gym/song0.ogg", test_sounds::EncodeToneSeconds(22050, 1, 2.0));
    // A level screen with nothing on it: what matters is that it lies over the menu.
    AddFile("assets/scripts/definitions/levels/level1.1.lua", "MakeDialog { name = 'LevelDialogGenerator' }");
  }
  ~MenuMusicTest() override {
    // The screens, and the menu's song with them, go before the sound manager.
    while (manager_->ModalDepth() > 1) manager_->PopModal();
    Settle(1);
    sound_.reset();
  }

  static TSoundStream* StreamOf(const std::shared_ptr<TSoundInstance>& instance) {
    return instance ? dynamic_cast<TSoundStream*>(instance->GetStream()) : nullptr;
  }

  platform::HeadlessAudio audio_;
  platform::Service<platform::AudioSystem>::ScopedInstall installedAudio_{&audio_};
  std::unique_ptr<TSoundManager> sound_;
};

TEST_F(MenuMusicTest, TheMenuSongWaitsWhileALevelPlaysAndGoesOnBackOnTheMenu) {
  MakeProfile().CreateNewUser("Ann");
  StartMainLoop();
  auto* menu = dynamic_cast<TMainMenu*>(Find("menu"));
  ASSERT_NE(menu, nullptr);
  TSoundStream* song = StreamOf(menu->GetMusicInstance());
  ASSERT_NE(song, nullptr);
  EXPECT_FALSE(song->IsPausedByUser());

  ClickOn("story");
  ASSERT_NE(Find("LevelDialogGenerator"), nullptr) << "the level lies over the menu";
  Settle();
  EXPECT_TRUE(song->IsPausedByUser()) << "the level's songs play alone";

  manager_->PopModalsTo(str("LevelDialogGenerator"));
  Settle();
  ASSERT_EQ(Find("menu"), menu);
  EXPECT_EQ(StreamOf(menu->GetMusicInstance()), song);
  EXPECT_FALSE(song->IsPausedByUser()) << "back on the menu, its song goes on";
}

}  // namespace
}  // namespace game_test
