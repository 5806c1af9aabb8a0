// Feeds arbitrary bytes to the Base64 decoder and the cipher wrapper, as damaged cache
// files and service replies would: decoding and deciphering must stay in bounds and keep
// to the size-query protocol.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/io/base64.h"
#include "core/io/crypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const int n = static_cast<int>(size);
  const char* text = reinterpret_cast<const char*>(data);

  std::vector<uint8_t> decoded(Base64DecodedLength(n));
  if (Base64Decode(decoded.data(), text, n) > Base64DecodedLength(n)) abort();

  TCrypt crypt("Fuzz1234keyA");
  for (bool base64 : {false, true}) {
    const int needed = crypt.Decrypt(data, n, nullptr, 0, base64);
    std::vector<uint8_t> out(needed);
    if (crypt.Decrypt(data, n, out.data(), needed, base64) != 0) abort();
    if (needed > 0 && crypt.GetLastLength() != needed) abort();
  }
  std::vector<char> textCopy(text, text + size);
  textCopy.push_back('\0');
  (void)crypt.DecryptString(textCopy.data());

  // Whatever goes in comes back out.
  const int sealedSize = crypt.Encrypt(data, n, nullptr, 0, true);
  std::vector<char> sealed(sealedSize);
  if (crypt.Encrypt(data, n, sealed.data(), sealedSize, true) != 0) abort();
  std::vector<uint8_t> opened(size + 8);
  if (crypt.Decrypt(sealed.data(), sealedSize - 1, opened.data(), static_cast<int>(opened.size()), true) != 0) abort();
  if (crypt.GetLastLength() != n) abort();
  for (size_t i = 0; i < size; ++i) {
    if (opened[i] != data[i]) abort();
  }
  return 0;
}
