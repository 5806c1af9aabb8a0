// How long the main thread spends reading a score list from the hiscore service: a full table
// of 500 rows (about 100 KB), and a reply as large as the client takes in (its rows carry long
// names written as character references). The poll reads a reply between two frames, so these
// figures are the longest a reply can hold the screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/online/hiscore_reply.h"
#include "core/online/qz_hiscores.h"

namespace {

// A row as a service writes it: a name of `nameLetters` accented letters, each one reference.
std::string Row(int index, int nameLetters) {
  std::string name;
  for (int i = 0; i < nameLetters; ++i) name += "&#233;";
  return "<score name=\"" + name + std::to_string(index) + "\" data=\"level=10;time=123\" serverData=\"\" ver=\"1.2\"" +
         " guid=\"0123456789abcdef0123456789abcdef\" anonymous=\"false\" score=\"" + std::to_string(100000 - index) +
         "\" rank=\"" + std::to_string(index + 1) + "\" account=\"false\"/>\n";
}

// A reply of rows until it holds `rows` rows or would pass `limit` bytes.
std::string Reply(int rows, int nameLetters, size_t limit) {
  const std::string end = "</scores></hiscore>";
  std::string reply = "<?xml version=\"1.0\"?>\n<hiscore><scores>";
  for (int i = 0; i < rows; ++i) {
    const std::string row = Row(i, nameLetters);
    if (reply.size() + row.size() + end.size() > limit) break;
    reply += row;
  }
  return reply + end;
}

void ReadReply(benchmark::State& state, const std::string& reply) {
  for (auto _ : state) {
    std::vector<HiscoreRow> rows;
    int own = -1;
    benchmark::DoNotOptimize(ReadScoresReply(reply.c_str(), rows, own).accepted);
  }
  state.counters["KB"] = static_cast<double>(reply.size()) / 1024.0;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
}

void BM_FullTable(benchmark::State& state) { ReadReply(state, Reply(500, 8, TQzHiscores::kMaxReplyBytes)); }
BENCHMARK(BM_FullTable)->Unit(benchmark::kMillisecond);

void BM_LargestReplyTakenIn(benchmark::State& state) {
  ReadReply(state, Reply(100000, 24, TQzHiscores::kMaxReplyBytes));
}
BENCHMARK(BM_LargestReplyTakenIn)->Unit(benchmark::kMillisecond);

}  // namespace
