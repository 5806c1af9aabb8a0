#pragma once
// One entry of a mounted archive, read straight from the archive's read-only view.
// Its target text is "@<archive index>:<offset>,<length>". Entries are read-only.
// Eof is set only by a read that asked for more than was left: reading exactly up to the
// end leaves it clear, so loops go by the byte count.

#include "core/io/file_data.h"

class TFlatFileMap : public TFileData {
 public:
  bool Open(const str& target, int mode) override;
  void Close() override;
  void UngetLastByte() override;
  void Seek(int32_t offset, int origin) override;
  int32_t Length() override { return int32_t(length_); }
  int32_t Tell() override { return int32_t(position_); }
  size_t Read(void* buffer, size_t n) override;
  size_t Write(const void*, size_t) override { return 0; }
  bool Eof() override { return atEnd_; }

  // The target text naming an entry.
  static str TargetFor(int archiveIndex, uint32_t offset, uint32_t length);

 private:
  int mode_ = kFileReadBinary;
  const uint8_t* data_ = nullptr;
  uint32_t length_ = 0;
  uint32_t position_ = 0;
  bool atEnd_ = true;
};
