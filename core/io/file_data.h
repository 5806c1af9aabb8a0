#pragma once
// The implementation behind a TFile: a disk file, a memory block or an archive entry.

#include <cstddef>
#include <cstdint>

#include "core/base/str.h"

// Open modes, one small integer for every open in the system. Modes below
// kFileWriteBinary read; the others write.
enum TFileMode : int {
  kFileReadBinary = 0,
  kFileReadText = 1,
  kFileWriteBinary = 2,
  kFileWriteText = 3,
  kFileAppendBinary = 4,
  kFileAppendText = 5,
};

inline bool IsReadingMode(int mode) { return mode == kFileReadBinary || mode == kFileReadText; }

// Seek origins.
enum TSeekOrigin : int {
  kSeekCurrent = 0,
  kSeekStart = 1,
  kSeekEnd = 2,
};

class TFileData {
 public:
  virtual ~TFileData() = default;
  virtual bool Open(const str& name, int mode) = 0;
  virtual void Close() = 0;
  // Steps back over the last byte read.
  virtual void UngetLastByte() = 0;
  virtual void Seek(int32_t offset, int origin) = 0;
  virtual int32_t Length() = 0;
  virtual int32_t Tell() = 0;
  virtual size_t Read(void* buffer, size_t n) = 0;
  virtual size_t Write(const void* buffer, size_t n) = 0;
  virtual bool Eof() = 0;
};
