#include "core/io/machine_identity.h"

#include <atomic>
#include <cstring>

#include "core/base/log.h"
#include "core/base/random.h"
#include "platform/api/os.h"

namespace {

uint32_t ReadLittleEndian(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Used only when the system cannot give random bytes: a generator keyed from the time,
// a counter and an address, so identifiers still differ between calls and runs.
void FallbackGuidBytes(uint8_t out[16]) {
  static std::atomic<uint32_t> counter{0};
  const uintptr_t place = reinterpret_cast<uintptr_t>(&counter);
  const uint32_t key[4] = {static_cast<uint32_t>(platform::os().MonotonicMs()), ++counter,
                           static_cast<uint32_t>(place), static_cast<uint32_t>(uint64_t{place} >> 32)};
  TRandom generator;
  generator.SeedArray(key, 4);
  for (int i = 0; i < 16; i += 4) {
    const uint32_t word = generator.NextUInt32();
    std::memcpy(out + i, &word, 4);
  }
}

void NewGuidBytes(uint8_t out[16]) {
  if (!platform::os().NewGuid(out)) {
    DebugLog("CreateGuid: no system source of random bytes; using a time-based identifier");
    FallbackGuidBytes(out);
  }
}

}  // namespace

void CreateGuid(TGuid& guid) {
  uint8_t bytes[16];
  NewGuidBytes(bytes);
  for (int i = 0; i < 4; ++i) {
    guid.data[i] = ReadLittleEndian(bytes + 4 * i);
  }
}

str CreateGuidString() {
  TGuid guid;
  CreateGuid(guid);
  return str::Format("%08x%08x%08x%08x", guid.data[0], guid.data[1], guid.data[2], guid.data[3]);
}

str ComputerIdFromAddress(const uint8_t address[8]) {
  uint8_t b[8];
  std::memcpy(b, address, 8);
  b[6] = b[3];
  b[7] = b[4];
  char id[17];
  for (int i = 0; i < 8; ++i) {
    const uint8_t x = b[i] ^ b[(i + 1) % 8];
    id[2 * i] = static_cast<char>(0x40 | (x & 0x1F));
    id[2 * i + 1] = static_cast<char>('B' + i + (x >> 5));
  }
  id[16] = '\0';
  return str(id);
}

str GetComputerId() {
  uint8_t address[8] = {};
  if (!platform::os().FirstAdapterAddress(address)) {
    // No adapter to go by: the first half of a fresh GUID stands in for the address.
    uint8_t guid[16];
    NewGuidBytes(guid);
    std::memcpy(address, guid, 8);
  }
  return ComputerIdFromAddress(address);
}
