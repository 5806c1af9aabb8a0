#include "core/io/prefs.h"

#include <cstdlib>
#include <cstring>

#include "core/base/decimal_int.h"
#include "core/base/log.h"
#include "core/io/crypt.h"
#include "core/io/file.h"
#include "core/io/file_names.h"
#include "core/io/file_settings.h"
#include "core/io/whole_file.h"
#include "core/io/xml_node.h"
#include "platform/api/os.h"

namespace {

constexpr const char* kPrefsFile = "user:prefs.dat";
constexpr const char* kBackupFile = "user:prefs.dat.bad";
constexpr const char* kInstallFile = "install.txt";

str Setting(const char* key) {
  str value;
  GetFileSetting(key, value);
  return value;
}

str Lowered(str text) { return text.ToLower(); }

// The text of a payload up to its first NUL.
str PayloadText(const std::vector<uint8_t>& payload) {
  const void* nul = std::memchr(payload.data(), 0, payload.size());
  const size_t length = nul ? static_cast<const uint8_t*>(nul) - payload.data() : payload.size();
  return str(reinterpret_cast<const char*>(payload.data()), static_cast<int>(length));
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void AppendU16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}

void AppendU32(std::string& out, uint32_t value) {
  AppendU16(out, value & 0xFFFF);
  AppendU16(out, value >> 16);
}

std::vector<uint8_t> TextPayload(const str& text) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.c_str());
  return std::vector<uint8_t>(bytes, bytes + text.length() + 1);
}

// "install.txt" holds a key of a few characters.
constexpr size_t kMaxInstallTextSize = 64 * 1024;

// The bytes an enciphered chunk of `plainSize` bytes takes in the file, its header included.
size_t SealedChunkSize(size_t plainSize) { return 8 + plainSize - plainSize % 8 + 8; }
constexpr size_t kUserChunkSize = 8 + 2;

// The check value of the older XML form: every byte, read as a signed 8-bit value, shifted
// into its byte lane and XORed in.
int32_t LegacyCheckValue(const str& text) {
  uint32_t check = 0;
  const int length = text.length();
  for (int i = 0; i < length; ++i) {
    const int32_t byte = static_cast<int8_t>(text.CharAt(i));
    check ^= static_cast<uint32_t>(byte) << (8 * (i % 4));
  }
  return static_cast<int32_t>(check);
}

// The elements of that name at the top of a document. The older form wraps its elements
// in a nameless element ("<>"), so the children of nameless elements count as top level.
void CollectTopLevel(const TXmlNode& document, const char* name, std::vector<TXmlNode*>& out) {
  for (size_t i = 0; i < document.ChildCount(); ++i) {
    TXmlNode* child = document.ChildAt(i);
    if (child->GetName() == name) {
      out.push_back(child);
    } else if (child->GetName().length() == 0) {
      CollectTopLevel(*child, name, out);
    }
  }
}

