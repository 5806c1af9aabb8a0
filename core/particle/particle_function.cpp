#include "core/particle/particle_function.h"

#include <cstring>
#include <limits>

#include "core/base/random.h"

void TParticleStack::Clear() {
  std::memset(data, 0, sizeof(data));
  std::memset(widths, 0, sizeof(widths));
  std::memset(offsets, 0, sizeof(offsets));
}

int ParticleFloatToInt(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

TRandom& ParticleRandom(const TParticleEvalState& state) {
  static TRandom fallback;
  return state.random ? *state.random : fallback;
}

const void* TParticleFunction::ClassId() { return ParticleClassIdOf(&TParticleFunction::ClassId); }

namespace {

// The stack discipline around one item; inlined into the stream loop below.
inline bool RunItem(const TParticleStreamItem& item, TParticleRecord& particle, TParticleEvalState& state) {
  TParticleFunction* operation = item.operation.get();
  if (!operation) return false;
  // A well-formed stream always has the arguments on the stack; otherwise the previous
  // base and argc stay, as the operations expect.
  if (state.depth >= item.argc) {
    state.base = static_cast<uint8_t>(state.depth - item.argc);
    state.argc = item.argc;
  }
  if (!operation->Execute(particle, state)) return false;
  state.depth = state.base;
  return true;
}

}  // namespace

bool RunParticleItem(const TParticleStreamItem& item, TParticleRecord& particle, TParticleEvalState& state) {
  return RunItem(item, particle, state);
}

bool RunParticleStream(const TParticleStream& stream, TParticleRecord& particle, TParticleEvalState& state) {
  for (const TParticleStreamItem& item : stream)
    if (!RunItem(item, particle, state)) return false;
  return true;
}
