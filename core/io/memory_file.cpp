#include "core/io/memory_file.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

str TMemoryFile::TargetFor(const void* address, uint32_t length) {
  return str::Format("&%" PRIuPTR ",%lu", reinterpret_cast<uintptr_t>(address), (unsigned long)length);
}

bool TMemoryFile::Open(const str& target, int mode) {
  Close();
  if (!IsReadingMode(mode)) return false;
  const char* text = target.c_str();
  if (text[0] == '&') ++text;
  const char* comma = std::strchr(text, ',');
  if (!comma) return false;
  uintptr_t address = uintptr_t(std::strtoull(text, nullptr, 10));
  uint32_t length = uint32_t(std::strtoul(comma + 1, nullptr, 10));
  if (address == 0) return false;
  base_ = reinterpret_cast<const uint8_t*>(address);
  length_ = length;
  position_ = 0;
  mode_ = mode;
  return true;
}

void TMemoryFile::Close() {
  base_ = nullptr;
  position_ = 0;
  length_ = 0;
}

void TMemoryFile::UngetLastByte() {
  if (position_ > 0) --position_;
}

void TMemoryFile::Seek(int32_t offset, int origin) {
  int64_t from = origin == kSeekStart ? 0 : origin == kSeekEnd ? int64_t(length_) : int64_t(position_);
  int64_t to = from + offset;
  // Past the end, and before the start (negative, so huge when unsigned), clamp to the end.
  position_ = (to < 0 || to > int64_t(length_)) ? length_ : uint32_t(to);
}

size_t TMemoryFile::Read(void* buffer, size_t n) {
  if (!base_) return 0;
  size_t take = n < size_t(length_ - position_) ? n : size_t(length_ - position_);
  if (take == 0) return 0;
  const uint8_t* from = base_ + position_;
  position_ += uint32_t(take);
  if (mode_ != kFileReadText) {
    std::memcpy(buffer, from, take);
    return take;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  size_t kept = 0;
  for (size_t i = 0; i < take; ++i) {
    if (from[i] != '\r') out[kept++] = from[i];
  }
  return kept;
}