TXmlNode* FindTopLevel(const TXmlNode& document, const char* name) {
  std::vector<TXmlNode*> found;
  CollectTopLevel(document, name, found);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

TPrefs::TPrefs(bool allowSave) : fileName_(kPrefsFile), allowSave_(allowSave) {
  keyText_ = Setting("encryptionkey");
  if (keyText_.length() == 0) DebugLog("ERROR: No encryption key set before TPrefs construction!");
  crypt_ = std::make_unique<TCrypt>(keyText_);
  installKey_ = Setting("installkey");
  if (installKey_.length() == 0) installKey_ = "unknown";
  Load();
}

TPrefs::~TPrefs() = default;

// Values ---------------------------------------------------------------------------------------

const TPrefs::UserRecord* TPrefs::FindRecord(int user) const {
  auto section = sections_.find(installKey_);
  if (section == sections_.end() || user < -1) return nullptr;
  const size_t index = static_cast<size_t>(user + 1);
  return index < section->second.size() ? &section->second[index] : nullptr;
}

const TPrefs::Value* TPrefs::FindValue(const str& name, int user) const {
  const UserRecord* record = FindRecord(user);
  if (record == nullptr) return nullptr;
  auto value = record->find(name);
  return value == record->end() ? nullptr : &value->second;
}

str TPrefs::GetString(const str& name, const str& defaultValue, int user) const {
  const Value* bytes = FindValue(name, user);
  return bytes ? PayloadText(*bytes) : defaultValue;
}

int TPrefs::GetInt(const str& name, int defaultValue, int user) const {
  const Value* bytes = FindValue(name, user);
  if (!bytes) return defaultValue;
  // Read in place: a value may be megabytes long, and reading stops where the number does.
  const auto* text = reinterpret_cast<const char*>(bytes->data());
  const void* nul = std::memchr(text, 0, bytes->size());
  const size_t length = nul ? static_cast<const char*>(nul) - text : bytes->size();
  int value = 0;
  ReadDecimalInt(std::string_view(text, length), value);
  return value;
}

bool TPrefs::HasValue(const str& name, int user) const { return FindValue(name, user) != nullptr; }

bool TPrefs::CheckUser(int user, const char* operation) const {
  if (user >= -1 && user < kMaxUserRecord) return true;
  DebugLog("TPrefs::%s: no user %d; a file holds users -1 to %d", operation, user, kMaxUserRecord - 1);
  return false;
}

bool TPrefs::CheckValueSize(const str& name, int n) const {
  // A value chunk holds the 16-bit name length, the name and its NUL, then the value; it
  // must stay within what the reader accepts, or the file would end at this value.
  const size_t nameSize = static_cast<size_t>(name.length()) + 1;
  const size_t plainSize = 2 + nameSize + static_cast<size_t>(n > 0 ? n : 0);
  if (nameSize <= 0xFFFF && plainSize < kMaxChunkLength) return true;
  DebugLog("TPrefs::SetData: the value \"%.40s\" (%d bytes) is too large for %s", name.c_str(), n, fileName_.c_str());
  return false;
}

size_t TPrefs::FileSize() const {
  size_t size = SealedChunkSize(static_cast<size_t>(installKey_.length()) + 1);
  for (const auto& [key, section] : sections_) {
    size += SealedChunkSize(static_cast<size_t>(key.length()) + 1);
    for (const UserRecord& record : section) {
      size += kUserChunkSize;
      for (const auto& [name, value] : record) size += SealedChunkSize(2 + name.length() + 1 + value.size());
    }
  }
  return size;
}

bool TPrefs::SetData(const str& name, const void* bytes, int n, int user, bool save) {
  if (!CheckUser(user, "SetData") || !CheckValueSize(name, n)) return false;
  Section& section = CurrentSection();
  const size_t needed = static_cast<size_t>(user) + 2;
  // The reader refuses a file past its bound whole: no value may take the file past it.
  size_t after = FileSize() + SealedChunkSize(2 + name.length() + 1 + static_cast<size_t>(std::max(n, 0)));
  if (const Value* old = FindValue(name, user)) after -= SealedChunkSize(2 + name.length() + 1 + old->size());
  if (section.size() < needed) after += kUserChunkSize * (needed - section.size());
  if (after > kMaxFileSize) {
    DebugLog("TPrefs::SetData: the value \"%.40s\" (%d bytes) would make %s larger than %zu bytes", name.c_str(), n,
             fileName_.c_str(), kMaxFileSize);
    return false;
  }
  if (section.size() < needed) section.resize(needed);
  const uint8_t* first = static_cast<const uint8_t*>(bytes);
  section[user + 1][name] = (first != nullptr && n > 0) ? Value(first, first + n) : Value();
  if (save) Save();
  return true;
}

bool TPrefs::SetString(const str& name, const str& value, int user, bool save) {
  return SetData(name, value.c_str(), value.length() + 1, user, save);
}

bool TPrefs::SetInt(const str& name, int value, int user, bool save) {
  return SetString(name, str::Format("%d", value), user, save);
}

int TPrefs::GetUserCount() const {
  auto section = sections_.find(installKey_);
  if (section == sections_.end() || section->second.empty()) return 0;
  return static_cast<int>(section->second.size()) - 1;
}

void TPrefs::DeleteUser(int n) {
  // -1 is the callers' "no player": it must never reach the shared record.
  if (n < 0 || n >= GetUserCount()) return;
  Section& section = CurrentSection();
  section.erase(section.begin() + (n + 1));
}

// Saving ---------------------------------------------------------------------------------------

void TPrefs::AppendEncrypted(std::string& out, const char* tag, const std::vector<uint8_t>& payload) {
  const int plainSize = static_cast<int>(payload.size());
  const int sealedSize = crypt_->Encrypt(payload.data(), plainSize, nullptr, 0, false);
  std::vector<uint8_t> sealed(sealedSize);
  crypt_->Encrypt(payload.data(), plainSize, sealed.data(), sealedSize, false);
  out.append(tag, 4);
  AppendU32(out, static_cast<uint32_t>(sealedSize));
  out.append(reinterpret_cast<const char*>(sealed.data()), sealed.size());
}

void TPrefs::WriteUser(std::string& out, int index, const UserRecord& record) {
  out.append("USER", 4);
  AppendU32(out, 2);
  AppendU16(out, static_cast<uint32_t>(index));
  for (const auto& [name, value] : record) {
    std::vector<uint8_t> payload;
    const uint32_t nameSize = static_cast<uint32_t>(name.length()) + 1;
    payload.push_back(static_cast<uint8_t>(nameSize & 0xFF));
    payload.push_back(static_cast<uint8_t>(nameSize >> 8 & 0xFF));
    payload.insert(payload.end(), name.c_str(), name.c_str() + nameSize);
    payload.insert(payload.end(), value.begin(), value.end());
    AppendEncrypted(out, "KVPR", payload);
  }
}

bool TPrefs::Save() {
  if (!allowSave_) return false;
  std::string out;
  AppendEncrypted(out, "IKEY", TextPayload(installKey_));
  for (const auto& [key, section] : sections_) {
    AppendEncrypted(out, "IKEY", TextPayload(key));
    for (size_t index = 0; index < section.size(); ++index) WriteUser(out, static_cast<int>(index), section[index]);
  }
  // The part of a damaged file that could not be read may still matter to its owner: the
  // file is replaced only as it goes aside, and a later save tries again.
  if (damaged_) {
    str keptAs;
    if (!ReplaceWholeFileKeepingOld(fileName_, out, kBackupFile, kMaxDamagedCopies, keptAs)) {
      DebugLog("TPrefs: could not keep the damaged %s aside; it is not replaced", kPrefsFile);
      return NoteSaveOutcome(false);
    }
    damaged_ = false;
    setAsidePath_ = keptAs;
    return NoteSaveOutcome(true);
  }
  if (!WriteWholeFile(fileName_, out)) {
    DebugLog("TPrefs: could not write %s", fileName_.c_str());
    return NoteSaveOutcome(false);
  }
  return NoteSaveOutcome(true);
}

bool TPrefs::NoteSaveOutcome(bool written) {
  if (!written && !saveFailing_) ++saveFailureStreaks_;
  saveFailing_ = !written;
  return written;
}

str TPrefs::GetFilePath() const {
  const str path = ResolveFileName(fileName_, false);
  return path.length() > 0 && path.CharAt(0) != '@' && path.CharAt(0) != '&' ? path : fileName_;
}

// Loading --------------------------------------------------------------------------------------

void TPrefs::Load() {
  std::string installText;
  const TWholeFileRead install = ReadBoundedFile(kInstallFile, kFileReadText, kMaxInstallTextSize, installText);
  if (install == TWholeFileRead::TooLarge)
    DebugLog("TPrefs: %s is larger than %zu bytes, far more than an install key; it is not read", kInstallFile,
             kMaxInstallTextSize);
  const bool installTextExists = install == TWholeFileRead::Read;
  const bool installTextEmpty = installTextExists && installText.empty();
  if (installTextExists && !installTextEmpty) installKey_ = str(installText.data(), static_cast<int>(installText.size()));
  installKey_ = Lowered(installKey_);
  CurrentSection();

  std::string bytes;
  const TWholeFileRead file = ReadBoundedFile(fileName_, kFileReadBinary, kMaxFileSize, bytes);
  if (file == TWholeFileRead::TooLarge) {
    DebugLog("TPrefs: %s holds more than %zu bytes, more than any players file; it is not read", fileName_.c_str(),
             kMaxFileSize);
    damaged_ = true;
    return;
  }
  if (file != TWholeFileRead::Read || bytes.empty()) return;
  if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '>') {
    if (bytes.size() > kMaxOlderFormSize) {
      // The older form is parsed into a tree many times its size.
      DebugLog("TPrefs: %s is an older players file of more than %zu bytes, more than any; it is not read",
               fileName_.c_str(), kMaxOlderFormSize);
      damaged_ = true;
    } else {
      LoadLegacy(bytes, installTextExists, installTextEmpty);
    }
    Save();
    return;
  }
  LoadChunks(bytes, installTextEmpty);
}

