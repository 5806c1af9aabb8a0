#include "core/particle/particle_collection.h"

#include <iterator>
#include <new>

#include "core/base/log.h"

TParticleCollection::~TParticleCollection() { Clear(); }

void TParticleCollection::Clear() {
  ownedPool_.reset();
  pool_ = nullptr;
  capacity_ = 0;
  stride_ = 0;
  borrowed_ = false;
  live_.clear();
  free_.clear();
  liveCount_ = 0;
}

void TParticleCollection::Init(int count, int floatsPerParticle, float* pool) {
  Clear();
  if (count <= 0 || floatsPerParticle < 0) return;
  if (pool) {
    pool_ = pool;
    borrowed_ = true;
  } else {
    const size_t floats = static_cast<size_t>(count) * static_cast<size_t>(floatsPerParticle);
    ownedPool_.reset(new (std::nothrow) float[floats == 0 ? 1 : floats]());
    if (!ownedPool_) {
      DebugLog("Particle pool of %d particles could not be allocated", count);
      return;
    }
    pool_ = ownedPool_.get();
  }
  stride_ = 4 * floatsPerParticle;
  capacity_ = count;
  for (int i = 0; i < count; ++i) free_.push_front(pool_ + static_cast<size_t>(i) * floatsPerParticle);
}

float* TParticleCollection::Spawn() {
  if (free_.empty()) return nullptr;
  live_.splice(live_.begin(), free_, free_.begin());
  ++liveCount_;
  return live_.front();
}

TParticleCollection::BlockList::iterator TParticleCollection::Kill(BlockList::iterator particle) {
  BlockList::iterator next = std::next(particle);
  free_.splice(free_.begin(), live_, particle);
  --liveCount_;
  return next;
}
