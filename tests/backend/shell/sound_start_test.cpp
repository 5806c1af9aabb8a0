// The record's sound manager: made by the first start on the installed output, reached by
// the game state's master volume, and kept (silent) when there is no output.
#include <gtest/gtest.h>

#include "backend/sound/sound_manager.h"
#include "core/sound/sound_back_end.h"
#include "platform/headless/headless_audio.h"
#include "tests/backend/shell/shell_fixture.h"

namespace shell_test {
namespace {

class SoundStartTest : public ShellEnvironment {
 protected:
  void SetUp() override {
    ShellEnvironment::SetUp();
    previousAudio_ = platform::Service<platform::AudioSystem>::Install(&audio_);
    record_ = std::make_unique<TPlatformImpl>(0, str(""), 1, true);
    ASSERT_TRUE(record_->CreateMainWindow());
  }
  void TearDown() override {
    record_.reset();
    platform::Service<platform::AudioSystem>::Install(previousAudio_);
    ShellEnvironment::TearDown();
  }

  platform::HeadlessAudio audio_;
  platform::AudioSystem* previousAudio_ = nullptr;
  std::vector<std::string> calls_;  // declared before the record, which outlives none of it
  std::unique_ptr<TPlatformImpl> record_;
};

TEST_F(SoundStartTest, TheFirstStartMakesTheManagerAndTheVolumeReachesIt) {
  EXPECT_EQ(record_->GetSoundManager(), nullptr);
  ASSERT_TRUE(record_->StartSoundManager());
  TSoundManager* manager = record_->GetSoundManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(GetSoundBackEnd(), manager);
  EXPECT_TRUE(record_->StartSoundManager());
  EXPECT_EQ(record_->GetSoundManager(), manager);

  record_->GameStateHost()->SetMasterVolume(0.0f);  // the game state's "mute"
  EXPECT_FLOAT_EQ(manager->GetMasterVolume(), 0.0f);
  EXPECT_FLOAT_EQ(record_->GameStateHost()->GetMasterVolume(), 0.0f);

  record_->DeleteSoundManager();
  EXPECT_EQ(record_->GetSoundManager(), nullptr);
  EXPECT_EQ(GetSoundBackEnd(), nullptr);
}

TEST_F(SoundStartTest, WithoutAnOutputTheManagerStaysAndPlaysSilently) {
  platform::Service<platform::AudioSystem>::Install(nullptr);
  EXPECT_FALSE(record_->StartSoundManager());
  EXPECT_NE(record_->GetSoundManager(), nullptr);
  // A later output is found by a later start; the sound thread is not started twice.
  platform::Service<platform::AudioSystem>::Install(&audio_);
  EXPECT_TRUE(record_->StartSoundManager());
}

TEST_F(SoundStartTest, ASoundServiceInstalledInItsPlaceIsKept) {
  record_->SetShellSound(std::make_unique<FakeSound>(calls_));
  EXPECT_FALSE(record_->StartSoundManager());
  EXPECT_EQ(record_->GetSoundManager(), nullptr);
}

}  // namespace
}  // namespace shell_test
