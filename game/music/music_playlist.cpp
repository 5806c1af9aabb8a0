#include "game/music/music_playlist.h"

#include "core/sound/sound.h"
#include "game/asset_source/game_asset_source.h"

KRMusicManager::~KRMusicManager() { ReleaseAll(); }

KRMusicManager& KRMusicManager::Get() {
  static KRMusicManager playlist;
  return playlist;
}

void KRMusicManager::AddSong(const str& fileName) {
  songs_.push_back(LoadGameSound(fileName, true, TSound::kMusicGroup));
}

void KRMusicManager::LoadEndSong() { endSong_ = LoadGameSound(str(kEndSong), false, TSound::kMusicGroup); }

void KRMusicManager::Clear() {
  if (!songs_.empty() && currentInstance_) currentInstance_->Stop();
  songs_.clear();
}

int KRMusicManager::NextLoaded(int from) const {
  const int count = static_cast<int>(songs_.size());
  for (int step = 1; step <= count; ++step) {
    const int index = (from + step) % count;
    if (songs_[static_cast<size_t>(index)]) return index;
  }
  return -1;
}

void KRMusicManager::Start() {
  if (songs_.empty()) return;
  position_ = NextLoaded(static_cast<int>(songs_.size()) - 1);
  if (position_ < 0) {
    position_ = 0;
    return;
  }
  currentSong_ = songs_[static_cast<size_t>(position_)];
  if (songs_.size() >= 2) {
    currentInstance_ = currentSong_->Play(false);
    QueueAfterCurrent(NextLoaded(position_));
  } else {
    currentInstance_ = currentSong_->Play(true);
  }
}

void KRMusicManager::QueueAfterCurrent(int next) {
  if (!currentInstance_ || next < 0) return;
  currentInstance_->QueueNext(songs_[static_cast<size_t>(next)], this);
}

void KRMusicManager::Pause() {
  if (currentInstance_) currentInstance_->Pause(true);
}

void KRMusicManager::Resume() {
  if (currentInstance_) currentInstance_->Pause(false);
}

void KRMusicManager::Stop() {
  if (currentInstance_) currentInstance_->Stop();
}

void KRMusicManager::PlayEndSong() {
  if (!endSong_) return;
  endInstance_ = endSong_->Play(false);
  if (!endInstance_) return;
  // Nothing follows; the link only asks to hear of the end.
  endInstance_->QueueNext(nullptr, this);
  endSongPlaying_ = true;
}

void KRMusicManager::SoundFinished(const std::shared_ptr<TSoundInstance>& instance,
                                   const std::shared_ptr<TSound>& sound) {
  (void)sound;
  if (instance && instance == endInstance_) {
    endSongPlaying_ = false;
    return;
  }
  const int begun = NextLoaded(position_);
  if (begun < 0) return;
  position_ = begun;
  currentSong_ = songs_[static_cast<size_t>(position_)];
  QueueAfterCurrent(NextLoaded(position_));
}

void KRMusicManager::ReleaseAll() {
  if (currentInstance_) currentInstance_->QueueNext(nullptr, nullptr);
  if (endInstance_) endInstance_->QueueNext(nullptr, nullptr);
  songs_.clear();
  currentInstance_.reset();
  currentSong_.reset();
  endSong_.reset();
  endInstance_.reset();
  endSongPlaying_ = false;
  position_ = 0;
}
