#include "core/base/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <set>

TEST(RandomTest, SeedMatchesStandardMersenneTwister) {
  for (uint32_t seed : {0u, 1u, 5489u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    TRandom ours;
    ours.Seed(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(ours.NextUInt32(), reference()) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(RandomTest, DefaultSeedTenThousandthOutput) {
  // The value the C++ standard requires of the 10000th output for seed 5489.
  TRandom r;
  r.Seed(5489u);
  uint32_t value = 0;
  for (int i = 0; i < 10000; ++i) {
    value = r.NextUInt32();
  }
  EXPECT_EQ(value, 4123659995u);
}

TEST(RandomTest, SeedArrayMatchesPublishedReferenceOutput) {
  // First outputs of the reference generator after init_by_array {0x123, 0x234, 0x345, 0x456}.
  const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
  const uint32_t expected[] = {1067595299u, 955945823u,  477289528u, 4107218783u, 4228976476u,
                               3344332714u, 3355579695u, 227628506u, 810200273u,  2591290167u};
  TRandom r;
  r.SeedArray(key, 4);
  for (uint32_t value : expected) {
    EXPECT_EQ(r.NextUInt32(), value);
  }
}

TEST(RandomTest, SeedArrayWithLongKeyCyclesThroughAllWords) {
  // A key longer than the state still seeds deterministically, and every word matters.
  std::vector<uint32_t> key(700);
  for (size_t i = 0; i < key.size(); ++i) {
    key[i] = static_cast<uint32_t>(i * 2654435761u);
  }
  TRandom a;
  TRandom b;
  a.SeedArray(key.data(), static_cast<int>(key.size()));
  key.back() ^= 1;
  b.SeedArray(key.data(), static_cast<int>(key.size()));
  bool differs = false;
  for (int i = 0; i < 16; ++i) {
    differs |= a.NextUInt32() != b.NextUInt32();
  }
  EXPECT_TRUE(differs);
}

TEST(RandomTest, NewGeneratorsShareTheFixedSequence) {
  const uint32_t key[] = {0xD4C4CF4Bu, 0x3E2019A7u, 0xE6489797u, 0x5746FCB5u};
  TRandom fresh;
  TRandom keyed;
  keyed.SeedArray(key, 4);
  TRandom another;
  for (int i = 0; i < 1000; ++i) {
    const uint32_t value = fresh.NextUInt32();
    ASSERT_EQ(value, keyed.NextUInt32());
    ASSERT_EQ(value, another.NextUInt32());
  }
}

TEST(RandomTest, FloatConversionNeverReachesOne) {
  EXPECT_EQ(TRandom::ToUnitFloat(0), 0.0f);
  EXPECT_EQ(TRandom::ToUnitFloat(0xFFFFFFFFu), 0.99999994f);
  EXPECT_LT(TRandom::ToUnitFloat(0xFFFFFFFFu), 1.0f);
  // The top few hundred outputs all round to the largest float below one, not to one.
  for (uint32_t u = 0xFFFFFF00u; u != 0; ++u) {
    ASSERT_LT(TRandom::ToUnitFloat(u), 1.0f) << u;
  }
  // The multiplier rounded to a float first would give exactly 1.0 for the top output.
  EXPECT_EQ(static_cast<float>(0xFFFFFFFFu) * static_cast<float>(2.3283063671497593e-10), 1.0f);
}

TEST(RandomTest, RandomFloatConvertsOneOutput) {
  TRandom a;
  TRandom b;
  for (int i = 0; i < 100; ++i) {
    const float f = a.RandomFloat();
    EXPECT_EQ(f, TRandom::ToUnitFloat(b.NextUInt32()));
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
}

TEST(RandomTest, NextDoubleCombinesTwoOutputsInto53Bits) {
  TRandom a;
  TRandom b;
  for (int i = 0; i < 100; ++i) {
    const uint32_t high = b.NextUInt32() >> 5;
    const uint32_t low = b.NextUInt32() >> 6;
    const double expected = (high * 67108864.0 + low) / 9007199254740992.0;
    const double d = a.NextDouble();
    EXPECT_EQ(d, expected);
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
  }
}

TEST(RandomTest, RandomRangeCoversBoundsInclusive) {
  struct Case {
    int lo, hi;
  };
  for (const Case& c : {Case{3, 3}, Case{0, 1}, Case{-2, 2}, Case{1, 6}}) {
    TRandom r;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.RandomRange(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LE(v, c.hi);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo + 1) << c.lo << ".." << c.hi;
  }
}

TEST(RandomTest, RandomRangeSpanningEveryIntStaysInRange) {
  TRandom r;
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 200; ++i) {
    const int v = r.RandomRange(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(RandomTest, RandomInRangeUsesProcessGeneratorWithinBounds) {
  std::srand(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomInRange(-1, 3);
    ASSERT_GE(v, -1);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(RandomInRange(7, 7), 7);

  // Same formula as the C library generator drives it.
  std::srand(9);
  const int expected = 10 + std::rand() % 5;
  std::srand(9);
  EXPECT_EQ(RandomInRange(10, 14), expected);
}

TEST(RandomTest, RandomInRangeWithEmptyRangeAnswersLowerBound) {
  EXPECT_EQ(RandomInRange(5, 4), 5);
  EXPECT_EQ(RandomInRange(5, 0), 5);
}
