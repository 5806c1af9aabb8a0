// Figures for the string type: sharing copies, building long texts with Put (doubling)
// against appending (exact growth), and formatting short and long texts.
#include <benchmark/benchmark.h>

#include <string>

#include "core/base/str.h"

namespace {

void BM_CopyShares(benchmark::State& state) {
  str text(std::string(size_t(state.range(0)), 'x').c_str());
  for (auto _ : state) {
    str copy(text);
    benchmark::DoNotOptimize(copy.c_str());
  }
}
BENCHMARK(BM_CopyShares)->Arg(16)->Arg(64 * 1024);

void BM_BuildWithPut(benchmark::State& state) {
  const char piece[] = "0123456789abcdef";
  for (auto _ : state) {
    str text;
    int pos = 0;
    for (int64_t i = 0; i < state.range(0); ++i) pos = text.Put(pos, piece, 16, true);
    benchmark::DoNotOptimize(text.c_str());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 16);
}
BENCHMARK(BM_BuildWithPut)->Arg(1024)->Arg(16 * 1024);

// Appending measures the length and grows to the exact size each time: quadratic, which
// is why long texts are built with Put.
void BM_BuildWithAppend(benchmark::State& state) {
  const str piece("0123456789abcdef");
  for (auto _ : state) {
    str text;
    for (int64_t i = 0; i < state.range(0); ++i) text += piece;
    benchmark::DoNotOptimize(text.c_str());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 16);
}
BENCHMARK(BM_BuildWithAppend)->Arg(1024)->Arg(4 * 1024);

void BM_FormatShort(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    str text = str::Format("%s(%d): %s", "core/base/str.cpp", ++i, "message");
    benchmark::DoNotOptimize(text.c_str());
  }
}
BENCHMARK(BM_FormatShort);

void BM_FormatLong(benchmark::State& state) {
  std::string big(10000, 'y');
  for (auto _ : state) {
    str text = str::Format("<%s>", big.c_str());
    benchmark::DoNotOptimize(text.c_str());
  }
}
BENCHMARK(BM_FormatLong);

}  // namespace
