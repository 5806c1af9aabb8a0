// Figures for the bridge between native code and scripts: reading table fields through a
// handle (each read runs protected), a script calling a registered native, and native code
// calling a script function through a script.
#include <benchmark/benchmark.h>

#include "core/script/lua_table.h"
#include "core/script/native_function.h"
#include "core/script/script.h"
#include "platform/linux/linux_os.h"

namespace {

void BM_TableFieldRead(benchmark::State& state) {
  TScript script;
  script.DoLuaString("Config = { speed = 3, name = 'runner' }");
  TLuaTable* config = script.GetGlobalTable("Config");
  for (auto _ : state) {
    benchmark::DoNotOptimize(config->GetNumber("speed", 0));
    benchmark::DoNotOptimize(config->GetString("name", "").c_str());
  }
  state.SetItemsProcessed(state.iterations() * 2);
  delete config;
}
BENCHMARK(BM_TableFieldRead);

int gSum = 0;
void AddToSum(int value) { gSum += value; }

void BM_ScriptCallsNative(benchmark::State& state) {
  TScript script;
  RegisterLuaFunction(script.GetState(), "AddToSum", &AddToSum);
  script.DoLuaString("function Loop(n) for i = 1, n do AddToSum(i) end end");
  lua_State* L = script.GetState();
  for (auto _ : state) {
    lua_getglobal(L, "Loop");
    lua_pushnumber(L, 1000);
    script.RunFunction(1, 0);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  benchmark::DoNotOptimize(gSum);
}
BENCHMARK(BM_ScriptCallsNative);

void BM_NativeCallsScriptFunction(benchmark::State& state) {
  TScript script;
  script.DoLuaString("function Add(a, b) return a + b end");
  lua_State* L = script.GetState();
  for (auto _ : state) {
    lua_getglobal(L, "Add");
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
    script.RunFunction(2, 1);
    benchmark::DoNotOptimize(script.PopNumber());
  }
}
BENCHMARK(BM_NativeCallsScriptFunction);

}  // namespace

int main(int argc, char** argv) {
  platform::InstallLinuxOs();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
