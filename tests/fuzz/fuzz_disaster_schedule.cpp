// Reads arbitrary text as a level's disaster schedule and runs the schedule's clock over
// it: any text gives a list of pairs (or none), and the trigger never divides, overflows
// or reads past the lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/gym/showers/disaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TDisaster disaster{str(text.c_str())};
  if (disaster.GetTriggerTimes().size() != disaster.GetChances().size()) __builtin_trap();
  for (int i = 0; i < 8; ++i) {
    disaster.Update(i % 2 ? 2147483647 : 20);
    disaster.CheckTrigger();
  }
  disaster.DropTrigger();
  return 0;
}
