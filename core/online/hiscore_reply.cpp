#include "core/online/hiscore_reply.h"

#include <algorithm>

#include "core/base/log.h"
#include "core/io/xml_escape.h"
#include "core/io/xml_node.h"
#include "core/io/xml_tokenizer.h"
#include "core/base/decimal_int.h"
#include "core/online/hiscore_xml_text.h"

namespace {

std::string Attribute(const TXmlNode& node, const char* name) { return node.GetAttribute(name).c_str(); }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The text of the first element of that name in the reply, as written between its start tag
// and the next tag; false when there is no such element or it is empty.
bool WrittenText(const std::string& xml, const std::string& name, std::string& written) {
  const std::string open = "<" + name;
  for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
    const size_t after = at + open.size();
    if (after >= xml.size() || (xml[after] != '>' && !XmlIsSpace(static_cast<unsigned char>(xml[after])))) continue;
    const size_t tagEnd = xml.find('>', after);
    if (tagEnd == std::string::npos || xml[tagEnd - 1] == '/') return false;
    const size_t textEnd = std::min(xml.find('<', tagEnd), xml.size());
    written = xml.substr(tagEnd + 1, textEnd - tagEnd - 1);
    return true;
  }
  return false;
}

// An element's text for the player or the log. The XML reader joins a text's words with
// single blanks, which spaces out "=" and drops double quotes; the text as the service wrote
// it is taken instead (entities resolved, the ends trimmed), when it is the same text: the
// reader reads it as it read the element's.
std::string ElementText(const TXmlNode& element, const std::string& xml) {
  const str read = element.GetText();
  std::string written;
  if (!WrittenText(xml, element.GetName().c_str(), written)) return read.c_str();
  TXmlNode check;
  check.ParseString(("<t>" + written + "</t>").c_str());
  const TXmlNode* again = check.FindChild("t");
  if (!again || again->GetText() != read) return read.c_str();
  written.resize(static_cast<size_t>(XmlUnescape(written.data(), static_cast<int>(written.size()))));
  return Trimmed(written);
}

// Plain text only: a packed reply is refused unread.
const TXmlReadRules kReplyRules{.packedAllowed = false};

// Parses the content and checks its "hiscore" element; answers that element, or null.
const TXmlNode* CheckReply(TXmlNode& document, const char* content, HiscoreReplyCheck& check) {
  const std::string xml = ResolveCharacterReferences(content ? content : "");
  switch (document.ParseText(xml.data(), xml.size(), kReplyRules)) {
    case TXmlReadResult::Whole:
      break;
    case TXmlReadResult::Refused:
      DebugLog("HiScore reply is packed (%zu bytes); the service answers in plain XML, so it is not read", xml.size());
      return nullptr;
    case TXmlReadResult::Cut:
      DebugLog("HiScore reply cut short: its %zu bytes end inside a tag or before its elements close", xml.size());
      check.cut = true;
      return nullptr;
    case TXmlReadResult::NoRoot:
      // A declaration, a comment or blank lines, and then the connection closed: the reply's
      // root never came.
      DebugLog("HiScore reply cut short before its root element: its %zu bytes hold none", xml.size());
      check.cut = true;
      return nullptr;
  }
  const TXmlNode* hiscore = document.FindChild("hiscore");
  if (!hiscore) {
    DebugLog("HiScore XML parsing error!");
    return nullptr;
  }
  if (const TXmlNode* message = hiscore->FindChild("message")) {
    check.message = ElementText(*message, xml);
    check.errorText = check.message;
    DebugLog("HiScore User Message: %s", check.message.c_str());
    return nullptr;
  }
  if (const TXmlNode* error = hiscore->FindChild("protocolError")) {
    check.errorText = ElementText(*error, xml);
    DebugLog("HiScore Protocol Error: %s", check.errorText.c_str());
    return nullptr;
  }
  check.accepted = true;
  return hiscore;
}

}  // namespace

HiscoreReplyCheck ReadScoresReply(const char* content, std::vector<HiscoreRow>& rows, int& ownRow) {
  HiscoreReplyCheck check;
  TXmlNode document;
  const TXmlNode* hiscore = CheckReply(document, content, check);
  if (check.cut) return check;
  rows.clear();
  ownRow = -1;
  if (!hiscore) return check;
  const TXmlNode* scores = hiscore->FindChild("scores");
  if (!scores) {
    DebugLog("HiScores parsed incorrectly");
    check.accepted = false;
    return check;
  }
  int outOfRange = 0;
  for (size_t i = 0; i < scores->ChildCount() && rows.size() < static_cast<size_t>(kHiscoreMaxRows); ++i) {
    const TXmlNode& score = *scores->ChildAt(i);
    if (score.GetName() != "score") continue;
    HiscoreRow row;
    // A score or rank the game could never have made is left out with its row: a wrapped or
    // clamped one would show a number nobody scored.
    if (!ReadDecimalInt(Attribute(score, "score"), row.score) ||
        !ReadDecimalInt(Attribute(score, "rank"), row.rank)) {
      ++outOfRange;
      continue;
    }
    row.name = Attribute(score, "name");
    row.gameData = Attribute(score, "data");
    row.serverData = Attribute(score, "serverData");
    row.version = Attribute(score, "ver");
    row.guid = Attribute(score, "guid");
    row.flag = Attribute(score, "anonymous") == "true";
    if (ownRow < 0 && Attribute(score, "account") == "true") ownRow = static_cast<int>(rows.size());
    rows.push_back(std::move(row));
  }
  if (outOfRange > 0)
    DebugLog("HiScores: %d score row(s) of the reply left out: a score or rank out of range", outOfRange);
  return check;
}

HiscoreReplyCheck ReadTablesReply(const char* content, std::vector<HiscoreCategory>& categories) {
  HiscoreReplyCheck check;
  TXmlNode document;
  const TXmlNode* hiscore = CheckReply(document, content, check);
  if (check.cut) return check;
  categories.clear();
  if (!hiscore) return check;
  const TXmlNode* tables = hiscore->FindChild("tables");
  if (!tables) {
    check.accepted = false;
    return check;
  }
  for (size_t i = 0; i < tables->ChildCount(); ++i) {
    const TXmlNode& table = *tables->ChildAt(i);
    if (table.GetName() != "table") continue;
    categories.push_back(HiscoreCategory{Attribute(table, "table"), Attribute(table, "name")});
  }
  return check;
}

HiscoreReplyCheck ReadSubmitReply(const char* content, bool& medalReply, bool& listed) {
  medalReply = false;
  listed = false;
  HiscoreReplyCheck check;
  TXmlNode document;
  const TXmlNode* hiscore = CheckReply(document, content, check);
  if (!hiscore) return check;
  medalReply = hiscore->FindChild("medals") != nullptr;
  listed = !medalReply && hiscore->FindChild("score") != nullptr;
  return check;
}
