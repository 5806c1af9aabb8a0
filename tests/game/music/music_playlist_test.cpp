// The music playlist on the headless sound device with the sound thread's passes stepped by
// hand: songs follow each other on one stream without a gap, each switch is told on the
// main thread's feed and queues the next; one song loops; clearing, missing songs, the end
// song, and releasing everything before the sound manager goes.
#include "game/music/music_playlist.h"
#include "tests/backend/sound/sound_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// Notes the song that has just begun at every switch it hears of, and counts the end
// song's ends.
class NotingPlaylist : public KRMusicManager {
 public:
  void SoundFinished(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& sound) override {
    const bool endSong = instance && instance == GetEndSongInstance();
    KRMusicManager::SoundFinished(instance, sound);
    if (endSong) {
      ++endSongEnds;
    } else {
      begun.push_back(GetPosition());
    }
  }
  std::vector<int> begun;
  int endSongEnds = 0;
};

class MusicPlaylistTest : public SoundFixture {
 protected:
  // Songs last longer than a stream's buffer, as real songs do: the engine takes a song to
  // follow only while the one playing has not been read to its end.
  static constexpr double kSongSeconds = 2.5;

  void SetUp() override { ASSERT_TRUE(StartManager()); }
  void TearDown() override { playlist_.ReleaseAll(); }

  // A song file of `seconds` known by `name`.
  void AddSongFile(const std::string& name, double seconds) {
    const std::string path = folder_.WriteFile(name, test_sounds::EncodeToneSeconds(22050, 1, seconds));
    FileNameMap().Set(str(name.c_str()), str(path.c_str()));
    names_.push_back(name);
  }
  // Sound-thread passes and main-thread feeds for `ms` of playing.
  void Play(int ms) {
    for (int spent = 0; spent < ms; spent += 250) {
      Pass(250);
      manager_->Feed();
    }
  }

  NotingPlaylist playlist_;
};

TEST_F(MusicPlaylistTest, SongsFollowEachOtherOnOneStreamAndEachSwitchQueuesTheNext) {
  AddSongFile("a.ogg", kSongSeconds);
  AddSongFile("b.ogg", kSongSeconds);
  playlist_.AddSong("a.ogg");
  playlist_.AddSong("b.ogg");
  playlist_.Start();
  std::shared_ptr<TSoundInstance> instance = playlist_.GetCurrentInstance();
  ASSERT_NE(instance, nullptr);
  TSoundStream* stream = StreamOf(instance);
  EXPECT_EQ(instance->GetQueuedSound().get(), TSound::Get("b.ogg", true, TSound::kMusicGroup).get());
  EXPECT_EQ(instance->GetCallBack(), &playlist_);

  // The sound thread switches; only the main thread's feed tells the playlist.
  PassUntil(250, 10000, [&] { return stream->HasEndNotifyTarget(); });
  ASSERT_TRUE(stream->HasEndNotifyTarget());
  EXPECT_EQ(instance->GetSound(), TSound::Get("b.ogg", true, TSound::kMusicGroup));
  EXPECT_TRUE(playlist_.begun.empty());
  manager_->Feed();
  EXPECT_EQ(playlist_.begun, (std::vector<int>{1}));

  Play(15000);
  // a, b, ...: every switch told once, on the feed, after the song before it ended.
  ASSERT_GE(playlist_.begun.size(), 3u);
  for (size_t i = 0; i < playlist_.begun.size(); ++i) EXPECT_EQ(playlist_.begun[i], i % 2 == 0 ? 1 : 0) << i;
  // Gapless: the same instance and stream played on throughout; nothing ended.
  EXPECT_EQ(playlist_.GetCurrentInstance(), instance);
  EXPECT_EQ(StreamOf(instance), stream);
  EXPECT_EQ(manager_->FinishedCount(), 0u);
  EXPECT_EQ(instance->GetSound(), playlist_.GetCurrentSong());
  EXPECT_NE(instance->GetQueuedSound(), nullptr);
}

TEST_F(MusicPlaylistTest, SongsShorterThanTheBufferKeepChaining) {
  // Each song may be read to its end in the very refill that began it, before the feed has
  // queued the one after; the playlist must go on all the same.
  for (const double seconds : {0.4, 0.9, 1.5}) {
    SCOPED_TRACE(seconds);
    const std::string prefix = "short" + std::to_string(static_cast<int>(seconds * 10));
    for (const char* song : {"a", "b", "c"}) {
      AddSongFile(prefix + song + ".ogg", seconds);
      playlist_.AddSong(str((prefix + song + ".ogg").c_str()));
    }
    playlist_.Start();
    std::shared_ptr<TSoundInstance> instance = playlist_.GetCurrentInstance();
    ASSERT_NE(instance, nullptr);
    TSoundStream* stream = StreamOf(instance);

    Play(12000);
    // At least one switch for every two seconds of playing, in playlist order, on one stream.
    EXPECT_GE(playlist_.begun.size(), 6u);
    for (size_t i = 0; i < playlist_.begun.size(); ++i) EXPECT_EQ(playlist_.begun[i], static_cast<int>((i + 1) % 3)) << i;
    EXPECT_EQ(StreamOf(instance), stream);
    EXPECT_EQ(manager_->ActiveCount(), 1u);
    EXPECT_EQ(manager_->FinishedCount(), 0u);
    EXPECT_NE(instance->GetQueuedSound(), nullptr);

    playlist_.Clear();
    playlist_.begun.clear();
    manager_->Feed();
  }
}

