#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "core/sound/sound_back_end.h"
#include "core/sound/sound_spooler.h"
#include "tests/backend/sound/sound_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using SoundManagerTest = SoundFixture;

TEST_F(SoundManagerTest, AQueuedSoundFollowsWithoutAGapAndTheCallbackHearsOfIt) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> first = Load("one.ogg", 22050, 1, 1.2, false, TSound::kMusicGroup);
  std::shared_ptr<TSound> second = Load("two.ogg", 22050, 1, 3.0, false, TSound::kMusicGroup);
  ASSERT_TRUE(first && second);
  RecordingCallBack playlist;
  std::shared_ptr<TSoundInstance> instance = first->Play(false);
  instance->QueueNext(second, &playlist);
  EXPECT_EQ(instance->GetQueuedSound(), second);
  EXPECT_EQ(playlist.InstanceCount(), 1u);
  TSoundStream* stream = StreamOf(instance);
  // The first sound would fit the buffer, but with a sound to follow it streams.
  EXPECT_FALSE(stream->IsPlayOnce());

  PassUntil(501, 5000, [&] { return stream->HasEndNotifyTarget(); });
  ASSERT_TRUE(stream->HasEndNotifyTarget());
  EXPECT_EQ(stream->GetEndNotifyTarget(), first->GetData());
  EXPECT_EQ(stream->GetCurrentData(), second->GetData());
  EXPECT_EQ(instance->GetSound(), second);
  EXPECT_TRUE(playlist.calls.empty());  // told on the main thread's turn only

  manager_->Feed();
  ASSERT_EQ(playlist.calls.size(), 1u);
  EXPECT_EQ(playlist.calls[0].instance, instance);
  EXPECT_FALSE(stream->HasEndNotifyTarget());
  EXPECT_EQ(first->GetData()->Instances().count(instance), 0u);
  EXPECT_EQ(playlist.InstanceCount(), 0u);

  // The second sound plays on: the stream ends only after its three seconds.
  const int more = PassUntil(501, 10000, [&] { return manager_->FinishedCount() == 1; });
  EXPECT_GE(more, 3000);
}

TEST_F(SoundManagerTest, ShortSoundsQueuedOneAfterAnotherEachPlayWhole) {
  ASSERT_TRUE(StartManager());
  // Each sound is read to its end in the very refill that begins it, and the one after it
  // is queued only on the main thread's next feed, as a playlist does.
  const std::shared_ptr<TSound> sounds[] = {Load("p.ogg", 22050, 1, 0.5, false, TSound::kMusicGroup),
                                            Load("q.ogg", 22050, 1, 0.5, false, TSound::kMusicGroup)};
  ASSERT_TRUE(sounds[0] && sounds[1]);
  RecordingCallBack playlist;
  std::shared_ptr<TSoundInstance> instance = sounds[0]->Play(false);
  instance->QueueNext(sounds[1], &playlist);
  TSoundStream* stream = StreamOf(instance);

  constexpr int kSwitches = 5;
  for (int switches = 1; switches <= kSwitches; ++switches) {
    SCOPED_TRACE(switches);
    PassUntil(501, 4000, [&] { return stream->HasEndNotifyTarget(); });
    ASSERT_TRUE(stream->HasEndNotifyTarget());
    EXPECT_EQ(stream->GetCurrentData(), sounds[switches % 2]->GetData());
    EXPECT_TRUE(stream->IsDataFinished());
    manager_->Feed();
    if (switches == kSwitches) break;
    const std::shared_ptr<TSound>& next = sounds[(switches + 1) % 2];
    instance->QueueNext(next, &playlist);
    EXPECT_EQ(instance->GetQueuedSound(), next);
  }
  EXPECT_EQ(playlist.calls.size(), static_cast<size_t>(kSwitches));
  // The last one, followed by nothing, still plays out a whole buffer before the stream ends.
  const int took = PassUntil(501, 6000, [&] { return manager_->FinishedCount() == 1; });
  EXPECT_GE(took, 1500);
  EXPECT_LE(took, 3100);
}

