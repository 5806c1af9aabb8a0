#include "core/base/random.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

// The built-in key every new generator starts from.
constexpr uint32_t kDefaultKey[4] = {0xD4C4CF4Bu, 0x3E2019A7u, 0xE6489797u, 0x5746FCB5u};

// Slightly below 2^-32 (1 / 4294967424): rounded to a float it would be exactly 2^-32 and
// the largest output would give 1.0, so the product is formed in double.
constexpr double kUnitScale = 2.3283063671497593e-10;

}  // namespace

TRandom::TRandom() { SeedArray(kDefaultKey, 4); }

void TRandom::Seed(uint32_t seed) {
  state_[0] = seed;
  for (int i = 1; i < kStateWords; ++i) {
    const uint32_t prev = state_[i - 1];
    state_[i] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(i);
  }
  index_ = kStateWords;
}

void TRandom::SeedArray(const uint32_t* key, int n) {
  Seed(19650218u);
  int i = 1;
  int j = 0;
  for (int steps = (kStateWords > n ? kStateWords : n); steps > 0; --steps) {
    const uint32_t prev = state_[i - 1];
    state_[i] = (state_[i] ^ ((prev ^ (prev >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
    ++i;
    ++j;
    if (i >= kStateWords) {
      state_[0] = state_[kStateWords - 1];
      i = 1;
    }
    if (j >= n) {
      j = 0;
    }
  }
  for (int steps = kStateWords - 1; steps > 0; --steps) {
    const uint32_t prev = state_[i - 1];
    state_[i] = (state_[i] ^ ((prev ^ (prev >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
    ++i;
    if (i >= kStateWords) {
      state_[0] = state_[kStateWords - 1];
      i = 1;
    }
  }
  // Guarantees a non-zero state whatever the key.
  state_[0] = 0x80000000u;
}

void TRandom::Regenerate() {
  if (index_ == kStateWords + 1) {
    Seed(5489u);  // drawing before any seeding uses the reference default seed
  }
  for (int k = 0; k < kStateWords; ++k) {
    const uint32_t y = (state_[k] & kUpperMask) | (state_[(k + 1) % kStateWords] & kLowerMask);
    const uint32_t mixed = (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    state_[k] = state_[(k + kShift) % kStateWords] ^ mixed;
  }
  index_ = 0;
}

uint32_t TRandom::NextUInt32() {
  if (index_ >= kStateWords) {
    Regenerate();
  }
  uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

float TRandom::ToUnitFloat(uint32_t output) {
  return static_cast<float>(static_cast<double>(output) * kUnitScale);
}

float TRandom::RandomFloat() { return ToUnitFloat(NextUInt32()); }

double TRandom::NextDouble() {
  const uint32_t a = NextUInt32() >> 5;
  const uint32_t b = NextUInt32() >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int TRandom::RandomRange(int lo, int hi) {
  const double span = static_cast<double>(hi) - static_cast<double>(lo) + 1.0;
  // Summed in double so that spans wider than an int cannot overflow; for lo <= hi the
  // result lies in [lo, hi] and converts exactly.
  return static_cast<int>(lo + std::trunc(NextDouble() * span));
}

int RandomInRange(int a, int b) {
  const long long span = static_cast<long long>(b) - a + 1;
  if (span <= 0) {
    return a;  // an empty range would divide by zero
  }
  return static_cast<int>(a + std::rand() % span);
}
