#pragma once

#include <cstdint>

// A pausable millisecond clock on the application time. A new clock reads 0 and is
// paused; its first Start resets it to 0, later Starts continue from where it paused.
class TClock {
 public:
  TClock() = default;
  virtual ~TClock() = default;

  int32_t GetTime() const;
  // Resets the value without touching the paused state; returns the value.
  int32_t SetTime(int32_t value);
  // Resumes a paused clock. Returns 0 on the first start and on a running clock,
  // otherwise the span it was paused for.
  int32_t Start();
  // True when it was already paused (nothing changes).
  bool Pause();
  // Back to 0 and paused; a later Start counts on from 0.
  void Stop();

  bool IsPaused() const { return paused_; }

 private:
  int32_t RunningValue() const;

  bool paused_ = true;
  bool started_ = false;
  int32_t startTick_ = 0;    // application time at the last reset
  int32_t baseValue_ = 0;    // clock value at the last reset
  int32_t frozenValue_ = 0;  // value held while paused
  int32_t pausedTotal_ = 0;  // ms spent paused since the last reset
};
