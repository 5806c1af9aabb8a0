#include "core/io/xml_file_bytes.h"

#include <algorithm>
#include <cstdint>

#include "core/io/file.h"
#include "core/io/zxml.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

// Appends up to `wanted` further bytes of the file a chunk at a time, so that what is held grows
// with what the file really holds, not with what its header claims.
void AppendFromFile(TFile* file, size_t wanted, std::string& bytes) {
  while (wanted > 0) {
    const size_t chunk = std::min(wanted, kReadChunk);
    const size_t before = bytes.size();
    bytes.resize(before + chunk);
    const size_t got = FileRead(file, bytes.data() + before, chunk);
    bytes.resize(before + got);
    if (got < chunk) return;  // the end of the file
    wanted -= got;
  }
}

}  // namespace

TXmlFileForm ReadXmlFileBytes(TFile* file, const TXmlReadRules& rules, std::string& bytes) {
  bytes.clear();
  AppendFromFile(file, kZxmlHeaderSize, bytes);
  if (IsZxml(bytes.data(), bytes.size())) {
    uint32_t announced = 0;
    if (rules.packedAllowed && ZxmlAnnouncedTextSize(bytes.data(), bytes.size(), announced) &&
        announced <= std::min(rules.textLimit, kZxmlMaxTextSize)) {
      AppendFromFile(file, ZxmlPackedBytesWanted(bytes.data(), bytes.size()), bytes);
    }
    return TXmlFileForm::Packed;
  }
  // A size past what the 32-bit length holds may show as negative or wrapped to a small one:
  // reading at most one byte past the limit catches that too.
  const int32_t length = file->Length();
  if (length < 0 || static_cast<uint32_t>(length) > rules.textLimit || bytes.size() > rules.textLimit) {
    bytes.clear();
    return TXmlFileForm::PlainTooLarge;
  }
  bytes.reserve(static_cast<size_t>(length));
  AppendFromFile(file, size_t(rules.textLimit) + 1 - bytes.size(), bytes);
  if (bytes.size() > rules.textLimit) {
    bytes.clear();
    return TXmlFileForm::PlainTooLarge;
  }
  return TXmlFileForm::Plain;
}
