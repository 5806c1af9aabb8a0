#pragma once
// Byte sources for the XML reader: a file opened by logical name, or bytes in memory.

#include <cstddef>
#include <string>

#include "core/base/str.h"

class TFile;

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

// Reads a file opened by logical name in binary mode. Without an open file every read
// gives -1.
class TGetCharFile : public TGetChar {
 public:
  explicit TGetCharFile(const char* name);
  ~TGetCharFile() override;
  TGetCharFile(const TGetCharFile&) = delete;
  TGetCharFile& operator=(const TGetCharFile&) = delete;

  int UngetChar(int c) override;
  int GetChar() override;
  void Rewind() override;
  // Closes the file and opens it again by its name.
  bool Reopen();

  bool IsOpen() const { return file_ != nullptr; }
  TFile* File() { return file_; }

 private:
  TFile* file_ = nullptr;
  str name_;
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
