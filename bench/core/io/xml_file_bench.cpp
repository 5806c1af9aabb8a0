// What it costs to load a document file under a bound of 256 KB (the cross-sell file's): a 600 MB
// file refused from its packed header asking for 1 GB, or from its plain size, against a file of
// 200 KB within the bound, read whole. The large files are holes on the disk (made here, in a
// temporary file), so only what is read costs anything; "read KB" is what each load read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/io/xml_node.h"
#include "platform/linux/linux_os.h"

namespace {

constexpr uint64_t kLarge = uint64_t(600) << 20;
const TXmlReadRules kBounded{.textLimit = 256 * 1024};

// A container header: packed length, then the announced text length.
std::string PackedHeader(uint32_t packedLength, uint32_t textLength) {
  std::string header = "ZXML";
  for (uint32_t word : {packedLength, textLength})
    for (int shift = 0; shift < 32; shift += 8) header += static_cast<char>((word >> shift) & 0xFF);
  return header;
}

uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// Loads, again and again, a file of `size` bytes that begins with `head` and whose rest is a
// hole that reads as zeros; the file is made for the run and removed after it.
void Load(benchmark::State& state, const std::string& head, uint64_t size) {
  static const bool osInstalled = (platform::InstallLinuxOs(), true);
  (void)osInstalled;
  char path[] = "/tmp/bench_xml_file_XXXXXX";
  const int descriptor = mkstemp(path);
  const bool made = descriptor >= 0 && write(descriptor, head.data(), head.size()) == ssize_t(head.size()) &&
                    ftruncate(descriptor, static_cast<off_t>(size)) == 0;
  if (descriptor >= 0) close(descriptor);
  if (!made) {
    state.SkipWithError("the file could not be made");
    return;
  }
  const std::string name = std::string("::") + path;
  const uint64_t before = BytesRead();
  for (auto _ : state) {
    TXmlNode document;
    benchmark::DoNotOptimize(document.LoadFile(name.c_str(), kBounded));
  }
  state.counters["read KB"] =
      static_cast<double>(BytesRead() - before) / 1024.0 / static_cast<double>(state.iterations());
  unlink(path);
}

void BM_PackedAskingFor1GBRefused(benchmark::State& state) {
  Load(state, PackedHeader(0x7FFFFFFF, 1u << 30), kLarge);
}
BENCHMARK(BM_PackedAskingFor1GBRefused)->Unit(benchmark::kMicrosecond);

void BM_Plain600MBRefused(benchmark::State& state) { Load(state, "<xsell>", kLarge); }
BENCHMARK(BM_Plain600MBRefused)->Unit(benchmark::kMicrosecond);

void BM_Plain200KBRead(benchmark::State& state) {
  const std::string text = "<xsell>" + std::string(200 * 1024, ' ') + "</xsell>";
  Load(state, text, text.size());
}
BENCHMARK(BM_Plain200KBRead)->Unit(benchmark::kMicrosecond);

}  // namespace
