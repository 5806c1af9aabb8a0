#include "core/io/disk_file_data.h"

#include <cstring>

#include "core/base/log.h"
#include "platform/api/os.h"

namespace {

const char* StdioMode(int mode) {
  switch (mode) {
    case kFileReadBinary: return "rb";
    case kFileWriteBinary: return "wb";
    case kFileWriteText: return "w";
    case kFileAppendBinary: return "ab";
    case kFileAppendText: return "a";
    default: return "r";  // kFileReadText and anything unknown
  }
}

int StdioOrigin(int origin) {
  switch (origin) {
    case kSeekStart: return SEEK_SET;
    case kSeekEnd: return SEEK_END;
    default: return SEEK_CUR;
  }
}

}  // namespace

TDiskFileData::~TDiskFileData() { Close(); }

bool TDiskFileData::Open(const str& path, int mode) {
  Close();
  bool notAFile = false;
  file_ = platform::os().OpenFile(path.c_str(), StdioMode(mode), notAFile);
  // A folder reads as nothing of no known length, and a pipe or a device would hold the
  // program until something comes through it: neither is taken for a file.
  if (notAFile) DebugLog("File: %s is no file (a folder, a pipe or a device); it is not opened", path.c_str());
  // Unknown modes open for reading in text mode, like mode 1.
  dropCarriageReturns_ = !(mode >= kFileReadBinary && mode <= kFileAppendText) || mode == kFileReadText;
  lastByte_ = -1;
  return file_ != nullptr;
}

void TDiskFileData::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  lastByte_ = -1;
}

void TDiskFileData::UngetLastByte() {
  if (file_ && lastByte_ >= 0) std::ungetc(lastByte_, file_);
  lastByte_ = -1;
}

void TDiskFileData::Seek(int32_t offset, int origin) {
  if (file_) std::fseek(file_, offset, StdioOrigin(origin));
}

int32_t TDiskFileData::Length() {
  if (!file_) return 0;
  long here = std::ftell(file_);
  std::fseek(file_, 0, SEEK_END);
  long end = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return int32_t(end);
}

int32_t TDiskFileData::Tell() { return file_ ? int32_t(std::ftell(file_)) : -1; }

size_t TDiskFileData::Read(void* buffer, size_t n) {
  if (!file_ || n == 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  size_t filled = 0;
  // In text mode dropped bytes leave room, so read again until full or at the end.
  while (filled < n) {
    size_t got = std::fread(out + filled, 1, n - filled, file_);
    if (got == 0) break;
    if (!dropCarriageReturns_) {
      filled += got;
      continue;
    }
    size_t kept = filled;
    for (size_t i = filled; i < filled + got; ++i) {
      if (out[i] != '\r') out[kept++] = out[i];
    }
    filled = kept;
  }
  if (filled > 0) lastByte_ = out[filled - 1];
  return filled;
}

size_t TDiskFileData::Write(const void* buffer, size_t n) {
  if (!file_ || n == 0) return 0;
  return std::fwrite(buffer, 1, n, file_);
}

bool TDiskFileData::Eof() { return !file_ || std::feof(file_); }

bool TDiskFileData::Flush() { return file_ && std::fflush(file_) == 0 && !std::ferror(file_); }