TEST_F(SoundManagerTest, QueueingAfterTheStreamEndedIsRefused) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> first = Load("a.ogg", 22050, 1, 0.5, false);
  std::shared_ptr<TSound> next = Load("b.ogg", 22050, 1, 0.5, false);
  std::shared_ptr<TSoundInstance> instance = first->Play(false);
  PassUntil(501, 6000, [&] { return manager_->FinishedCount() == 1; });
  ASSERT_EQ(manager_->FinishedCount(), 1u);
  RecordingCallBack callback;
  instance->QueueNext(next, &callback);
  EXPECT_EQ(instance->GetQueuedSound(), nullptr);
  EXPECT_EQ(callback.InstanceCount(), 0u);
  EXPECT_EQ(manager_->ActiveCount(), 0u);  // nothing started
}

TEST_F(SoundManagerTest, ACallbackWithNothingQueuedHearsOfTheEndOnce) {
  ASSERT_TRUE(StartManager());
  struct Case {
    const char* what;
    double seconds;
    bool preload, loop, stoppedByTheGame, told;
  };
  const Case cases[] = {
      {"a one-shot effect played once", 0.5, true, false, false, true},
      {"a streamed sound", 2.5, false, false, false, true},
      {"a looping sound", 0.5, true, true, false, false},
      {"a sound the game stops", 2.5, false, false, true, false},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<TSound> sound = Load("end" + std::to_string(file++) + ".ogg", 22050, 1, c.seconds, c.preload);
    ASSERT_TRUE(sound);
    RecordingCallBack callback;
    std::shared_ptr<TSoundInstance> instance = sound->Play(c.loop);
    instance->QueueNext(nullptr, &callback);
    if (c.stoppedByTheGame) {
      Pass(501);
      instance->Stop();
    }
    PassUntil(501, 8000, [&] { return manager_->FinishedCount() > 0; });
    EXPECT_TRUE(callback.calls.empty());  // told on the main thread's turn only
    manager_->Feed();
    manager_->Feed();
    if (!c.told) {
      EXPECT_TRUE(callback.calls.empty());
      sound->StopAll();
      continue;
    }
    ASSERT_EQ(callback.calls.size(), 1u);
    EXPECT_EQ(callback.calls[0].instance, instance);
    EXPECT_EQ(callback.calls[0].sound, nullptr);
    // The link is spent; the ended instance stays its sound's until it is stopped.
    EXPECT_EQ(instance->GetCallBack(), nullptr);
    EXPECT_EQ(callback.InstanceCount(), 0u);
    EXPECT_EQ(instance->GetStream(), nullptr);
    EXPECT_EQ(sound->GetData()->Instances().count(instance), 1u);
    EXPECT_TRUE(sound->StopAll());
  }
}

TEST_F(SoundManagerTest, AfterASwitchTheCallbackHearsOfTheEndOnlyWhenItAsksAgain) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> first = Load("f.ogg", 22050, 1, 1.2, false, TSound::kMusicGroup);
  std::shared_ptr<TSound> second = Load("s.ogg", 22050, 1, 1.2, false, TSound::kMusicGroup);
  ASSERT_TRUE(first && second);
  for (const bool asksAgain : {false, true}) {
    SCOPED_TRACE(asksAgain);
    RecordingCallBack callback;
    std::shared_ptr<TSoundInstance> instance = first->Play(false);
    instance->QueueNext(second, &callback);
    TSoundStream* stream = StreamOf(instance);
    PassUntil(501, 5000, [&] { return stream->HasEndNotifyTarget(); });
    manager_->Feed();
    ASSERT_EQ(callback.calls.size(), 1u);
    EXPECT_EQ(instance->GetCallBack(), nullptr);
    if (asksAgain) {
      instance->QueueNext(nullptr, &callback);
      EXPECT_EQ(callback.InstanceCount(), 1u);
    }
    PassUntil(501, 8000, [&] { return manager_->FinishedCount() == 1; });
    ASSERT_EQ(manager_->FinishedCount(), 1u);
    manager_->Feed();
    EXPECT_EQ(callback.calls.size(), asksAgain ? 2u : 1u);
    second->StopAll();
  }
}

