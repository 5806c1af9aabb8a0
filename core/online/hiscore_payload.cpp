#include "core/online/hiscore_payload.h"

#include "core/io/xml_escape.h"
#include "core/io/xml_node.h"
#include "core/online/hiscore_xml_text.h"

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

std::string Quoted(const std::string& value) {
  std::string quoted(1, '"');
  quoted += XmlEscape(value.c_str()).c_str();
  quoted += '"';
  return quoted;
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
