#pragma once
// KRMusicManager: the music of a level as an endless playlist of streamed songs played one
// after the other without a gap, plus a one-shot song for a lost level. The engine's
// queued-next mechanism does the gapless switch: the playing instance is given the next
// song and this object as its callback; when the callback hears that a song has begun, the
// one after it is queued. Callbacks arrive on the main thread, from the sound manager's
// idle feed, like every other call.
//
// There is one playlist for the whole run (Get). Its songs and instances hold sound
// assets, so the game releases them (ReleaseAll) before the sound manager goes away.

#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/sound/sound_instance.h"

class TSound;

class KRMusicManager : public TSoundCallBack {
 public:
  static constexpr const char* kEndSong = "audio/music/gym/song0.ogg";

  KRMusicManager() = default;
  ~KRMusicManager() override;

  // The one playlist of the run.
  static KRMusicManager& Get();

  // Appends the file as a streamed song of the music group; a file that does not load
  // keeps its place (logged) and is passed over when its turn comes.
  void AddSong(const str& fileName);
  // Loads the end song into memory.
  void LoadEndSong();
  // Stops a playing playlist and empties it; the position and the last instance stay.
  void Clear();
  // Plays from the first song: two or more are chained, one alone loops. Nothing when empty.
  void Start();
  void Pause();
  void Resume();
  void Stop();
  // Plays the end song once, independent of the playlist; its end is noted.
  void PlayEndSong();
  // Releases every song, the end song and both instances (at the end of the game's run).
  void ReleaseAll();

  // The engine tells that `instance` has moved on to the next song, or that the end song
  // has ended.
  void SoundFinished(const std::shared_ptr<TSoundInstance>& instance, const std::shared_ptr<TSound>& sound) override;

  size_t GetSongCount() const { return songs_.size(); }
  int GetPosition() const { return position_; }
  std::shared_ptr<TSound> GetCurrentSong() const { return currentSong_; }
  std::shared_ptr<TSoundInstance> GetCurrentInstance() const { return currentInstance_; }
  std::shared_ptr<TSoundInstance> GetEndSongInstance() const { return endInstance_; }
  // True from PlayEndSong until the engine has told of the end song's end.
  bool IsEndSongPlaying() const { return endSongPlaying_; }

 private:
  // Queues songs[next] on the current instance with this object as the callback.
  void QueueAfterCurrent(int next);
  // The first song after index `from` (wrapping, `from` itself last) that loaded; -1 when
  // none did.
  int NextLoaded(int from) const;

  std::vector<std::shared_ptr<TSound>> songs_;
  std::shared_ptr<TSoundInstance> currentInstance_;
  std::shared_ptr<TSound> currentSong_;
  int position_ = 0;
  std::shared_ptr<TSound> endSong_;
  std::shared_ptr<TSoundInstance> endInstance_;
  bool endSongPlaying_ = false;
};