TEST_F(SoundManagerTest, StoppingAndDestroyingClearTheLinks) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> sound = Load("s.ogg", 22050, 1, 3.0, false);
  std::shared_ptr<TSound> next = Load("n.ogg", 22050, 1, 3.0, false);
  std::shared_ptr<TSoundInstance> a = sound->Play(true);
  std::shared_ptr<TSoundInstance> b = sound->Play(false);
  EXPECT_TRUE(sound->PauseAll(true));
  EXPECT_TRUE(StreamOf(a)->IsPausedByUser());
  b->Stop();
  EXPECT_EQ(b->GetStream(), nullptr);
  EXPECT_EQ(manager_->ActiveCount(), 1u);

  {
    RecordingCallBack callback;
    a->QueueNext(next, &callback);
    EXPECT_EQ(a->GetCallBack(), &callback);
  }
  // The callback's end cleared the link it had.
  EXPECT_EQ(a->GetCallBack(), nullptr);
  EXPECT_EQ(a->GetQueuedSound(), nullptr);

  EXPECT_TRUE(sound->StopAll());
  EXPECT_FALSE(sound->StopAll());
  EXPECT_EQ(manager_->ActiveCount(), 0u);
  EXPECT_EQ(a->GetStream(), nullptr);
}

TEST_F(SoundManagerTest, ASoundDestroyedWhilePlayingStopsItsInstances) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSoundInstance> instance;
  RecordingCallBack callback;
  {
    std::shared_ptr<TSound> sound = Load("gone.ogg", 22050, 1, 3.0, false);
    instance = sound->Play(true);
    instance->QueueNext(nullptr, &callback);
    EXPECT_EQ(instance->GetCallBack(), &callback);
    assets_.ReleaseAll();
  }
  EXPECT_EQ(instance->GetCallBack(), nullptr);
  EXPECT_EQ(instance->GetStream(), nullptr);
  EXPECT_EQ(manager_->ActiveCount(), 0u);
  instance->Stop();  // harmless once the sound is gone
}

TEST_F(SoundManagerTest, ShuttingDownReleasesEveryStreamWithoutCallbacks) {
  ASSERT_TRUE(StartManager());
  std::shared_ptr<TSound> first = Load("x.ogg", 22050, 1, 1.2, false);
  std::shared_ptr<TSound> second = Load("y.ogg", 22050, 1, 3.0, false);
  RecordingCallBack playlist;
  std::shared_ptr<TSoundInstance> instance = first->Play(false);
  instance->QueueNext(second, &playlist);
  std::shared_ptr<TSoundInstance> other = second->Play(true);
  // An effect that has ended, its end not yet told.
  std::shared_ptr<TSound> effect = Load("blip.ogg", 22050, 1, 0.2, true);
  std::shared_ptr<TSoundInstance> blip = effect->Play(false);
  blip->QueueNext(nullptr, &playlist);
  PassUntil(501, 5000, [&] { return StreamOf(instance)->HasEndNotifyTarget() && manager_->FinishedCount() == 1; });
  ASSERT_EQ(manager_->FinishedCount(), 1u);
  manager_.reset();
  EXPECT_TRUE(playlist.calls.empty());
  EXPECT_EQ(instance->GetStream(), nullptr);
  EXPECT_EQ(other->GetStream(), nullptr);
  EXPECT_EQ(audio_.BufferCount(), 0u);
  EXPECT_EQ(GetSoundBackEnd(), nullptr);
}

