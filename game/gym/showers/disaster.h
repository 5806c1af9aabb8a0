#pragma once
// TDisaster: when an object of the gym fails at random. A schedule of pairs (seconds of
// qualifying time, chance) decides: once the elapsed time reaches the current pair's
// seconds, a roll of the C library generator against its chance says whether the disaster
// strikes, and the clock starts again either way. Showers mix it in.
//
// Only the first pair is ever used; the others are kept as read.

#include <vector>

#include "core/base/str.h"

// Reads a schedule text: a comma-separated list in which seconds (whole) and a chance
// (0.25 = 25 percent) alternate. Each pair appends seconds x 1000 and the truncated
// chance x 100; text without a comma gives no pair.
void ParseDisasterSchedule(const str& text, std::vector<int>* triggerTimesMs, std::vector<int>* chancesPercent);

class TDisaster {
 public:
  explicit TDisaster(const str& schedule);
  virtual ~TDisaster();

  // Counts time toward the trigger.
  virtual void Update(int elapsedMs);
  // The clock starts again with the current pair (none: no trigger).
  void Rearm();
  // Whether the trigger time is reached and the roll struck; rearms when the time is
  // reached, whatever the roll.
  bool CheckTrigger();
  // Drops the current trigger (chance and time 0) and rearms.
  void DropTrigger();

  int GetElapsed() const { return elapsedMs_; }
  int GetChance() const { return chancePercent_; }
  int GetTriggerTime() const { return triggerTimeMs_; }
  bool IsActive() const { return active_; }
  void SetActive(bool active) { active_ = active; }
  const std::vector<int>& GetTriggerTimes() const { return triggerTimesMs_; }
  const std::vector<int>& GetChances() const { return chancesPercent_; }

 protected:
  int elapsedMs_ = 0;
  int chancePercent_ = 0;
  int triggerTimeMs_ = 0;
  int entryIndex_ = 0;
  bool active_ = false;
  std::vector<int> triggerTimesMs_;
  std::vector<int> chancesPercent_;
};
