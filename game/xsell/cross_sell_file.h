// The cross-sell data file: up to seven games, each with a description, a link text and a
// link; the site's own link; and two lines of text for the middle of the window.
//
//   <xsell>
//     <gameinfo description="..." linktext="..." link="https://..."/>   (up to seven)
//     <sitelink link="https://..."/>
//     <centertext text1="..." text2="..."/>
//   </xsell>
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/str.h"

class TXmlNode;

struct TCrossSellEntry {
  str description;
  str linkText;
  str link;
};

struct TCrossSellFile {
  static constexpr size_t kMaxEntries = 7;
  // The file comes with the game from whoever distributes it and may be packed ("ZXML") like
  // the engine's other documents; seven games' texts and links come to a few KB, so a plain
  // file larger than this, or a packed one announcing more text, is left unread.
  static constexpr uint32_t kMaxTextSize = 256u * 1024u;

  bool hasRoot = false;  // the document holds an "xsell" element
  std::vector<TCrossSellEntry> entries;  // in file order, at most kMaxEntries
  size_t ignoredEntries = 0;             // "gameinfo" elements past the seventh
  bool hasSiteLink = false;
  str siteLink;
  bool hasCenterText = false;
  str centerText1;
  str centerText2;
};

// Reads a parsed document (the node whose child is the "xsell" element). Anything else in
// it is passed over.
TCrossSellFile ReadCrossSellFile(const TXmlNode& document);
// Loads and reads the file; a missing or unreadable file reads as one without a root.
TCrossSellFile LoadCrossSellFile(const char* name);
// Reads the file's bytes already in memory, by the same rules as LoadCrossSellFile.
TCrossSellFile ReadCrossSellBytes(const char* bytes, size_t length);
