// Feeds arbitrary bytes to the hiscore service's reply readers (tables, scores, submit), as
// a hostile or broken service could answer: every reader must stay in bounds and give
// results that keep their own limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/online/hiscore_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  const std::string content(reinterpret_cast<const char*>(data), size);  // NUL-terminated by c_str
  // The list held before the reply: one cut short leaves it as it was.
  std::vector<HiscoreRow> rows(1);
  int own = 0;
  const HiscoreReplyCheck scores = ReadScoresReply(content.c_str(), rows, own);
  if (scores.cut) {
    if (scores.accepted || rows.size() != 1 || own != 0) abort();
  } else {
    if (own < -1 || own >= static_cast<int>(rows.size())) abort();
    if (rows.size() > static_cast<size_t>(kHiscoreMaxRows)) abort();
    if (!scores.accepted && !rows.empty()) abort();
  }
  std::vector<HiscoreCategory> categories(1);
  const HiscoreReplyCheck tables = ReadTablesReply(content.c_str(), categories);
  if (tables.cut ? categories.size() != 1 : !tables.accepted && !categories.empty()) abort();
  bool medalReply = false, listed = false;
  ReadSubmitReply(content.c_str(), medalReply, listed);
  if (medalReply && listed) abort();
  return 0;
}
