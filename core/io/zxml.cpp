#include "core/io/zxml.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/base/log.h"

namespace {

uint32_t ReadLittleEndian32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Inflates at most `limit` bytes of text from `packed`; the text grows as it comes, so a
// header that lies about the size never makes us reserve memory the stream does not fill.
int InflateBounded(const unsigned char* packed, size_t packedLength, size_t limit, std::string& text) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return Z_MEM_ERROR;
  stream.next_in = const_cast<Bytef*>(packed);
  stream.avail_in = static_cast<uInt>(packedLength);
  int status = Z_OK;
  while (status == Z_OK && text.size() < limit) {
    const size_t chunk = std::min<size_t>(limit - text.size(), 64 * 1024);
    const size_t before = text.size();
    text.resize(before + chunk);
    stream.next_out = reinterpret_cast<Bytef*>(text.data() + before);
    stream.avail_out = static_cast<uInt>(chunk);
    status = inflate(&stream, Z_NO_FLUSH);
    text.resize(before + (chunk - stream.avail_out));
    // No progress with input left means the stream is cut short.
    if (status == Z_BUF_ERROR) break;
  }
  if (status == Z_OK && text.size() == limit) {
    // The announced size is reached: the stream is sound only if it ends right here.
    unsigned char probe;
    stream.next_out = &probe;
    stream.avail_out = 1;
    const int next = inflate(&stream, Z_NO_FLUSH);
    if (next == Z_STREAM_END && stream.avail_out == 1) status = Z_STREAM_END;
  }
  inflateEnd(&stream);
  return status;
}

}  // namespace

bool IsZxml(const void* bytes, size_t length) {
  return bytes && length >= 4 && std::memcmp(bytes, "ZXML", 4) == 0;
}

bool ZxmlAnnouncedTextSize(const void* bytes, size_t length, uint32_t& size) {
  if (!IsZxml(bytes, length) || length < kZxmlHeaderSize) return false;
  size = ReadLittleEndian32(static_cast<const unsigned char*>(bytes) + 8);
  return true;
}

size_t ZxmlPackedBound(uint32_t textLength) { return 2 * static_cast<size_t>(textLength) + 64; }

size_t ZxmlPackedBytesWanted(const void* header, size_t length) {
  if (!IsZxml(header, length) || length < kZxmlHeaderSize) return 0;
  const auto* bytes = static_cast<const unsigned char*>(header);
  return std::min<size_t>(ReadLittleEndian32(bytes + 4), ZxmlPackedBound(ReadLittleEndian32(bytes + 8)));
}

bool ZxmlInflate(const void* bytes, size_t length, std::string& text, const char* sourceName, uint32_t limit) {
  limit = std::min(limit, kZxmlMaxTextSize);
  const char* name = sourceName ? sourceName : "text";
  text.clear();
  if (!IsZxml(bytes, length)) {
    DebugLog("ZXML %s: not a packed document", name);
    return false;
  }
  if (length < kZxmlHeaderSize) {
    DebugLog("ZXML %s: header cut short (%u bytes)", name, static_cast<unsigned>(length));
    return false;
  }
  const unsigned char* header = static_cast<const unsigned char*>(bytes);
  const uint32_t packedLength = ReadLittleEndian32(header + 4);
  const uint32_t textLength = ReadLittleEndian32(header + 8);
  if (textLength > limit) {
    DebugLog("ZXML %s: refusing a document of %u bytes (the limit is %u)", name, textLength, limit);
    return false;
  }
  const size_t present = length - kZxmlHeaderSize;
  const size_t wanted = ZxmlPackedBytesWanted(bytes, length);
  const size_t usable = std::min(wanted, present);

  const int status = InflateBounded(header + kZxmlHeaderSize, usable, textLength, text);
  if (status == Z_STREAM_END && text.size() == textLength) {
    if (packedLength > usable) {
      // The stream was whole although the header claims more: harmless, but say so.
      DebugLog("ZXML %s: header claims %u packed bytes, the text was whole after %u", name, packedLength,
               static_cast<unsigned>(usable));
    }
    return true;
  }
  if (wanted > present) {
    DebugLog("ZXML %s: packed data cut short (%u of %u bytes); read %u of %u text bytes", name, static_cast<unsigned>(present),
             packedLength, static_cast<unsigned>(text.size()), textLength);
  } else if (packedLength > wanted && status == Z_BUF_ERROR) {
    DebugLog("ZXML %s: packed data runs past the %u bytes %u bytes of text can take; read %u text bytes", name,
             static_cast<unsigned>(wanted), textLength, static_cast<unsigned>(text.size()));
  } else if (status == Z_STREAM_END || status == Z_OK) {
    DebugLog("ZXML %s: text is %s than the %u bytes announced", name, status == Z_STREAM_END ? "shorter" : "longer",
             textLength);
  } else {
    DebugLog("ZXML %s: damaged packed data (%s); read %u of %u text bytes", name, zError(status),
             static_cast<unsigned>(text.size()), textLength);
  }
  return false;
}
