#pragma once

#include <cstdint>
#include <functional>

// The application time in milliseconds, the time base of clocks and tasks. Until the
// application object installs its own timer, the operating system's monotonic clock
// serves. Times are signed 32-bit values that wrap; compare them by difference.
int32_t AppTimeMs();

// Replaces the source of the application time; an empty function goes back to the
// operating system's clock. Main thread only, like the tasks that read it.
void SetAppTimeSource(std::function<int32_t()> source);

// Difference and sum of two times on the wrapping 32-bit clock, without signed overflow.
inline int32_t TimeDiff(int32_t later, int32_t earlier) {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}
inline int32_t TimeAdd(int32_t time, int32_t delta) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(delta));
}
