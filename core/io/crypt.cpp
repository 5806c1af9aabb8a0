#include "core/io/crypt.h"

#include <cstring>
#include <vector>

#include "core/io/base64.h"
#include "core/io/blowfish.h"

namespace {

const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

}  // namespace

str TCrypt::NormalizeKeyText(const str& keyText) {
  str key = keyText;
  if (key.length() != kKeyTextLength) {
    key = (key + "AAAAAAAAAAAA").Substr(0, kKeyTextLength);
  }
  // The last 18 key bits are always zero: the final three characters are forced to "A".
  if (key.Substr(kKeyBytes) != "AAA") {
    key = key.Substr(0, kKeyBytes) + "AAA";
  }
  return key;
}

TCrypt::TCrypt(const str& keyText) : cipher_(std::make_unique<TBlowfish>()) {
  const str key = NormalizeKeyText(keyText);
  uint8_t keyBytes[kKeyBytes] = {};  // twelve characters decode to exactly nine bytes
  Base64Decode(keyBytes, key.c_str(), kKeyTextLength);
  cipher_->SetKey(keyBytes, kKeyBytes);
}

TCrypt::~TCrypt() = default;

int TCrypt::Encrypt(const void* input, int n, void* output, int outputSize, bool base64) {
  if (input == nullptr || n < 0) {
    n = 0;
  }
  const std::vector<uint8_t> sealed = cipher_->EncryptBuffer(Bytes(input), n);
  const int sealedSize = static_cast<int>(sealed.size());
  if (!base64) {
    if (output == nullptr || outputSize < sealedSize) {
      return sealedSize;
    }
    std::memcpy(output, sealed.data(), sealed.size());
    lastLength_ = sealedSize;
    return 0;
  }
  const int needed = Base64EncodedLength(sealedSize) + 1;
  if (output == nullptr || outputSize < needed) {
    return needed;
  }
  char* text = static_cast<char*>(output);
  const int written = Base64Encode(text, sealed.data(), sealedSize);
  text[written] = '\0';
  lastLength_ = needed;
  return 0;
}

int TCrypt::Decrypt(const void* input, int n, void* output, int outputSize, bool base64) {
  if (input == nullptr || n < 0) {
    n = 0;
  }
  std::vector<uint8_t> opened;
  if (base64) {
    std::vector<uint8_t> decoded(Base64DecodedLength(n));
    const int decodedSize = Base64Decode(decoded.data(), static_cast<const char*>(input), n);
    opened = cipher_->DecryptBuffer(decoded.data(), decodedSize);
  } else {
    opened = cipher_->DecryptBuffer(Bytes(input), n);
  }
  const int openedSize = static_cast<int>(opened.size());
  if (output == nullptr || outputSize < openedSize) {
    return openedSize;
  }
  if (openedSize > 0) {
    std::memcpy(output, opened.data(), opened.size());
  }
  lastLength_ = openedSize;
  return 0;
}

str TCrypt::DecryptString(const str& base64Text) {
  const int needed = Decrypt(base64Text.c_str(), base64Text.length(), nullptr, 0, true);
  if (needed <= 0) {
    return str();
  }
  std::vector<char> bytes(needed);
  if (Decrypt(base64Text.c_str(), base64Text.length(), bytes.data(), needed, true) != 0) {
    return str();
  }
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  const int length = nul ? static_cast<int>(static_cast<const char*>(nul) - bytes.data()) : needed;
  return str(bytes.data(), length);
}
