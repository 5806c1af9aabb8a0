#pragma once
// TSoundManagerInterface: the sound manager as the engine and the game see it. The back end
// (backend/sound) implements it; the application object hands it out (GetSoundManager), the
// platform record pauses and feeds it, and the game-state store mutes through its master
// volume. Sound assets reach the playing streams through sound_back_end.h instead.

class TSoundManagerInterface {
 public:
  virtual ~TSoundManagerInterface() = default;

  // Sets up the device and starts the sound thread (once); false without a device, in which
  // case sounds still play silently on their clocks.
  virtual bool Start() = 0;
  virtual bool IsStarted() const = 0;

  // The program gained (true) or lost (false) the focus: streams pause and resume with it.
  virtual void SetActive(bool active) = 0;
  // Releases finished streams and delivers end-of-sound notices (main thread, idle turn).
  virtual void Feed() = 0;

  // Volumes, 0 to 1: a stream plays at the master volume times its group's. The game
  // state's "mute" sets the master volume to 0 and back.
  virtual float GetMasterVolume() = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float GetVolume(int group) = 0;
  virtual void SetGroupVolume(int group, float volume) = 0;
};
