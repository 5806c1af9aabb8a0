// Feeds arbitrary bytes to the sound loader as an ".ogg" file, preloaded and streamed in
// turn: loading must fail cleanly or give a sound whose every byte can be read, looped and
// sought within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/sound/sound.h"
#include "core/sound/sound_data.h"
#include "core/sound/sound_spooler.h"
#include "core/io/file_names.h"
#include "platform/linux/linux_os.h"

namespace {

void ReadThrough(const std::shared_ptr<TSoundData>& data) {
  TMemSpooler spooler(data);
  std::vector<uint8_t> chunk(4096);
  uint32_t read = 0;
  // A bounded number of reads: a broken stream must not make the source endless.
  for (int i = 0; i < 64; ++i) {
    if (!spooler.Read(static_cast<uint32_t>(chunk.size()), chunk.data(), &read, false)) break;
    if (read > chunk.size()) abort();
  }
  spooler.Seek(data->GetDuration() / 2);
  spooler.Read(static_cast<uint32_t>(chunk.size()), chunk.data(), &read, true);
  if (read != chunk.size() && read != 0) abort();  // a loop fills the request unless it holds nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    platform::InstallLinuxOs();
    return true;
  }();
  (void)ready;
  if (size > 1 << 18) return 0;

  static const uint8_t kEmpty = 0;
  RegisterMemoryFile("fuzz.ogg", size ? data : &kEmpty, static_cast<uint32_t>(size));
  for (bool preload : {true, false}) {
    std::shared_ptr<TSound> sound = TSound::Get("fuzz.ogg", preload, 0);
    if (!sound) continue;
    const TSoundData& loaded = *sound->GetData();
    if (loaded.GetSampleRate() <= 0 || loaded.GetChannels() <= 0) abort();
    if (loaded.IsDecoded() && loaded.GetDecodedSize() > loaded.GetPcmBufferSize()) abort();
    ReadThrough(sound->GetData());
  }
  RegisterMemoryFile("fuzz.ogg", nullptr, 0);
  return 0;
}
