// Particle streams built from the input: operations and literal or member pushes with
// any argument count, run over a particle several times as creation and update runs.
// Nothing may read or write outside the particle or the stack. A stream the block program
// takes must leave a few particles exactly as the one-by-one runner leaves them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/base/random.h"
#include "core/particle/particle_block_program.h"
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

// The same float: the same bits, or both not a number (whose payloads nothing reads).
bool Same(float a, float b) { return (a != a && b != b) || std::memcmp(&a, &b, sizeof a) == 0; }

// Runs `stream` over particles of `kFloats` floats one by one and as a block, and stops the
// fuzzer when they end differently.
void CompareWithBlocks(const TParticleStream& stream, const int* offsets, const uint8_t* widths, int members,
                       const uint8_t* data, size_t size) {
  constexpr int kFloats = 13, kParticles = 5;
  TParticleBlockProgram program;
  if (!program.Build(stream, kFloats)) return;
  const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e30f, 0.5f, __builtin_nanf(""), __builtin_inff()};
  float oneByOne[kParticles][kFloats], blocks[kParticles][kFloats];
  for (int p = 0; p < kParticles; ++p)
    for (int i = 0; i < kFloats; ++i) {
      const size_t k = static_cast<size_t>(p * kFloats + i);
      oneByOne[p][i] = blocks[p][i] = k < size ? special[data[k] % 8] * static_cast<float>(data[k] >> 3) : 0.0f;
    }
  TParticleStack stack;
  stack.Clear();
  TParticleEvalState state;
  state.stack = &stack;
  TParticleRecord record;
  record.memberWidths = widths;
  record.memberOffsets = offsets;
  record.memberCount = static_cast<uint8_t>(members);
  record.milliseconds = 40;
  bool alive[kParticles];
  for (int p = 0; p < kParticles; ++p) {
    record.data = oneByOne[p];
    record.alive = true;
    state.Reset();
    RunParticleStream(stream, record, state);
    alive[p] = record.alive;
  }
  float* pointers[kParticles];
  bool blockAlive[kParticles];
  for (int p = 0; p < kParticles; ++p) pointers[p] = blocks[p];
  program.Run(pointers, kParticles, 40, blockAlive);
  for (int p = 0; p < kParticles; ++p) {
    if (alive[p] != blockAlive[p]) __builtin_trap();
    for (int i = 0; i < kFloats; ++i)
      if (!Same(oneByOne[p][i], blocks[p][i])) __builtin_trap();
  }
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
  CompareWithBlocks(stream, offsets, widths, 6, data, size);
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