TEST_F(SoundManagerTest, WithoutADeviceSoundsAreTimedByTheirClocks) {
  platform::Service<platform::AudioSystem>::Install(nullptr);
  {
    test_support::LogCapture log;
    EXPECT_FALSE(StartManager());
    EXPECT_TRUE(log.Contains("DX Error: no sound device could be opened (0x88780078), File soundmanager, Line"));
    EXPECT_TRUE(log.Contains(": the game goes on without sound"));
  }
  std::shared_ptr<TSound> music = Load("quiet.ogg", 8000, 1, 3.0, false);
  std::shared_ptr<TSound> loop = Load("loop.ogg", 8000, 1, 0.5, true);
  std::shared_ptr<TSoundInstance> instance = music->Play(false);
  ASSERT_TRUE(instance);
  std::shared_ptr<TSoundInstance> looping = loop->Play(true);
  EXPECT_FALSE(StreamOf(instance)->HasBuffer());

  // A pause stops the clock.
  Pass(1001);
  instance->Pause(true);
  Pass(3003);
  EXPECT_EQ(manager_->FinishedCount(), 0u);
  instance->Pause(false);
  Pass(1001);
  EXPECT_EQ(manager_->FinishedCount(), 0u);
  Pass(1001);  // now past three seconds of playing time
  EXPECT_EQ(manager_->FinishedCount(), 1u);
  EXPECT_EQ(manager_->ActiveCount(), 1u);  // the loop repeats until stopped
  // A callback waiting for the end hears of it in silence too.
  RecordingCallBack callback;
  instance->QueueNext(nullptr, &callback);
  manager_->Feed();
  ASSERT_EQ(callback.calls.size(), 1u);
  EXPECT_EQ(callback.calls[0].instance, instance);
}

TEST_F(SoundManagerTest, ADeviceThatFailsToOpenLeavesTheGameSilentButRunning) {
  const std::pair<platform::soft::AudioFaultSite, platform::AudioResult> faults[] = {
      {platform::soft::AudioFaultSite::CreateDevice, platform::kAudioNoDriver},
      {platform::soft::AudioFaultSite::SetCooperativeLevel, platform::kAudioFail},
      {platform::soft::AudioFaultSite::CreatePrimaryBuffer, platform::kAudioOutOfMemory},
  };
  for (const auto& [site, code] : faults) {
    audio_.InjectFault(site, code);
    test_support::LogCapture log;
    EXPECT_FALSE(StartManager());
    EXPECT_TRUE(log.Contains("File soundmanager")) << static_cast<int>(site);
    // Without a device at all the log says, once, that the game runs without sound.
    const bool noDevice = code == platform::kAudioNoDriver;
    EXPECT_EQ(log.Contains("No sound device: sound is off."), noDevice) << static_cast<int>(site);
    if (noDevice) {
      audio_.InjectFault(site, code);
      EXPECT_FALSE(manager_->Start());
      int lines = 0;
      for (const std::string& line : log.Messages()) lines += line.find("sound is off") != std::string::npos;
      EXPECT_EQ(lines, 1);
    }
    std::shared_ptr<TSound> effect = Load("f.ogg", 8000, 1, 0.2, true);
    EXPECT_TRUE(effect->Play(false));
    // A second start finds the device.
    EXPECT_TRUE(manager_->Start());
    EXPECT_TRUE(manager_->Start());
  }
}