void TPrefs::NoteDamage(const char* what) {
  DebugLog("TPrefs: %s in %s; the rest of the file is ignored", what, fileName_.c_str());
  damaged_ = true;
}

TPrefs::ChunkRead TPrefs::ReadChunk(const std::string& bytes, size_t& offset, Chunk& chunk) {
  if (offset == bytes.size()) return ChunkRead::kEnd;
  if (bytes.size() - offset < 8) return ChunkRead::kDamaged;
  const uint8_t* header = reinterpret_cast<const uint8_t*>(bytes.data() + offset);
  const uint32_t length = ReadU32(header + 4);
  if (length == 0 || length > kMaxChunkLength || bytes.size() - offset - 8 < length) return ChunkRead::kDamaged;
  chunk.tag = static_cast<char>(header[0]);
  chunk.payload.assign(header + 8, header + 8 + length);
  offset += 8 + length;
  if (chunk.tag == 'U') return ChunkRead::kChunk;

  const int sealedSize = static_cast<int>(length);
  const int plainSize = crypt_->Decrypt(chunk.payload.data(), sealedSize, nullptr, 0, false);
  if (plainSize <= 0) return ChunkRead::kDamaged;
  std::vector<uint8_t> plain(plainSize);
  if (crypt_->Decrypt(chunk.payload.data(), sealedSize, plain.data(), plainSize, false) != 0) {
    return ChunkRead::kDamaged;
  }
  // The writer pads every payload the same way, so enciphering the plain bytes again
  // must give the stored ones; anything else is a wrong key or a changed file.
  std::vector<uint8_t> resealed(sealedSize);
  if (crypt_->Encrypt(plain.data(), plainSize, resealed.data(), sealedSize, false) != 0 ||
      resealed != chunk.payload) {
    return ChunkRead::kDamaged;
  }
  chunk.payload = std::move(plain);
  return ChunkRead::kChunk;
}

