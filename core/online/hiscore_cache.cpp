#include "core/online/hiscore_cache.h"

#include <cstring>
#include <vector>

#include "core/base/log.h"
#include "core/io/crypt.h"
#include "core/io/xml_node.h"
#include "core/base/decimal_int.h"

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";
constexpr size_t kTrailerBytes = 8;
const TXmlReadRules kCacheRules{.packedAllowed = false};

std::string Encipher(TCrypt& crypt, const void* bytes, size_t n) {
  const int size = crypt.Encrypt(bytes, static_cast<int>(n), nullptr, 0, false);
  std::string out(static_cast<size_t>(size), '\0');
  if (size > 0) crypt.Encrypt(bytes, static_cast<int>(n), out.data(), size, false);
  return out;
}

std::string Decipher(TCrypt& crypt, const void* bytes, size_t n) {
  const int size = crypt.Decrypt(bytes, static_cast<int>(n), nullptr, 0, false);
  if (size <= 0) return std::string();
  std::string out(static_cast<size_t>(size), '\0');
  if (crypt.Decrypt(bytes, static_cast<int>(n), out.data(), size, false) != 0) return std::string();
  out.resize(static_cast<size_t>(crypt.GetLastLength()));
  return out;
}

std::string Attribute(const TXmlNode& node, const char* name) { return node.GetAttribute(name).c_str(); }
// A sent flag only asks whether its number is 1 or more, which a clamped number answers as
// the written one would.
int Flag(const TXmlNode& node, const char* name) {
  int value = 0;
  ReadDecimalInt(Attribute(node, name), value);
  return value;
}

void SetIfNotEmpty(TXmlNode& node, const char* name, const std::string& value) {
  if (!value.empty()) node.SetAttribute(name, value.c_str());
}

void ReadAccount(const TXmlNode& user, HiscoreLocalData& data) {
  HiscoreAccount account;
  account.player = Attribute(user, "player");
  account.accountName = Attribute(user, "name");
  data.accounts[account.player] = account;
}

void ReadTable(const TXmlNode& score, HiscoreLocalData& data) {
  HiscoreTable table;
  table.name = Attribute(score, "name");
  int outOfRange = 0;
  for (size_t i = 0; i < score.ChildCount(); ++i) {
    const TXmlNode& row = *score.ChildAt(i);
    if (row.GetName() != "row") continue;
    HiscoreRow entry;
    // The game never writes a score or rank past the int range: such a row is left out
    // rather than kept with a made-up score that could then be sent as the player's.
    if (!ReadDecimalInt(Attribute(row, "rank"), entry.rank) ||
        !ReadDecimalInt(Attribute(row, "score"), entry.score)) {
      ++outOfRange;
      continue;
    }
    entry.sent = Flag(row, "submit") >= 1;
    entry.guid = Attribute(row, "guid");
    entry.name = Attribute(row, "name");
    entry.gameData = Attribute(row, "gameData");
    entry.serverData = Attribute(row, "serverData");
    entry.version = Attribute(row, "version");
    entry.flag = true;
    table.rows.push_back(std::move(entry));
    if (table.rows.size() >= static_cast<size_t>(kHiscoreMaxRows)) break;
  }
  if (outOfRange > 0)
    DebugLog("HiScores: %d saved score row(s) of table '%s' left out: a score or rank out of range", outOfRange,
             table.name.c_str());
  if (!table.rows.empty()) data.tables[table.name] = std::move(table);
}

void ReadMedals(const TXmlNode& medals, HiscoreLocalData& data) {
  const std::string user = Attribute(medals, "user");
  if (user.empty()) return;
  std::vector<HiscoreMedal> list;
  for (size_t i = 0; i < medals.ChildCount(); ++i) {
    const TXmlNode& medal = *medals.ChildAt(i);
    if (medal.GetName() != "medal") continue;
    HiscoreMedal entry;
    entry.name = Attribute(medal, "medalname");
    entry.scope = Attribute(medal, "type");
    entry.mode = Attribute(medal, "mode");
    entry.gameData = Attribute(medal, "gameData");
    entry.sent = Flag(medal, "submit") > 0;
    list.push_back(std::move(entry));
  }
  data.medals[user] = std::move(list);
}

}  // namespace

