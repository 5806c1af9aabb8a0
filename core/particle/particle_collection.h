#pragma once
// TParticleCollection: the particles of one system as fixed-size blocks of floats in one
// pool, with a live list (the particles in use) and a free list (the blocks available).
// Blocks move between the lists by relinking their list nodes, so creating and killing
// particles never allocates. The free list is last in, first out: a block freed in a
// frame is the next one used.

#include <list>
#include <memory>

class TParticleCollection {
 public:
  using BlockList = std::list<float*>;

  TParticleCollection() = default;
  virtual ~TParticleCollection();
  TParticleCollection(const TParticleCollection&) = delete;
  TParticleCollection& operator=(const TParticleCollection&) = delete;

  // Drops every particle and the previous pool, then lays out `count` blocks of
  // `floatsPerParticle` floats in `pool` (borrowed: the caller keeps it and must make it
  // large enough) or, when `pool` is null, in a pool of its own. Every block starts on the
  // free list, the last block at its front. A pool that cannot be allocated leaves the
  // collection empty and is logged.
  void Init(int count, int floatsPerParticle, float* pool);
  // Drops every particle and the pool.
  void Clear();

  int GetLiveCount() const { return liveCount_; }
  int GetCapacity() const { return capacity_; }
  // Bytes per block.
  int GetStride() const { return stride_; }
  float* GetPool() const { return pool_; }
  bool IsBorrowed() const { return borrowed_; }

  BlockList& GetLiveList() { return live_; }
  const BlockList& GetLiveList() const { return live_; }
  const BlockList& GetFreeList() const { return free_; }

  // Moves the block at the front of the free list to the front of the live list and
  // answers it; null when no block is free.
  float* Spawn();
  // Moves a live particle's block to the front of the free list; answers the live entry
  // after it.
  BlockList::iterator Kill(BlockList::iterator particle);

 private:
  float* pool_ = nullptr;
  std::unique_ptr<float[]> ownedPool_;
  int capacity_ = 0;
  int stride_ = 0;
  bool borrowed_ = false;
  BlockList live_;
  BlockList free_;
  int liveCount_ = 0;
};
