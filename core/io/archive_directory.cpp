#include "core/io/archive_directory.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool HasMagic(const uint8_t* bytes, size_t size) {
  return size >= 4 && std::memcmp(bytes, kArchiveMagic, 4) == 0;
}

int32_t DeclaredCount(const uint8_t* header, size_t size) {
  if (size < kArchiveHeaderSize) return 0;
  return int32_t(ReadU32(header + 4));
}

}  // namespace

size_t ArchiveDirectoryReadLimit(const uint8_t* header, size_t headerSize, uint64_t fileSize) {
  if (!HasMagic(header, headerSize)) return 0;
  int32_t count = DeclaredCount(header, headerSize);
  uint64_t wanted = kArchiveHeaderSize;
  if (count > 0) wanted += uint64_t(count) * kArchiveMaxRecordSize;
  return size_t(std::min(wanted, fileSize));
}

TArchiveDirectory ParseArchiveDirectory(const uint8_t* head, size_t headSize, uint64_t fileSize) {
  TArchiveDirectory dir;
  if (!HasMagic(head, headSize)) return dir;
  dir.hasMagic = true;
  // A header cut before its count reads as an archive that declares one entry too many
  // for the bytes present, so it is reported as truncated.
  if (headSize < kArchiveHeaderSize) {
    dir.declaredCount = 1;
    return dir;
  }
  dir.declaredCount = DeclaredCount(head, headSize);

  size_t pos = kArchiveHeaderSize;
  for (int32_t i = 0; i < dir.declaredCount; ++i) {
    if (headSize - pos < 1) break;
    size_t nameLength = head[pos];
    if (headSize - pos < 1 + nameLength + 8) break;
    TArchiveEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(head + pos + 1), nameLength);
    entry.offset = ReadU32(head + pos + 1 + nameLength);
    entry.length = ReadU32(head + pos + 1 + nameLength + 4);
    pos += 1 + nameLength + 8;
    ++dir.recordsRead;
    // 64-bit sum: offset + length cannot wrap.
    if (uint64_t(entry.offset) + entry.length > fileSize) {
      ++dir.entriesOutsideFile;
      continue;
    }
    dir.entries.push_back(std::move(entry));
  }
  return dir;
}

std::string DescribeArchiveDamage(const TArchiveDirectory& dir, const char* path) {
  if (!dir.IsDamaged()) return {};
  std::string line = "Damaged archive ";
  line += path;
  line += ":";
  if (dir.IsTruncated()) {
    line += " directory ends after ";
    line += std::to_string(dir.recordsRead);
    line += " of ";
    line += std::to_string(dir.declaredCount);
    line += " entries;";
  }
  if (dir.entriesOutsideFile > 0) {
    line += ' ';
    line += std::to_string(dir.entriesOutsideFile);
    line += " entries point past the end of the file and were skipped;";
  }
  line += ' ';
  line += std::to_string(dir.entries.size());
  line += " entries mounted";
  return line;
}

size_t ArchiveDirectorySize(const std::vector<TArchiveEntry>& entries) {
  size_t size = kArchiveHeaderSize;
  for (const TArchiveEntry& e : entries) size += 1 + e.name.size() + 8;
  return size;
}

std::vector<uint8_t> WriteArchiveDirectory(const std::vector<TArchiveEntry>& entries) {
  std::vector<uint8_t> out;
  out.reserve(ArchiveDirectorySize(entries));
  out.insert(out.end(), kArchiveMagic, kArchiveMagic + 4);
  PutU32(out, uint32_t(entries.size()));
  for (const TArchiveEntry& e : entries) {
    size_t n = std::min<size_t>(e.name.size(), 255);
    out.push_back(uint8_t(n));
    out.insert(out.end(), e.name.begin(), e.name.begin() + n);
    PutU32(out, e.offset);
    PutU32(out, e.length);
  }
  return out;
}
