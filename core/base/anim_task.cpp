#include "core/base/anim_task.h"

#include "core/base/app_time.h"
#include "core/base/clock.h"

TAnimTask::TAnimTask(TClock* clock) : clock_(clock) { dueTime_ = GetTime(); }

int32_t TAnimTask::GetTime() const { return clock_ ? clock_->GetTime() : AppTimeMs(); }

void TAnimTask::Schedule(int32_t delay, bool repeat, bool fromNow, bool catchUp) {
  fromNow_ = fromNow;
  catchUp_ = catchUp;
  const int32_t base = (!fromNow && IsScheduled()) ? dueTime_ : GetTime();
  dueTime_ = TimeAdd(base, delay);
  period_ = repeat ? delay : 0;
}

void TAnimTask::Stop() {
  dueTime_ = kStopped;
  framePass_ = false;
}

int32_t TAnimTask::GetTimeSinceDue() const {
  return IsScheduled() ? TimeDiff(GetTime(), dueTime_) : -1;
}

void TAnimTask::SetClock(TClock* clock) {
  // Tested on the due time itself rather than on GetTimeSinceDue's -1, which a task due
  // 1 ms from now also answers.
  if (!IsScheduled()) {
    clock_ = clock;
    return;
  }
  const int32_t sinceDue = TimeDiff(GetTime(), dueTime_);
  clock_ = clock;
  dueTime_ = TimeDiff(GetTime(), sinceDue);
}

bool TAnimTask::IsDue(int pass) {
  if (pass == kFramePass) {
    return framePass_;
  }
  return IsScheduled() && TimeDiff(GetTime(), dueTime_) >= 0;
}

bool TAnimTask::Run() {
  const int32_t now = GetTime();
  if (TimeDiff(now, dueTime_) > kMaxLagMs) {
    dueTime_ = GetTime();
  }
  bool keep = false;
  do {
    dueTime_ = TimeAdd(fromNow_ ? now : dueTime_, period_);
    keep = Fire();
    // Without a positive period the due time would never pass now, so catching up is
    // limited to repeating tasks.
  } while (keep && catchUp_ && period_ > 0 &&
           static_cast<uint32_t>(dueTime_) < static_cast<uint32_t>(now));
  return keep;
}
