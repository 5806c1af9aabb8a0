#include "core/online/hiscore_reply.h"

#include "core/base/log.h"
#include "core/io/xml_node.h"
#include "core/online/hiscore_number.h"
#include "core/online/hiscore_xml_text.h"

namespace {

std::string Attribute(const TXmlNode& node, const char* name) { return node.GetAttribute(name).c_str(); }

// Parses the content and checks its "hiscore" element; answers that element, or null.
const TXmlNode* CheckReply(TXmlNode& document, const char* content, HiscoreReplyCheck& check) {
  document.ParseString(ResolveCharacterReferences(content ? content : "").c_str());
  const TXmlNode* hiscore = document.FindChild("hiscore");
  if (!hiscore) {
    DebugLog("HiScore XML parsing error!");
    return nullptr;
  }
  if (const TXmlNode* message = hiscore->FindChild("message")) {
    check.message = message->GetText().c_str();
    check.errorText = check.message;
    DebugLog("HiScore User Message: %s", check.message.c_str());
    return nullptr;
  }
  if (const TXmlNode* error = hiscore->FindChild("protocolError")) {
    check.errorText = error->GetText().c_str();
    DebugLog("HiScore Protocol Error: %s", check.errorText.c_str());
    return nullptr;
  }
  check.accepted = true;
  return hiscore;
}

}  // namespace

HiscoreReplyCheck ReadScoresReply(const char* content, std::vector<HiscoreRow>& rows, int& ownRow) {
  rows.clear();
  ownRow = -1;
  HiscoreReplyCheck check;
  TXmlNode document;
  const TXmlNode* hiscore = CheckReply(document, content, check);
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
    if (!ReadHiscoreNumber(Attribute(score, "score"), row.score) ||
        !ReadHiscoreNumber(Attribute(score, "rank"), row.rank)) {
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
  categories.clear();
  HiscoreReplyCheck check;
  TXmlNode document;
  const TXmlNode* hiscore = CheckReply(document, content, check);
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