std::string BuildHiscoreCacheText(const HiscoreLocalData& data) {
  str text = kDeclaration;
  for (const auto& [player, account] : data.accounts) {
    TXmlNode user("user");
    user.SetAttribute("player", account.player.c_str());
    user.SetAttribute("name", account.accountName.c_str());
    text += user.ToString();
  }
  for (const auto& [name, table] : data.tables) {
    TXmlNode score("score");
    score.SetAttribute("name", table.name.c_str());
    for (const HiscoreRow& entry : table.rows) {
      TXmlNode* row = score.AddChild("row");
      row->SetAttributeInt("rank", entry.rank);
      row->SetAttributeInt("score", entry.score);
      row->SetAttributeInt("submit", entry.sent ? 1 : 0);
      SetIfNotEmpty(*row, "guid", entry.guid);
      SetIfNotEmpty(*row, "name", entry.name);
      SetIfNotEmpty(*row, "gameData", entry.gameData);
      SetIfNotEmpty(*row, "serverData", entry.serverData);
      SetIfNotEmpty(*row, "version", entry.version);
    }
    text += score.ToString();
  }
  for (const auto& [user, list] : data.medals) {
    TXmlNode medals("medals");
    medals.SetAttribute("user", user.c_str());
    for (const HiscoreMedal& entry : list) {
      TXmlNode* medal = medals.AddChild("medal");
      medal->SetAttribute("medalname", entry.name.c_str());
      medal->SetAttribute("type", entry.scope.c_str());
      medal->SetAttribute("mode", entry.mode.c_str());
      medal->SetAttribute("gameData", entry.gameData.c_str());
      medal->SetAttributeInt("submit", entry.sent ? 1 : 0);
    }
    text += medals.ToString();
  }
  return text.c_str();
}

void ReadHiscoreCacheText(const char* text, HiscoreLocalData& data) {
  data = HiscoreLocalData();
  if (!text) return;
  TXmlNode document;
  // The cache is always written as plain text: a packed body is no file of ours.
  switch (document.ParseText(text, std::strlen(text), kCacheRules)) {
    case TXmlReadResult::Whole:
    case TXmlReadResult::NoRoot:  // nothing saved yet: the declaration alone
      break;
    case TXmlReadResult::Cut:
      DebugLog("HiScores: the saved score text ends inside an element; what it holds up to there is read");
      break;
    case TXmlReadResult::Refused:
      DebugLog("HiScores: the saved score text is packed, or larger than any the game writes; it is not read");
      return;
  }
  // Three passes, as the file was written: accounts, tables, medals.
  for (size_t i = 0; i < document.ChildCount(); ++i)
    if (document.ChildAt(i)->GetName() == "user") ReadAccount(*document.ChildAt(i), data);
  for (size_t i = 0; i < document.ChildCount(); ++i)
    if (document.ChildAt(i)->GetName() == "score") ReadTable(*document.ChildAt(i), data);
  for (size_t i = 0; i < document.ChildCount(); ++i)
    if (document.ChildAt(i)->GetName() == "medals") ReadMedals(*document.ChildAt(i), data);
}

uint32_t HiscoreCacheChecksum(const uint8_t* bytes, size_t n) {
  uint32_t word = 0;
  for (size_t i = 0; i < n; ++i) word ^= static_cast<uint32_t>(bytes[i]) << (8 * (i % 4));
  return word;
}

std::string SealHiscoreCache(const HiscoreLocalData& data, TCrypt& crypt) {
  const std::string text = BuildHiscoreCacheText(data);
  std::string file = Encipher(crypt, text.c_str(), text.size() + 1);  // with its NUL
  const uint32_t sum = HiscoreCacheChecksum(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  const uint8_t word[4] = {uint8_t(sum), uint8_t(sum >> 8), uint8_t(sum >> 16), uint8_t(sum >> 24)};
  file += Encipher(crypt, word, sizeof word);
  return file;
}

HiscoreCacheRead OpenHiscoreCache(const std::string& fileBytes, TCrypt& crypt, HiscoreLocalData& data) {
  data = HiscoreLocalData();
  if (fileBytes.size() <= kTrailerBytes) return HiscoreCacheRead::TooShort;
  const size_t bodySize = fileBytes.size() - kTrailerBytes;
  const auto* bytes = reinterpret_cast<const uint8_t*>(fileBytes.data());
  const uint32_t sum = HiscoreCacheChecksum(bytes, bodySize);
  const std::string stored = Decipher(crypt, bytes + bodySize, kTrailerBytes);
  if (stored.size() < 4) return HiscoreCacheRead::ChecksumMismatch;
  const auto* w = reinterpret_cast<const uint8_t*>(stored.data());
  const uint32_t word = uint32_t(w[0]) | uint32_t(w[1]) << 8 | uint32_t(w[2]) << 16 | uint32_t(w[3]) << 24;
  if (word != sum) return HiscoreCacheRead::ChecksumMismatch;
  // The text ends at its NUL; a body without one ends where the bytes do.
  const std::string text = Decipher(crypt, bytes, bodySize);
  ReadHiscoreCacheText(text.c_str(), data);
  return HiscoreCacheRead::Loaded;
}