TEST_F(MusicPlaylistTest, ASingleSongLoopsAndNoCallbackArrives) {
  AddSongFile("only.ogg", 0.5);
  playlist_.AddSong("only.ogg");
  playlist_.Start();
  std::shared_ptr<TSoundInstance> instance = playlist_.GetCurrentInstance();
  ASSERT_NE(instance, nullptr);
  Play(4000);
  EXPECT_TRUE(playlist_.begun.empty());
  EXPECT_EQ(instance->GetQueuedSound(), nullptr);
  EXPECT_NE(instance->GetStream(), nullptr);
  EXPECT_EQ(manager_->ActiveCount(), 1u);
}

TEST_F(MusicPlaylistTest, ClearingStopsTheMusicAndAnEmptyListDoesNotStart) {
  AddSongFile("a.ogg", 1.0);
  AddSongFile("b.ogg", 1.0);
  playlist_.AddSong("a.ogg");
  playlist_.AddSong("b.ogg");
  playlist_.Start();
  Play(500);
  playlist_.Clear();
  EXPECT_EQ(playlist_.GetSongCount(), 0u);
  EXPECT_EQ(manager_->ActiveCount(), 0u);
  playlist_.Start();
  EXPECT_EQ(manager_->ActiveCount(), 0u);
  Play(3000);
  EXPECT_TRUE(playlist_.begun.empty());
}

TEST_F(MusicPlaylistTest, PauseResumeAndStopActOnThePlayingSongAndNeedOne) {
  playlist_.Pause();  // nothing started: nothing to act on
  playlist_.Resume();
  playlist_.Stop();
  AddSongFile("a.ogg", 1.0);
  playlist_.AddSong("a.ogg");
  playlist_.Start();
  TSoundStream* stream = StreamOf(playlist_.GetCurrentInstance());
  playlist_.Pause();
  EXPECT_TRUE(stream->IsPausedByUser());
  playlist_.Resume();
  EXPECT_FALSE(stream->IsPausedByUser());
  playlist_.Stop();
  EXPECT_EQ(manager_->ActiveCount(), 0u);
}

TEST_F(MusicPlaylistTest, ASongThatDoesNotLoadKeepsItsPlaceAndIsPassedOver) {
  test_support::LogCapture log;
  AddSongFile("a.ogg", kSongSeconds);
  AddSongFile("c.ogg", kSongSeconds);
  playlist_.AddSong("a.ogg");
  playlist_.AddSong("missing.ogg");
  playlist_.AddSong("c.ogg");
  EXPECT_EQ(playlist_.GetSongCount(), 3u);
  int lines = 0;
  for (const std::string& line : log.Messages())
    if (line.find("missing.ogg") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  playlist_.Start();
  Play(12000);
  ASSERT_GE(playlist_.begun.size(), 3u);
  EXPECT_EQ(playlist_.begun[0], 2);
  EXPECT_EQ(playlist_.begun[1], 0);
  EXPECT_EQ(playlist_.begun[2], 2);
}

TEST_F(MusicPlaylistTest, TheEndSongPlaysOnceBesideAStoppedPlaylist) {
  AddSongFile("a.ogg", 1.0);
  AddSongFile("b.ogg", 1.0);
  AddSongFile(KRMusicManager::kEndSong, 0.6);
  playlist_.AddSong("a.ogg");
  playlist_.AddSong("b.ogg");
  playlist_.PlayEndSong();  // not loaded yet: nothing
  EXPECT_FALSE(playlist_.IsEndSongPlaying());
  playlist_.LoadEndSong();
  playlist_.Start();
  Play(250);
  playlist_.Stop();
  const int position = playlist_.GetPosition();
  playlist_.PlayEndSong();
  EXPECT_TRUE(playlist_.IsEndSongPlaying());
  EXPECT_EQ(manager_->ActiveCount(), 1u);
  // Its end is told on the main thread's feed after the stream has ended.
  PassUntil(250, 4000, [&] { return manager_->FinishedCount() == 1; });
  ASSERT_EQ(manager_->FinishedCount(), 1u);
  EXPECT_TRUE(playlist_.IsEndSongPlaying());
  manager_->Feed();
  EXPECT_FALSE(playlist_.IsEndSongPlaying());
  EXPECT_EQ(playlist_.endSongEnds, 1);
  Play(3000);
  EXPECT_EQ(playlist_.endSongEnds, 1);
  EXPECT_EQ(manager_->ActiveCount(), 0u);
  EXPECT_TRUE(playlist_.begun.empty());
  EXPECT_EQ(playlist_.GetPosition(), position);
  EXPECT_EQ(playlist_.GetSongCount(), 2u);
}

TEST_F(MusicPlaylistTest, ReleasingEverythingLetsTheSoundManagerGoFirst) {
  AddSongFile("a.ogg", 1.0);
  AddSongFile("b.ogg", 1.0);
  KRMusicManager& shared = KRMusicManager::Get();
  shared.AddSong("a.ogg");
  shared.AddSong("b.ogg");
  shared.Start();
  Play(250);
  shared.ReleaseAll();
  EXPECT_EQ(shared.GetSongCount(), 0u);
  EXPECT_EQ(shared.GetCurrentInstance(), nullptr);
  EXPECT_EQ(shared.InstanceCount(), 0u);
  manager_.reset();
  shared.Start();  // empty: nothing
}

}  // namespace
