#include "core/base/clock.h"

#include "core/base/app_time.h"

int32_t TClock::RunningValue() const {
  return TimeDiff(TimeAdd(baseValue_, TimeDiff(AppTimeMs(), startTick_)), pausedTotal_);
}

int32_t TClock::GetTime() const { return paused_ ? frozenValue_ : RunningValue(); }

int32_t TClock::SetTime(int32_t value) {
  startTick_ = AppTimeMs();
  baseValue_ = value;
  frozenValue_ = value;
  pausedTotal_ = 0;
  return value;
}

int32_t TClock::Start() {
  if (!paused_) {
    return 0;
  }
  paused_ = false;
  if (!started_) {
    started_ = true;
    return SetTime(0);
  }
  // Everything that passed while paused is dropped, so the value resumes where it froze.
  const int32_t pausedSpan = TimeDiff(RunningValue(), frozenValue_);
  pausedTotal_ = TimeAdd(pausedTotal_, pausedSpan);
  return pausedSpan;
}

bool TClock::Pause() {
  if (paused_) {
    return true;
  }
  frozenValue_ = RunningValue();
  paused_ = true;
  return false;
}

void TClock::Stop() {
  SetTime(0);
  paused_ = true;
}
