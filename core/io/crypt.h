#pragma once

#include <cstdint>
#include <memory>

#include "core/base/str.h"

class TBlowfish;

// Enciphers and deciphers byte buffers with Blowfish (ECB, 1 to 8 bytes of padding),
// optionally wrapped in Base64 text. The key is a 12-character Base64 text that decodes
// to nine key bytes; its last three characters are always taken as "AAA".
//
// Encrypt and Decrypt follow a size-query protocol: they answer 0 when the result was
// written to `output`, or the size it needs when `output` is null or too small (nothing
// is then written). Callers ask once with a null output, then again with a buffer.
class TCrypt {
 public:
  static constexpr int kKeyTextLength = 12;
  static constexpr int kKeyBytes = 9;

  explicit TCrypt(const str& keyText);
  ~TCrypt();
  TCrypt(const TCrypt&) = delete;
  TCrypt& operator=(const TCrypt&) = delete;

  // With base64 the output is the Base64 text and its terminating NUL.
  int Encrypt(const void* input, int n, void* output, int outputSize, bool base64);
  // With base64 the input is Base64 text, decoded first.
  int Decrypt(const void* input, int n, void* output, int outputSize, bool base64);
  // The length of the last output written (text and NUL for Base64 encryption).
  int GetLastLength() const { return lastLength_; }
  // The deciphered bytes of a Base64 text up to their first NUL; empty when nothing
  // deciphers.
  str DecryptString(const str& base64Text);

  // The 12-character form a key text is used in.
  static str NormalizeKeyText(const str& keyText);

 private:
  std::unique_ptr<TBlowfish> cipher_;
  int lastLength_ = 0;
};