void TPrefs::LoadChunks(const std::string& bytes, bool installTextEmpty) {
  size_t offset = 0;
  Chunk chunk;
  if (ReadChunk(bytes, offset, chunk) != ChunkRead::kChunk || chunk.tag != 'I') {
    NoteDamage("no readable install key (wrong key or not a preferences file)");
    return;
  }
  str sectionKey = Lowered(PayloadText(chunk.payload));
  if (installTextEmpty) installKey_ = sectionKey;
  CurrentSection();

  size_t recordIndex = 0;
  // A record number the writer never writes (one flipped bit of a stored one) costs that
  // record's values alone: its chunks are whole, so the records after it are still read.
  bool skippingRecord = false;
  for (;;) {
    const ChunkRead result = ReadChunk(bytes, offset, chunk);
    if (result == ChunkRead::kEnd) return;
    if (result == ChunkRead::kDamaged) {
      NoteDamage(str::Format("a damaged chunk at byte %zu", offset).c_str());
      return;
    }
    Section& section = sections_[sectionKey];
    if (chunk.tag == 'I') {
      sectionKey = Lowered(PayloadText(chunk.payload));
      sections_[sectionKey];
    } else if (chunk.tag == 'U') {
      if (chunk.payload.size() < 2) {
        NoteDamage("a short user chunk");
        return;
      }
      const uint32_t index = ReadU16(chunk.payload.data());
      skippingRecord = index > static_cast<uint32_t>(kMaxUserRecord);
      if (skippingRecord) {
        if (!damaged_)
          DebugLog("TPrefs: a user record %u in %s, past the last a file holds (%d); its values are skipped", index,
                   fileName_.c_str(), kMaxUserRecord);
        damaged_ = true;
        continue;
      }
      recordIndex = index;
      if (section.size() < recordIndex + 1) section.resize(recordIndex + 1);
    } else if (chunk.tag == 'K') {
      const std::vector<uint8_t>& payload = chunk.payload;
      const size_t nameSize = payload.size() >= 2 ? ReadU16(payload.data()) : 0;
      if (payload.size() < 2 || payload.size() < nameSize + 2) {
        NoteDamage("a value shorter than its name");
        return;
      }
      if (skippingRecord) continue;
      const str name(reinterpret_cast<const char*>(payload.data() + 2), static_cast<int>(nameSize));
      // The record index carries over an "IKEY" chunk, so the new section may be short.
      if (section.size() < recordIndex + 1) section.resize(recordIndex + 1);
      section[recordIndex][name] = Value(payload.begin() + 2 + nameSize, payload.end());
    } else {
      NoteDamage(str::Format("an unknown chunk '%c'", chunk.tag).c_str());
      return;
    }
  }
}

