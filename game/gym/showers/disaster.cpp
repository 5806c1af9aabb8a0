#include "game/gym/showers/disaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "game/gym/machines/machine_definition.h"

void ParseDisasterSchedule(const str& text, std::vector<int>* triggerTimesMs, std::vector<int>* chancesPercent) {
  triggerTimesMs->clear();
  chancesPercent->clear();
  const int length = text.length();
  int start = 0;
  int comma = text.FindChar(',');
  while (comma >= 0) {
    int next = text.FindChar(',', 0, comma + 1);
    const int end = next < 0 ? length : next;
    const int seconds = text.Substr(start, comma - start).ToInt();
    const double chance = text.Substr(comma + 1, end - comma - 1).ToFloat();
    // Seconds and chances come from level data: keep the products inside the int range.
    triggerTimesMs->push_back(TruncateToInt(static_cast<double>(seconds) * 1000.0));
    chancesPercent->push_back(TruncateToInt(chance * 100.0));
    if (next < 0) break;
    start = next + 1;
    comma = text.FindChar(',', 0, start);
  }
}

TDisaster::TDisaster(const str& schedule) {
  ParseDisasterSchedule(schedule, &triggerTimesMs_, &chancesPercent_);
  Rearm();
}

TDisaster::~TDisaster() = default;

void TDisaster::Update(int elapsedMs) {
  // A schedule without a trigger counts for ever: stop at the top instead of wrapping.
  const int64_t sum = static_cast<int64_t>(elapsedMs_) + elapsedMs;
  elapsedMs_ = static_cast<int>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

void TDisaster::Rearm() {
  elapsedMs_ = 0;
  const bool inRange = entryIndex_ >= 0 && entryIndex_ < static_cast<int>(triggerTimesMs_.size()) &&
                       entryIndex_ < static_cast<int>(chancesPercent_.size());
  triggerTimeMs_ = inRange ? triggerTimesMs_[static_cast<size_t>(entryIndex_)] : 0;
  chancePercent_ = inRange ? chancesPercent_[static_cast<size_t>(entryIndex_)] : 0;
}

bool TDisaster::CheckTrigger() {
  if (triggerTimeMs_ == 0 || elapsedMs_ < triggerTimeMs_) return false;
  const bool struck = std::rand() % 100 < chancePercent_;
  Rearm();
  return struck;
}

void TDisaster::DropTrigger() {
  chancePercent_ = 0;
  triggerTimeMs_ = 0;
  Rearm();
}
