#include "core/online/hiscore_payload.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/io/xml_escape.h"
#include "core/io/xml_node.h"

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

std::string Quoted(const std::string& value) {
  std::string quoted(1, '"');
  quoted += XmlEscape(value.c_str()).c_str();
  quoted += '"';
  return quoted;
}

// The byte of a reference "&#N;" at `at` with N from 128 to 255; false for anything else.
bool HighByteReferenceAt(const std::string& text, size_t at, unsigned& byte, size_t& length) {
  if (text.compare(at, 2, "&#") != 0) return false;
  size_t end = at + 2;
  unsigned value = 0;
  while (end < text.size() && end - at < 6 && text[end] >= '0' && text[end] <= '9')
    value = value * 10 + static_cast<unsigned>(text[end++] - '0');
  if (end == at + 2 || end >= text.size() || text[end] != ';' || value < 0x80 || value > 0xFF) return false;
  byte = value;
  length = end + 1 - at;
  return true;
}

// The code point of the UTF-8 character that starts at `bytes[first]`, or 0 when none does;
// `count` gets its length.
uint32_t Utf8CharacterAt(const std::vector<unsigned>& bytes, size_t first, size_t& count) {
  const unsigned lead = bytes[first];
  count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (count == 0 || first + count > bytes.size()) return 0;
  uint32_t code = lead & (0x7F >> count);
  for (size_t i = 1; i < count; ++i) {
    if ((bytes[first + i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (bytes[first + i] & 0x3F);
  }
  const uint32_t least = count == 2 ? 0x80 : count == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return code;
}

// The XML writer spells each byte from 0x80 up as a reference of its own, so "é" typed as
// UTF-8 leaves it as "&#195;&#169;", which the service's XML reader takes for two
// characters: a password with an accent would never match. Each run of such references
// that spells UTF-8 characters becomes one reference per character ("&#233;"); a byte that
// starts no character keeps its reference.
std::string ReferenceCharactersNotBytes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    std::vector<unsigned> bytes;
    std::vector<std::string> spelled;
    unsigned byte = 0;
    size_t length = 0;
    while (at < text.size() && HighByteReferenceAt(text, at, byte, length)) {
      bytes.push_back(byte);
      spelled.push_back(text.substr(at, length));
      at += length;
    }
    for (size_t i = 0; i < bytes.size();) {
      size_t count = 0;
      if (const uint32_t code = Utf8CharacterAt(bytes, i, count)) {
        out += "&#" + std::to_string(code) + ";";
        i += count;
      } else {
        out += spelled[i++];
      }
    }
    if (bytes.empty()) out += text[at++];
  }
  return out;
}

// The element as the XML writer writes it, with `inner` just before its end tag.
std::string WithInner(TXmlNode& element, const std::string& inner) {
  std::string text = element.ToString().c_str();
  std::string endTag = "</";
  endTag += element.GetName().c_str();
  endTag += '>';
  const size_t at = text.rfind(endTag);
  if (at != std::string::npos) text.insert(at, inner);
  return kDeclaration + ReferenceCharactersNotBytes(text);
}

}  // namespace

std::string BuildMedalRows(const std::vector<HiscoreMedal>& medals, bool withMode) {
  std::string rows;
  for (const HiscoreMedal& medal : medals) {
    rows += "<medal name=" + Quoted(medal.name) + " per=" + Quoted(medal.scope);
    if (withMode && medal.scope == "type") rows += " type=" + Quoted(medal.mode);
    rows += "/>";
  }
  return rows;
}

std::string BuildScorePayload(const HiscoreScorePayload& payload) {
  const HiscoreRow& row = *payload.row;
  TXmlNode score("score");
  score.SetAttribute("guid", row.guid.c_str());
  if (payload.accountName) score.SetAttribute("name", payload.accountName);
  if (payload.password && payload.password[0]) score.SetAttribute("password", payload.password);
  score.SetAttribute("type", payload.modeKey.c_str());
  if (!payload.gameId.empty()) score.SetAttribute("game", payload.gameId.c_str());
  score.SetAttributeInt("score", row.score);
  if (!row.gameData.empty()) score.SetAttribute("data", row.gameData.c_str());
  if (!row.version.empty()) score.SetAttribute("ver", row.version.c_str());
  // The server data is the game's own markup for the service and goes in as it is.
  return WithInner(score, row.serverData + payload.medalRows);
}

std::string BuildMedalPayload(const std::string& accountName, const std::string& password, const std::string& gameId,
                              const std::string& medalRows) {
  TXmlNode medals("medals");
  medals.SetAttribute("name", accountName.c_str());
  medals.SetAttribute("password", password.c_str());
  if (!gameId.empty()) medals.SetAttribute("game", gameId.c_str());
  return WithInner(medals, medalRows);
}
