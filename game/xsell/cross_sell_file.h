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