TEST_F(SoundManagerTest, TheSoundThreadRefillsAndStopsFirstAtShutdown) {
  manager_ = std::make_unique<TSoundManager>(true);
  ASSERT_TRUE(manager_->Start());
  std::shared_ptr<TSound> music = Load("t.ogg", 22050, 1, 5.0, false);
  std::shared_ptr<TSoundInstance> instance = music->Play(true);
  TSoundStream* stream = StreamOf(instance);
  audio_.AdvanceMs(600);
  test_support::TestOs().AdvanceMs(600);
  // The thread looks every 50 ms; give it a few turns.
  for (int i = 0; i < 100 && stream->GetLastFilledHalf() != TSoundStream::kSecondHalf; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  {
    std::lock_guard hold(manager_->GetSoundLock());
    EXPECT_EQ(stream->GetLastFilledHalf(), TSoundStream::kSecondHalf);
  }
  manager_.reset();
  EXPECT_EQ(instance->GetStream(), nullptr);
}

// A source of silence of a fixed length.
class SilenceSpooler : public TStreamSpooler {
 public:
  explicit SilenceSpooler(uint32_t bytes) : left_(bytes) {}
  bool Read(uint32_t bytes, uint8_t* destination, uint32_t* bytesRead, bool) override {
    const uint32_t count = std::min(bytes, left_);
    std::memset(destination, 0, bytes);
    left_ -= count;
    *bytesRead = count;
    return left_ > 0;
  }
  void Seek(double) override {}
  double Length() override { return 0.5; }
  void Release() override { delete this; }

 private:
  uint32_t left_;
};

TEST_F(SoundManagerTest, StreamsThatEndOnTheSoundThreadAreDestroyedOnTheMainThread) {
  manager_ = std::make_unique<TSoundManager>(true);
  ASSERT_TRUE(manager_->Start());
  std::shared_ptr<TSoundBackEndStream> stream =
      manager_->CreateStream(TSpoolerPtr(new SilenceSpooler(22050)), false, 0, nullptr);
  ASSERT_TRUE(stream->CreateBuffer(22050, 1, 16, 2.0));
  stream->Start(false);
  std::weak_ptr<TSoundBackEndStream> watch = stream;
  stream.reset();
  // Enough audio and application time for the stream to end; the thread notices it.
  for (int i = 0; i < 200 && manager_->FinishedCount() == 0; ++i) {
    audio_.AdvanceMs(100);
    test_support::TestOs().AdvanceMs(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(manager_->FinishedCount(), 1u);
  EXPECT_FALSE(watch.expired());  // retired, not destroyed, by the sound thread
  manager_->Feed();
  EXPECT_TRUE(watch.expired());
}

}  // namespace

namespace {

// The sound lock is one recursive lockable: the standard guards nest on it, its depth
// follows them, and the holder that sounds use is the running manager's lock.
TEST_F(SoundManagerTest, TheSoundLockNestsUnderStandardGuardsAndCountsItsDepth) {
  ASSERT_TRUE(StartManager());
  TSoundLock& lock = manager_->GetSoundLock();
  EXPECT_EQ(manager_->GetLockDepth(), 0);
  {
    std::lock_guard outer(lock);
    std::scoped_lock inner(lock);
    EXPECT_EQ(manager_->GetLockDepth(), 2);
    const std::unique_lock<TSoundLock> held = HoldSoundLock();
    EXPECT_EQ(held.mutex(), &lock);
    EXPECT_EQ(manager_->GetLockDepth(), 3);
  }
  EXPECT_EQ(manager_->GetLockDepth(), 0);
  // Another thread waits while this one holds the lock.
  std::unique_lock<TSoundLock> held = HoldSoundLock();
  bool taken = true;
  std::thread([&] { taken = lock.try_lock(); }).join();
  EXPECT_FALSE(taken);
  held.unlock();
  std::thread([&] {
    taken = lock.try_lock();
    if (taken) lock.unlock();
  }).join();
  EXPECT_TRUE(taken);
}

TEST(SoundLock, WithoutASoundManagerNothingIsHeld) {
  ASSERT_EQ(GetSoundBackEnd(), nullptr);
  const std::unique_lock<TSoundLock> held = HoldSoundLock();
  EXPECT_FALSE(held.owns_lock());
  EXPECT_EQ(held.mutex(), nullptr);
}

}  // namespace
