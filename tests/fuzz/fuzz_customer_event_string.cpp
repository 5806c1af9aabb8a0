// Reads arbitrary text as a customer's event string (the progress thresholds of a level
// entry): numbers of any length and sign, missing or repeated commas and stray bytes must
// give at most three thresholds, never a crash or an overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/gym/customers/customer_definition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // stops at a NUL byte
  const TThresholds slots = ParseEventThresholds(text.c_str());
  // Without a comma nothing is read.
  if (text.find(',') == std::string::npos)
    for (int slot : slots)
      if (slot != kNoThreshold) __builtin_trap();
  return 0;
}
