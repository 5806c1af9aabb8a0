// Feeds arbitrary bytes to both picture decoders as a memory file: a decode either fails
// with no pixels or yields a power-of-two square that holds the picture, every pixel of
// which can be read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/render/image_decoder.h"
#include "core/io/file_names.h"

namespace {

void Check(bool ok, const uint32_t* pixels, uint32_t width, uint32_t height, uint32_t side) {
  if (!ok) {
    if (pixels) abort();
    return;
  }
  if (!pixels || width == 0 || height == 0 || width > side || height > side) abort();
  if ((side & (side - 1)) != 0 || side > kMaxDecodedSide) abort();
  uint32_t sum = 0;
  for (size_t i = 0; i < static_cast<size_t>(side) * side; ++i) sum += pixels[i];
  if (sum == 0xDEADBEEF) abort();  // keeps the reads
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  static const uint8_t kEmpty = 0;
  const void* bytes = size ? static_cast<const void*>(data) : &kEmpty;
  RegisterMemoryFile("fuzz.png", bytes, static_cast<uint32_t>(size));
  RegisterMemoryFile("fuzz.jpg", bytes, static_cast<uint32_t>(size));

  uint32_t* pixels = nullptr;
  uint32_t width = 0, height = 0, side = 0;
  bool hasAlpha = false;
  bool ok = DecodePng("fuzz.png", &pixels, &width, &height, &side, &hasAlpha);
  Check(ok, pixels, width, height, side);
  ReleasePngPixels(pixels);

  pixels = nullptr;
  ok = DecodeJpeg("fuzz.jpg", &pixels, &width, &height, &side);
  Check(ok, pixels, width, height, side);
  ReleaseJpegPixels(pixels);

  RegisterMemoryFile("fuzz.png", nullptr, 0);
  RegisterMemoryFile("fuzz.jpg", nullptr, 0);
  return 0;
}
