#pragma once
// The sound manager as the application shell sees it.

// The sound manager's side: focus pause and the main thread's turn.
class TShellSound {
 public:
  virtual ~TShellSound() = default;
  // The program gained (true) or lost (false) the focus.
  virtual void SetActive(bool active) = 0;
  // Releases finished streams and delivers end-of-sound notices (main thread).
  virtual void Feed() = 0;
  // The master volume, 0 to 1 (the game state's "mute" sets it to 0 and back).
  virtual float GetMasterVolume() = 0;
  virtual void SetMasterVolume(float volume) = 0;
};
