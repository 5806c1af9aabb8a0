#pragma once

#include <cstdint>

#include "core/base/task.h"

class TClock;

// A task that fires when its due time has come and re-arms itself by its period. It
// runs in the idle pass; in the frame pass only while its frame-pass flag is set. A new
// task is due at once until it is scheduled or stopped.
class TAnimTask : public TTask {
 public:
  // How far behind a task may fall before it restarts from the present instead of firing
  // a burst of missed periods.
  static constexpr int32_t kMaxLagMs = 1000;

  // The clock is not owned; null means the application time.
  explicit TAnimTask(TClock* clock = nullptr);

  int32_t GetTime() const;

  // Due time = (previous due time, or now when fromNow is set or the task is stopped)
  // + delay; the period is delay when repeat is set, else 0 (one shot). With catchUp a
  // late task fires again at once for every missed period.
  void Schedule(int32_t delay, bool repeat, bool fromNow, bool catchUp);
  // Never due again until scheduled; the task stays in its list.
  void Stop();
  void SetFramePass(bool flag) { framePass_ = flag; }
  // -1 when stopped, else now - due time.
  int32_t GetTimeSinceDue() const;
  // Moves the task to another clock (null = application time), keeping how far it is
  // from its due time; a stopped task stays stopped.
  void SetClock(TClock* clock);

  bool IsScheduled() const { return dueTime_ != kStopped; }
  int32_t GetDueTime() const { return dueTime_; }
  int32_t GetPeriod() const { return period_; }

  bool IsDue(int pass) override;
  // Re-arms, then fires (repeatedly when catching up). Returns the last result of Fire.
  bool Run() override;

  // The task's work. True keeps the task; false ends it. It may reschedule or stop the
  // task; what it sets stays, because re-arming happens before it is called.
  virtual bool Fire() = 0;

 private:
  static constexpr int32_t kStopped = -1;

  bool framePass_ = false;
  int32_t dueTime_ = kStopped;
  int32_t period_ = 0;
  bool fromNow_ = false;
  bool catchUp_ = false;
  TClock* clock_ = nullptr;
};
