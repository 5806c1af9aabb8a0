#include <gtest/gtest.h>

#include "tests/backend/sound/sound_fixture.h"
#include "tests/support/log_capture.h"

namespace {

TEST(SoundStreamRules, BufferSizes) {
  struct Case {
    uint32_t bytesPerSecond;
    double seconds;
    uint32_t size;
  };
  const Case cases[] = {
      {176400, 2.0, 352800},          // 44,100 Hz stereo
      {44100, 2.0, 88200},            // 22,050 Hz mono
      {2, 1.6, 8},                    // 3.2 rounds to 3, then up to a multiple of 8
      {1000, 0.0, 4},                 // nothing becomes 4
      {0x7FFFFFFF, 2.0, 0x0FFFFFFF},  // capped
  };
  for (const Case& c : cases) EXPECT_EQ(TSoundStream::BufferSizeFor(c.bytesPerSecond, c.seconds), c.size) << c.bytesPerSecond;
}

TEST(SoundStreamRules, HalfToRefillFollowsTheCursors) {
  constexpr uint32_t half = 1000;
  struct Case {
    uint32_t play, write;
    TSoundStream::Half expected;
  };
  const Case cases[] = {
      {0, 60, TSoundStream::kSecondHalf},     // playing the first half
      {980, 999, TSoundStream::kSecondHalf},
      {990, 1050, TSoundStream::kNoHalf},     // the write cursor crossed, the play cursor not yet
      {1000, 1060, TSoundStream::kNoHalf},
      {1001, 1060, TSoundStream::kFirstHalf},  // both in the second half
      {1990, 1999, TSoundStream::kFirstHalf},
      {1990, 40, TSoundStream::kSecondHalf},   // the write cursor wrapped
  };
  for (const Case& c : cases)
    EXPECT_EQ(TSoundStream::ChooseHalf(c.play, c.write, half), c.expected) << c.play << " " << c.write;
}

TEST(SoundStreamRules, VolumeBecomesAnAttenuation) {
  const std::pair<float, int32_t> cases[] = {{0.5f, -2500}, {1.0f, 0}, {0.0f, -10000}, {-0.3f, -10000},
                                             {1.7f, 0},      {0.001f, -4995}};
  for (const auto& [volume, hundredths] : cases) EXPECT_EQ(TSoundStream::Attenuation(volume), hundredths) << volume;
}

using SoundStreamTest = SoundFixture;

TEST_F(SoundStreamTest, AShortEffectPlaysOnceAndEnds) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> effect = Load("hit.ogg", 44100, 2, 1.0, true);
  ASSERT_TRUE(effect);
  std::shared_ptr<TSoundInstance> instance = effect->Play(false);
  TSoundStream* stream = StreamOf(instance);
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream->IsPlayOnce());
  EXPECT_EQ(stream->GetBufferSize(), 352800u);
  EXPECT_FLOAT_EQ(stream->GetBufferLength(), 2.0f);
  uint32_t status = 0;
  stream->GetBuffer()->GetStatus(&status);
  EXPECT_EQ(status & (platform::kBufferPlaying | platform::kBufferLooping), platform::kBufferPlaying);

  Pass(501);
  EXPECT_GT(TakeLoudest(), 8000);
  const int took = PassUntil(501, 6000, [&] { return manager_->FinishedCount() == 1; });
  EXPECT_LE(took, 3000);
  EXPECT_EQ(manager_->ActiveCount(), 0u);
  manager_->Feed();
  EXPECT_EQ(manager_->FinishedCount(), 0u);
  EXPECT_EQ(instance->GetStream(), nullptr);
  EXPECT_EQ(audio_.BufferCount(), 0u);
}

TEST_F(SoundStreamTest, LoopingAndLongSoundsStream) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> shortEffect = Load("buzz.ogg", 22050, 1, 0.5, true);
  std::shared_ptr<TSound> longEffect = Load("long.ogg", 22050, 1, 2.5, true);
  ASSERT_TRUE(shortEffect && longEffect);
  EXPECT_FALSE(StreamOf(shortEffect->Play(true))->IsPlayOnce());
  EXPECT_FALSE(StreamOf(longEffect->Play(false))->IsPlayOnce());
  EXPECT_EQ(StreamOf(shortEffect->Play(false))->GetBufferSize(), 88200u);
}

TEST_F(SoundStreamTest, ALoopingStreamNeverEndsByItself) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> hum = Load("hum.ogg", 22050, 1, 0.3, true);
  ASSERT_TRUE(hum);
  std::shared_ptr<TSoundInstance> instance = hum->Play(true);
  for (int i = 0; i < 20; ++i) Pass(501);
  EXPECT_EQ(manager_->ActiveCount(), 1u);
  EXPECT_FALSE(StreamOf(instance)->IsDataFinished());
  TakeLoudest();
  Pass(501);
  EXPECT_GT(TakeLoudest(), 8000);  // still sounding after ten seconds
}

