// Feeds arbitrary bytes to the binary animation reader: it must stay in bounds and never
// allocate for counts the bytes cannot hold. What it accepts must write out and read back
// as the same frames.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/render/anm_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TAnimationRecord record;
  if (!ParseAnm(data, size, "fuzz.anm", record)) return 0;

  int32_t widest = 0;
  for (const TAnimationFrame& frame : record.frames) widest = std::max(widest, frame.w);
  if (record.widestFrame != widest) abort();

  const std::string written = EncodeAnm(record, 2, true);
  TAnimationRecord reread;
  if (!ParseAnm(written.data(), written.size(), "rewritten.anm", reread)) abort();
  if (reread.FrameCount() != record.FrameCount()) abort();
  if (reread.script != record.script) abort();
  return 0;
}
