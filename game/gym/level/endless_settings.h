#pragma once
// What an endless level reads from "Level"."EndlessSettings" and "CustomerAlloc": how often
// customers come and how many, how the goal grows, and which types come in what share.

#include <cstdint>
#include <vector>

#include "core/base/str.h"

struct TCustomerShare {
  str typeName;
  int percent = 0;  // share x 100, truncated; negative shares stay but are never chosen
};

struct TEndlessSettings {
  int32_t creationIntervalMs = 0;
  int32_t intervalDecrementMs = 0;
  int32_t minArrivals = 0;
  int32_t maxArrivals = 0;
  float goalFactor = 0;
  float goalFactorDecrement = 0;
  int32_t arrivalTimerMs = 0;
  std::vector<TCustomerShare> shares;
  size_t nextShare = 0;

  // The arrival interval never goes below this, the goal factor never below kMinGoalFactor.
  static constexpr int32_t kMinCreationIntervalMs = 10000;
  static constexpr float kMinGoalFactor = 1.5f;
};
