#pragma once
// The directory at the head of a ".qzp" archive. Layout (little-endian):
//   "QZPK", entry count (int32, none when <= 0), then per entry:
//   name length (u8), name bytes, data offset from the file start (u32), data length (u32).
// The data of the entries is stored uncompressed anywhere in the file.
//
// The reader trusts nothing: a count larger than the bytes present, a record cut short and
// an entry whose data runs past the end of the file are all reported, never followed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TArchiveEntry {
  std::string name;  // as stored: not lower-cased
  uint32_t offset = 0;
  uint32_t length = 0;
};

struct TArchiveDirectory {
  bool hasMagic = false;
  int32_t declaredCount = 0;           // the count field, as stored
  int32_t recordsRead = 0;             // records complete in the bytes given
  int32_t entriesOutsideFile = 0;      // records dropped: data past the end of the file
  std::vector<TArchiveEntry> entries;  // the sound entries, in directory order

  bool IsTruncated() const { return hasMagic && recordsRead < declaredCount; }
  bool IsDamaged() const { return IsTruncated() || entriesOutsideFile > 0; }
};

constexpr char kArchiveMagic[4] = {'Q', 'Z', 'P', 'K'};
constexpr size_t kArchiveHeaderSize = 8;
// The largest directory record: length byte, 255 name bytes, offset and length.
constexpr size_t kArchiveMaxRecordSize = 1 + 255 + 4 + 4;

// How many leading bytes of a file of fileSize bytes can hold the directory, given its
// header. Lets a caller read the directory without reading the whole archive.
size_t ArchiveDirectoryReadLimit(const uint8_t* header, size_t headerSize, uint64_t fileSize);

// Parses the directory from the first headSize bytes of an archive file of fileSize bytes.
TArchiveDirectory ParseArchiveDirectory(const uint8_t* head, size_t headSize, uint64_t fileSize);

// One log line describing what was wrong with a damaged directory; empty when it is sound.
std::string DescribeArchiveDamage(const TArchiveDirectory& directory, const char* path);

// Bytes of a directory for these entries, offsets and lengths as given. A name longer
// than the format's 255 bytes is cut; callers that care (the packer) refuse such names.
std::vector<uint8_t> WriteArchiveDirectory(const std::vector<TArchiveEntry>& entries);

// The directory's size in bytes for entries with these names, i.e. the offset at which
// the first entry's data can start.
size_t ArchiveDirectorySize(const std::vector<TArchiveEntry>& entries);
