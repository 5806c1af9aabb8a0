// The particle pool: blocks laid out once, handed out last in first out, moved between
// the live and free lists without allocating.
#include "core/particle/particle_collection.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

std::vector<long> BlockIndices(const TParticleCollection& c, const TParticleCollection::BlockList& list) {
  std::vector<long> indices;
  for (const float* block : list) indices.push_back((block - c.GetPool()) / (c.GetStride() / 4));
  return indices;
}

TEST(ParticleCollectionTest, InitLaysOutBlocksWithTheLastBlockFirst) {
  TParticleCollection c;
  EXPECT_EQ(0, c.GetCapacity());
  EXPECT_EQ(nullptr, c.Spawn());

  c.Init(3, 10, nullptr);
  EXPECT_EQ(3, c.GetCapacity());
  EXPECT_EQ(40, c.GetStride());
  EXPECT_FALSE(c.IsBorrowed());
  EXPECT_EQ((std::vector<long>{2, 1, 0}), BlockIndices(c, c.GetFreeList()));
  EXPECT_EQ(0, c.GetLiveCount());

  // The first particle takes block 2 and goes to the front of the live list.
  float* first = c.Spawn();
  EXPECT_EQ(c.GetPool() + 20, first);
  c.Spawn();
  EXPECT_EQ((std::vector<long>{1, 2}), BlockIndices(c, c.GetLiveList()));
  EXPECT_EQ(2, c.GetLiveCount());
}

TEST(ParticleCollectionTest, ADeadParticlesBlockIsTheNextUsed) {
  TParticleCollection c;
  c.Init(4, 2, nullptr);
  c.Spawn();
  c.Spawn();
  c.Spawn();  // live: 1, 2, 3; free: 0
  // Kill the middle particle (block 2) while walking the live list.
  auto at = std::next(c.GetLiveList().begin());
  EXPECT_EQ(c.GetPool() + 4, *at);
  auto next = c.Kill(at);
  EXPECT_EQ(c.GetPool() + 6, *next);
  EXPECT_EQ(2, c.GetLiveCount());
  EXPECT_EQ((std::vector<long>{2, 0}), BlockIndices(c, c.GetFreeList()));
  EXPECT_EQ(c.GetPool() + 4, c.Spawn());
  EXPECT_EQ(c.GetPool() + 0, c.Spawn());
  EXPECT_EQ(nullptr, c.Spawn());
  EXPECT_EQ(4, c.GetLiveCount());
}

TEST(ParticleCollectionTest, BorrowedPoolAndReinitialisation) {
  std::vector<float> pool(6, 7.0f);
  TParticleCollection c;
  c.Init(2, 3, pool.data());
  EXPECT_TRUE(c.IsBorrowed());
  EXPECT_EQ(pool.data(), c.GetPool());
  c.Spawn();
  // A new count drops every particle.
  c.Init(3, 2, pool.data());
  EXPECT_EQ(0, c.GetLiveCount());
  EXPECT_EQ(3u, c.GetFreeList().size());
  c.Clear();
  EXPECT_EQ(nullptr, c.GetPool());
  EXPECT_EQ(0, c.GetCapacity());
  EXPECT_EQ(0, c.GetStride());
  EXPECT_TRUE(c.GetFreeList().empty());
  EXPECT_FLOAT_EQ(7.0f, pool[5]);  // a borrowed pool is left alone

  c.Init(-1, 4, nullptr);
  EXPECT_EQ(0, c.GetCapacity());
  EXPECT_EQ(nullptr, c.Spawn());
}

}  // namespace
