#pragma once
// Byte sources for the XML reader. A file is read into memory first (xml_file_bytes.h), so
// that its size or header is checked before its text is read.

#include <cstddef>
#include <string>

class TGetChar {
 public:
  virtual ~TGetChar() = default;
  // Steps back over the last byte read; returns c, or -1 when it cannot.
  virtual int UngetChar(int c) = 0;
  // The next byte as 0 to 255, or -1 at the end.
  virtual int GetChar() = 0;
  virtual void Rewind() = 0;

  // Reads one character: a lead byte and the continuation bytes its value announces
  // (three from 0xF0, two from 0xE0, one from 0xC0), appended to `out` together so a
  // multi-byte character is never split. Returns the lead byte, or -1 at the end.
  int ReadUtf8Char(std::string& out);
};

// Reads a byte array that the caller keeps alive.
class TGetCharString : public TGetChar {
 public:
  TGetCharString(const char* bytes, size_t length) : bytes_(bytes), length_(length) {}

  int UngetChar(int c) override;
  int GetChar() override;
  void Rewind() override { position_ = 0; }

 private:
  const char* bytes_;
  size_t length_;
  size_t position_ = 0;
};
