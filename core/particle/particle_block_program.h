#pragma once
// TParticleBlockProgram: an update stream run over a block of particles at once. Each item
// of the stream runs for every particle of the block before the next item starts, so an
// item costs one dispatch per block instead of one per particle, and its arithmetic runs
// over a row of particles.
//
// That order gives each particle exactly what the one-particle runner gives it only when
// every item's effect is fixed by the stream alone: the argument and result widths, where
// each value lies on the stack, where an assignment writes. So a stream is taken only when
// it is made of the operations listed in Build whose checks can all be settled before it
// runs. A stream with anything else (random operations and cycles, whose draws would come
// in another order; operations that read floats left on the stack by an earlier particle;
// indices computed per particle; an item that would fail and stop the stream) is refused,
// and the caller runs it one particle at a time as before.

#include <cstdint>
#include <vector>

#include "core/particle/particle_function.h"

class TParticleBlockProgram {
 public:
  // Particles run together.
  static constexpr int kBlock = 64;

  // Translates `stream` for particles of `floatCount` floats. False, leaving the program
  // empty, when the stream cannot run a block at a time with the same results.
  bool Build(const TParticleStream& stream, int floatCount);
  bool IsEmpty() const { return steps_.empty(); }

  // Runs the program over `count` (at most kBlock) particles for an update of
  // `milliseconds`; alive[i] is set, and cleared when particle i expires.
  void Run(float* const* particles, int count, int milliseconds, bool* alive);

 private:
  enum class Kind : uint8_t {
    Push, Member, Assign, Add, Sub, Mul, Div, Unm, Lt, Le, Distance, TimeScale, Age, Expire, Fade, Rotation
  };
  // One item with its stack places worked out: floats are numbered as on the
  // one-particle stack, and float f of lane l lies at values_[f * kBlock + l].
  struct Step {
    Kind kind = Kind::Push;
    int16_t out = 0;      // first float of the result (the first argument's place)
    int16_t a = 0, b = 0;  // first floats of the first two arguments
    uint8_t width = 0;     // the result's width (Assign: floats written)
    uint8_t widthA = 0;    // the first argument's width
    uint8_t widthB = 0;    // the second argument's width
    uint8_t argc = 0;
    int16_t target = 0;    // Member: the particle float read first; Assign: written first
    float value[4] = {};   // Push: the literal
  };

  float* At(int f) { return values_.data() + static_cast<size_t>(f) * kBlock; }
  void RunStep(const Step& step, float* const* particles, int count, float milliseconds, bool* alive);

  std::vector<Step> steps_;
  std::vector<float> values_;
  int floatCount_ = 0;
};
