#include "game/xsell/cross_sell_file.h"

#include "core/base/log.h"
#include "core/io/xml_node.h"

namespace {

const TXmlReadRules kCrossSellRules{.textLimit = TCrossSellFile::kMaxTextSize};

}  // namespace

TCrossSellFile ReadCrossSellFile(const TXmlNode& document) {
  TCrossSellFile file;
  const TXmlNode* root = document.FindChild("xsell");
  if (root == nullptr) return file;
  file.hasRoot = true;
  for (size_t i = 0; i < root->ChildCount(); ++i) {
    const TXmlNode* child = root->ChildAt(i);
    const str& name = child->GetName();
    if (name == str("gameinfo")) {
      if (file.entries.size() == TCrossSellFile::kMaxEntries) {
        ++file.ignoredEntries;
        continue;
      }
      file.entries.push_back(
          {child->GetAttribute("description"), child->GetAttribute("linktext"), child->GetAttribute("link")});
    } else if (name == str("sitelink")) {
      file.hasSiteLink = true;
      file.siteLink = child->GetAttribute("link");
    } else if (name == str("centertext")) {
      file.hasCenterText = true;
      file.centerText1 = child->GetAttribute("text1");
      file.centerText2 = child->GetAttribute("text2");
    }
  }
  return file;
}

TCrossSellFile LoadCrossSellFile(const char* name) {
  TXmlNode document;
  if (!document.LoadFile(name, kCrossSellRules)) DebugLog("The cross-sell file %s could not be read", name);
  TCrossSellFile file = ReadCrossSellFile(document);
  if (file.ignoredEntries > 0)
    DebugLog("Error: %s lists %d games more than the %d the window shows; they are left out", name,
             static_cast<int>(file.ignoredEntries), static_cast<int>(TCrossSellFile::kMaxEntries));
  return file;
}

TCrossSellFile ReadCrossSellBytes(const char* bytes, size_t length) {
  TXmlNode document;
  document.ParseText(bytes, length, kCrossSellRules);
  return ReadCrossSellFile(document);
}