TEST_F(SoundStreamTest, AStreamedSoundPlaysOutItsLastBufferThenEnds) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> music = Load("song.ogg", 22050, 2, 3.0, false, TSound::kMusicGroup);
  ASSERT_TRUE(music);
  std::shared_ptr<TSoundInstance> instance = music->Play(false);
  TSoundStream* stream = StreamOf(instance);
  ASSERT_TRUE(stream);
  EXPECT_FALSE(stream->IsPlayOnce());
  int spent = 0;
  while (!stream->IsDataFinished() && spent < 10000) {
    Pass(501);
    spent += 501;
  }
  EXPECT_GE(spent, 1500);
  EXPECT_LE(spent, 3100);
  // One more whole buffer goes through before the stream ends.
  const int after = PassUntil(501, 10000, [&] { return manager_->FinishedCount() == 1; });
  EXPECT_GE(after, 1500);
  EXPECT_LE(after, 3600);
}

TEST_F(SoundStreamTest, RefillPassesRunOnlyAfterHalfASecond) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> music = Load("pace.ogg", 22050, 1, 5.0, false);
  TSoundStream* stream = StreamOf(music->Play(false));
  ASSERT_TRUE(stream);
  EXPECT_EQ(stream->GetLastFilledHalf(), TSoundStream::kFirstHalf);
  Pass(500);
  EXPECT_EQ(stream->GetLastFilledHalf(), TSoundStream::kFirstHalf);
  Pass(1);
  EXPECT_EQ(stream->GetLastFilledHalf(), TSoundStream::kSecondHalf);
}

TEST_F(SoundStreamTest, PausesByTheGameAndByFocusAreKeptApart) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> music = Load("bg.ogg", 22050, 1, 5.0, false);
  std::shared_ptr<TSoundInstance> byGame = music->Play(true);
  std::shared_ptr<TSoundInstance> other = music->Play(true);
  byGame->Pause(true);
  manager_->SetActive(false);
  EXPECT_EQ(audio_.PlayingCount(), 0u);
  EXPECT_TRUE(StreamOf(other)->IsPausedByFocus());
  EXPECT_FALSE(StreamOf(byGame)->IsPausedByFocus());
  manager_->SetActive(true);
  EXPECT_EQ(audio_.PlayingCount(), 1u);
  EXPECT_TRUE(StreamOf(byGame)->IsPausedByUser());
  EXPECT_FALSE(StreamOf(other)->IsPausedByFocus());
  byGame->Pause(false);
  EXPECT_EQ(audio_.PlayingCount(), 2u);
}

TEST_F(SoundStreamTest, AStreamStartedWhileInactiveWaitsForTheFocus) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> effect = Load("late.ogg", 22050, 1, 1.0, true);
  manager_->SetActive(false);
  std::shared_ptr<TSoundInstance> instance = effect->Play(false);
  Pass(200);
  EXPECT_EQ(TakeLoudest(), 0);
  manager_->SetActive(true);
  Pass(200);
  EXPECT_GT(TakeLoudest(), 8000);
}

TEST_F(SoundStreamTest, APausedOneShotEffectIsNotTakenForEnded) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> effect = Load("held.ogg", 22050, 1, 1.0, true);
  std::shared_ptr<TSoundInstance> instance = effect->Play(false);
  Pass(501);
  instance->Pause(true);
  for (int i = 0; i < 6; ++i) Pass(501);
  EXPECT_EQ(manager_->ActiveCount(), 1u);
  instance->Pause(false);
  PassUntil(501, 6000, [&] { return manager_->FinishedCount() == 1; });
  EXPECT_EQ(manager_->FinishedCount(), 1u);
}

TEST_F(SoundStreamTest, AFailedBufferLockEndsTheStream) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> music = Load("locked.ogg", 22050, 1, 5.0, false);
  music->Play(false);
  test_support::LogCapture log;
  audio_.InjectFault(platform::soft::AudioFaultSite::Lock, platform::kAudioFail);
  Pass(501);
  EXPECT_EQ(manager_->FinishedCount(), 1u);
  EXPECT_EQ(audio_.PlayingCount(), 0u);
  EXPECT_TRUE(log.Contains(
      "DX Error: the sound call failed for a reason it did not give (0x80004005), File soundstream, Line"));
  EXPECT_TRUE(log.Contains(": this sound stops"));
}

TEST_F(SoundStreamTest, VolumesReachTheBuffers) {
  ASSERT_TRUE(StartManager());
  manager_->SetGroupVolume(TSound::kMusicGroup, 0.5f);  // before any sound plays
  manager_->SetMasterVolume(0.8f);
  EXPECT_FLOAT_EQ(manager_->GetVolume(TSound::kMusicGroup), 0.4f);
  EXPECT_FLOAT_EQ(manager_->GetVolume(TSound::kEffectsGroup), 0.8f);
  std::shared_ptr<TSound> music = Load("vol.ogg", 22050, 1, 3.0, false, TSound::kMusicGroup);
  std::shared_ptr<TSoundInstance> instance = music->Play(true);
  int32_t volume = 1;
  StreamOf(instance)->GetBuffer()->GetVolume(&volume);
  EXPECT_EQ(volume, TSoundStream::Attenuation(0.4f));
  manager_->SetMasterVolume(0.0f);
  StreamOf(instance)->GetBuffer()->GetVolume(&volume);
  EXPECT_EQ(volume, platform::kVolumeSilent);
  TakeLoudest();
  Pass(200);
  EXPECT_EQ(TakeLoudest(), 0);
}

}  // namespace