void TPrefs::LoadLegacy(const std::string& bytes, bool installTextExists, bool installTextEmpty) {
  TXmlNode file;
  file.ParseString(bytes.data(), bytes.size());
  TXmlNode deciphered;
  TXmlNode* document = &file;
  if (keyText_.length() > 0) {
    TXmlNode* data1 = FindTopLevel(file, "data1");
    TXmlNode* data2 = FindTopLevel(file, "data2");
    const str text = data1 ? crypt_->DecryptString(data1->GetAttribute("data")) : str();
    const str checkText = data2 ? data2->GetAttribute("data") : str();
    const int32_t stored = static_cast<int32_t>(std::strtoll(checkText.c_str(), nullptr, 10));
    if (data1 == nullptr || data2 == nullptr || LegacyCheckValue(text) != stored) {
      NoteDamage("an older preferences document that fails its check");
      document = nullptr;
    } else {
      deciphered.ParseString(text.c_str());
      document = &deciphered;
    }
  }

  std::vector<TXmlNode*> installs;
  if (document != nullptr) CollectTopLevel(*document, "install", installs);
  if (installTextExists && installTextEmpty && !installs.empty()) {
    installKey_ = Lowered(installs.front()->GetAttribute("qzinstallkey"));
  }
  for (TXmlNode* install : installs) {
    Section& section = sections_[Lowered(install->GetAttribute("qzinstallkey"))];
    for (size_t i = 0; i < install->ChildCount(); ++i) {
      if (i > static_cast<size_t>(kMaxUserRecord)) {
        NoteDamage("more user records than a file can hold");
        break;
      }
      if (section.size() < i + 1) section.resize(i + 1);
      UserRecord& record = section[i];
      for (const TXmlAttribute& attribute : install->ChildAt(i)->Attributes()) {
        // A value chunk counts its name's bytes in 16 bits: a longer name could not be written
        // back, and would turn into another name and value in the rewritten file.
        if (static_cast<size_t>(attribute.name.length()) + 1 > 0xFFFF) {
          if (!damaged_)
            DebugLog("TPrefs: a value named by %d bytes in the older %s, more than a players file holds; it is skipped",
                     attribute.name.length(), fileName_.c_str());
          damaged_ = true;
          continue;
        }
        record[attribute.name] = TextPayload(attribute.value);
      }
    }
  }
  CurrentSection();
}
