#pragma once
// The "ZXML" container: a packed XML text.
//
//   offset 0   4 bytes  "ZXML"
//   offset 4   4 bytes  length of the packed data (little-endian)
//   offset 8   4 bytes  length of the text once unpacked (little-endian)
//   offset 12  ...      the text as one zlib stream (header and checksum included)
//
// The header is not trusted: the packed length is cut to the bytes present and to what the
// announced text can take packed (ZxmlPackedBound), and the unpacked text never grows beyond
// what the header announces or the caller's limit (kZxmlMaxTextSize unless a smaller one is
// given).

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kZxmlHeaderSize = 12;
// No document the engine reads comes near this; a header asking for more is refused.
constexpr uint32_t kZxmlMaxTextSize = 64u * 1024u * 1024u;

// The text length a container's header announces; false when the header is cut short.
bool ZxmlAnnouncedTextSize(const void* bytes, size_t length, uint32_t& size);

// The most packed bytes a text of `textLength` bytes can take. Deflate stores what it cannot
// shrink at a few bytes a block, so no encoder's stream comes near twice the text: packed data
// past this bound is never read.
size_t ZxmlPackedBound(uint32_t textLength);

// How many packed bytes, after the header, a reader of the container beginning with `header`
// takes in: what the header gives, within ZxmlPackedBound of the text it announces. A file's
// reader reads no further (0 when the header is cut short).
size_t ZxmlPackedBytesWanted(const void* header, size_t length);

// The bytes begin with "ZXML".
bool IsZxml(const void* bytes, size_t length);

// Unpacks a container into `text`. A damaged container (short header, lying lengths, a
// broken stream) logs one line naming the source (a file's logical name; "text" for null)
// and leaves in `text` whatever could be unpacked; the result is true only when the whole
// text came out as announced. A header announcing more than `limit` bytes is refused before
// anything is unpacked.
bool ZxmlInflate(const void* bytes, size_t length, std::string& text, const char* sourceName = nullptr,
                 uint32_t limit = kZxmlMaxTextSize);
