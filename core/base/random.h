#pragma once

#include <cstdint>

// Mersenne Twister (MT19937) generator. Its output matches the published reference
// generator bit for bit for the same seeding. A new generator is seeded with a fixed
// four-word key, so it yields the same sequence in every run until it is reseeded.
class TRandom {
 public:
  static constexpr int kStateWords = 624;

  TRandom();

  // Reference init_genrand.
  void Seed(uint32_t seed);
  // Reference init_by_array over n key words.
  void SeedArray(const uint32_t* key, int n);

  // Reference genrand_int32.
  uint32_t NextUInt32();
  // One output scaled into [0, 1); the largest output gives 0.99999994, never 1.0.
  float RandomFloat();
  // Reference genrand_res53: 53 random bits in [0, 1).
  double NextDouble();
  // An integer from lo to hi inclusive (for lo <= hi).
  int RandomRange(int lo, int hi);

  // The float conversion RandomFloat applies to one output, exposed for testing the
  // boundary without drawing 2^32 values.
  static float ToUnitFloat(uint32_t output);

 private:
  void Regenerate();

  uint32_t state_[kStateWords];
  // Next word to hand out; kStateWords + 1 before the first seeding.
  int index_ = kStateWords + 1;
};

// a + rand() % (b - a + 1) over the C library's process-wide generator (seeded once at
// start-up); draws from no TRandom. For a <= b an integer from a to b inclusive; for
// b < a it answers a.
int RandomInRange(int a, int b);
