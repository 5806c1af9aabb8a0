#pragma once
// A file on disk through the C library. Reading in text mode drops carriage returns, so a
// file written with CR LF line ends reads as it would with LF only; writing never adds them.

#include <cstdio>

#include "core/io/file_data.h"

class TDiskFileData : public TFileData {
 public:
  ~TDiskFileData() override;
  bool Open(const str& path, int mode) override;
  void Close() override;
  void UngetLastByte() override;
  void Seek(int32_t offset, int origin) override;
  int32_t Length() override;
  int32_t Tell() override;
  size_t Read(void* buffer, size_t n) override;
  size_t Write(const void* buffer, size_t n) override;
  bool Eof() override;
  // Hands everything written so far to the system; false when that or an earlier write failed.
  bool Flush();

 private:
  FILE* file_ = nullptr;
  int lastByte_ = -1;
  bool dropCarriageReturns_ = false;
};
