// Figures for a particle effect's frame: the anim stream of a typical effect (move by the
// velocity, fade the alpha over the particle's age, expire after a second) run over every
// live particle, and the same particles written into the shared quad buffers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/render/renderer.h"
#include "core/base/random.h"
#include "core/particle/particle_2d_renderer.h"
#include "core/particle/particle_collection.h"
#include "core/particle/particle_operations.h"

namespace {

// The renderer's ten floats, then velocity (10-11) and age (12).
constexpr int kFloats = 13;
const uint8_t kWidths[] = {2, 2, 1, 4, 1, 2, 1};
const int kOffsets[] = {0, 2, 4, 5, 9, 10, 12, 13};

TParticleStreamItem Item(std::shared_ptr<TParticleFunction> operation, int argc) {
  TParticleStreamItem item;
  item.operation = std::move(operation);
  item.argc = static_cast<uint8_t>(argc);
  return item;
}
TParticleStreamItem Member(int offset, int width) {
  return Item(std::make_shared<FGetParticleParam>(static_cast<int16_t>(offset), static_cast<uint8_t>(width)), 0);
}
TParticleStreamItem Number(float value) { return Item(std::make_shared<FPush<float>>(value), 0); }

// pPosition:Anim(pPosition + fTimeScale(pVelocity)); age:Anim(age + fAge());
// pColor[4] from fFade(age, 1, 1000, 0); fExpire(fLess(1000, age)).
TParticleStream EffectStream() {
  return {
      Member(0, 2),  Member(10, 2), Item(FTimeScale::Create(), 1), Item(FAdd::Create(), 2), Number(0), Number(2),
      Item(FAssign::Create(), 3),
      Member(12, 1), Item(FAge::Create(), 0), Item(FAdd::Create(), 2), Number(12), Number(1),
      Item(FAssign::Create(), 3),
      Member(12, 1), Number(1), Number(1000), Number(0), Item(FFade::Create(), 4), Number(8), Number(1),
      Item(FAssign::Create(), 3),
      Number(1000), Member(12, 1), Item(FLt::Create(), 2), Item(FExpire::Create(), 1),
  };
}

void Fill(TParticleCollection& collection, int count, TRandom& random) {
  collection.Init(count, kFloats, nullptr);
  while (float* p = collection.Spawn()) {
    const float defaults[kFloats] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0, random.RandomFloat(), random.RandomFloat(), 0};
    std::copy(defaults, defaults + kFloats, p);
  }
}

void BM_AnimStream(benchmark::State& state) {
  TRandom random;
  TParticleCollection collection;
  Fill(collection, static_cast<int>(state.range(0)), random);
  const TParticleStream stream = EffectStream();
  TParticleStack stack;
  stack.Clear();
  TParticleEvalState eval;
  eval.stack = &stack;
  eval.random = &random;
  TParticleRecord record;
  record.memberWidths = kWidths;
  record.memberOffsets = kOffsets;
  record.memberCount = 7;
  record.milliseconds = 0;  // ages stay 0: every particle runs the whole stream every frame
  for (auto _ : state) {
    for (float* p : collection.GetLiveList()) {
      record.data = p;
      record.alive = true;
      eval.Reset();
      RunParticleStream(stream, record, eval);
    }
    benchmark::DoNotOptimize(collection.GetPool());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimStream)->Arg(1000)->Arg(10000);

void BM_DrawQuads(benchmark::State& state) {
  TRandom random;
  TParticleCollection collection;
  Fill(collection, static_cast<int>(state.range(0)), random);
  T2dParticleRenderer renderer;
  for (auto _ : state) {
    renderer.Draw(TVec3(400, 300, 0), 0.5f, collection.GetLiveList(), collection.GetCapacity());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  TRenderer::Destroy();
}
BENCHMARK(BM_DrawQuads)->Arg(1000)->Arg(10000);

}  // namespace
