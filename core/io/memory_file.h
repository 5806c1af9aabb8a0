#pragma once
// A read-only file over a block of memory registered under a name (RegisterMemoryFile).
// Its target text is "&<address>,<length>" in decimal. The block is not copied: it must
// outlive every file opened on it.

#include "core/io/file_data.h"

class TMemoryFile : public TFileData {
 public:
  bool Open(const str& target, int mode) override;
  void Close() override;
  void UngetLastByte() override;
  void Seek(int32_t offset, int origin) override;
  int32_t Length() override { return int32_t(length_); }
  int32_t Tell() override { return int32_t(position_); }
  size_t Read(void* buffer, size_t n) override;
  size_t Write(const void*, size_t) override { return 0; }
  bool Eof() override { return position_ == length_; }

  // The target text naming a block.
  static str TargetFor(const void* address, uint32_t length);

 private:
  const uint8_t* base_ = nullptr;
  uint32_t position_ = 0;
  uint32_t length_ = 0;
  int mode_ = kFileReadBinary;
};
