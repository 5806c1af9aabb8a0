// Particle streams built from the input: operations and literal or member pushes with
// any argument count, run over a particle several times as creation and update runs.
// Nothing may read or write outside the particle or the stack.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/base/random.h"
#include "core/particle/particle_operations.h"

namespace {

const TParticleFunctionCreator kCreators[] = {
    FAssign::Create,    FAdd::Create,   FSub::Create,    FMul::Create,       FDiv::Create,         FUnm::Create,
    FLt::Create,        FLe::Create,    FIndex::Create,  FNewIndex::Create,  FTimeScale::Create,   FAge::Create,
    FExpire::Create,    FVec::Create,   FDistance::Create, FOpenCycle::Create, FClosedCycle::Create,
    FAlpha::Create,     FRange::Create, FPick::Create,   FFade::Create,      F2dRadius::Create,    F2dRotation::Create,
};
constexpr int kCreatorCount = sizeof(kCreators) / sizeof(kCreators[0]);

float FloatAt(const uint8_t* data) {
  float value;
  std::memcpy(&value, data, sizeof(value));
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TParticleStream stream;
  size_t at = 0;
  while (at + 2 <= size && stream.size() < 64) {
    const uint8_t kind = data[at], argc = data[at + 1] % (kParticleMaxArgs + 1);
    at += 2;
    TParticleStreamItem item;
    item.argc = argc;
    if (kind < 0x80) {
      item.operation = kCreators[kind % kCreatorCount]();
    } else if (kind < 0xC0 && at + 16 <= size) {
      // A literal of 1 to 4 floats, or a member handle.
      switch (kind % 5) {
        case 0: item.operation = std::make_shared<FPush<float>>(FloatAt(data + at)); break;
        case 1: item.operation = std::make_shared<FPush<TVec2>>(TVec2(FloatAt(data + at), FloatAt(data + at + 4))); break;
        case 2:
          item.operation = std::make_shared<FPush<TVec3>>(
              TVec3(FloatAt(data + at), FloatAt(data + at + 4), FloatAt(data + at + 8)));
          break;
        case 3:
          item.operation = std::make_shared<FPush<TVec4>>(
              TVec4(FloatAt(data + at), FloatAt(data + at + 4), FloatAt(data + at + 8), FloatAt(data + at + 12)));
          break;
        default: {
          uint32_t handle;
          std::memcpy(&handle, data + at, sizeof(handle));
          item.operation = FGetParticleParam::FromHandle(handle);
        }
      }
      at += 16;
    } else {
      item.operation = FDebug::Create();
    }
    stream.push_back(item);
  }

  const uint8_t widths[] = {2, 2, 1, 4, 1, 3};
  const int offsets[] = {0, 2, 4, 5, 9, 10, 13};
  float floats[13] = {};
  TParticleRecord particle;
  particle.data = floats;
  particle.memberWidths = widths;
  particle.memberOffsets = offsets;
  particle.memberCount = 6;
  TParticleStack stack;
  stack.Clear();
  TRandom random;
  TParticleEvalState state;
  state.stack = &stack;
  state.random = &random;
  for (int run = 0; run < 3; ++run) {
    particle.milliseconds = run * 40;
    particle.alive = true;
    state.Reset();
    RunParticleStream(stream, particle, state);
  }
  return 0;
}
