#pragma once

#include <cstdint>

#include "core/base/app_time.h"

// Drives the application time by hand for the length of a test.
class ManualAppTime {
 public:
  explicit ManualAppTime(int32_t start = 0) : now_(start) {
    SetAppTimeSource([this] { return now_; });
  }
  ~ManualAppTime() { SetAppTimeSource(nullptr); }
  ManualAppTime(const ManualAppTime&) = delete;
  ManualAppTime& operator=(const ManualAppTime&) = delete;

  void Set(int32_t ms) { now_ = ms; }
  void Advance(int32_t ms) { now_ = TimeAdd(now_, ms); }
  int32_t Now() const { return now_; }

 private:
  int32_t now_;
};
