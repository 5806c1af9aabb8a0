#pragma once
// A point of the game window in whole pixels: where a game sprite stands, where the pointer is.

#include <cstdint>

struct TGamePoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TGamePoint&) const = default;
};
