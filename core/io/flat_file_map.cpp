#include "core/io/flat_file_map.h"

#include <cstdlib>
#include <cstring>

#include "core/base/log.h"
#include "core/io/archive.h"

str TFlatFileMap::TargetFor(int archiveIndex, uint32_t offset, uint32_t length) {
  return str::Format("@%d:%lu,%lu", archiveIndex, (unsigned long)offset, (unsigned long)length);
}

bool TFlatFileMap::Open(const str& target, int mode) {
  Close();
  const char* text = target.c_str();
  const char* colon = std::strchr(text, ':');
  const char* comma = colon ? std::strchr(colon, ',') : nullptr;
  if (text[0] != '@' || !colon || !comma) return false;
  long index = std::strtol(text + 1, nullptr, 10);
  uint64_t offset = std::strtoull(colon + 1, nullptr, 10);
  uint64_t length = std::strtoull(comma + 1, nullptr, 10);

  TArchiveView view;
  // The view's size is checked too: a target must never reach outside its archive.
  if (!GetArchiveView(index, view) || offset > view.size || length > view.size - offset ||
      length > UINT32_MAX) {
    DebugLog("error reading %s from flat file", target.c_str());
    return false;
  }
  data_ = view.base + offset;
  length_ = uint32_t(length);
  position_ = 0;
  atEnd_ = false;
  mode_ = mode;
  return true;
}

void TFlatFileMap::Close() {
  data_ = nullptr;
  length_ = 0;
  position_ = 0;
  atEnd_ = true;
}

void TFlatFileMap::UngetLastByte() {
  Seek(-1, kSeekCurrent);
  atEnd_ = false;
}

void TFlatFileMap::Seek(int32_t offset, int origin) {
  int64_t from = origin == kSeekStart ? 0 : origin == kSeekEnd ? int64_t(length_) : int64_t(position_);
  int64_t to = from + offset;
  if (to < 0 || to > int64_t(length_)) {
    position_ = length_;
    return;
  }
  position_ = uint32_t(to);
  atEnd_ = false;
}

size_t TFlatFileMap::Read(void* buffer, size_t n) {
  if (!data_) return 0;
  size_t left = length_ - position_;
  if (n > left) {
    atEnd_ = true;
    n = left;
  }
  if (n == 0) return 0;
  const uint8_t* from = data_ + position_;
  position_ += uint32_t(n);
  if (mode_ != kFileReadText) {
    std::memcpy(buffer, from, n);
    return n;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (from[i] != '\r') out[kept++] = from[i];
  }
  return kept;
}
