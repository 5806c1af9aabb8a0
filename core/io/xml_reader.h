#pragma once
// The forgiving XML reader: it never reports an error and builds whatever tree the input
// gives. Text tokens are joined with single blanks, any end tag closes the open element,
// declarations ("?xml", "!DOCTYPE"), processing instructions ("?target") and comments
// ("!--") become empty elements, a CDATA section is text as written, and elements still
// open when the input ends are complete as they are (a cut input is logged, nothing more).
//
// The reader builds through the four parse callbacks of TXmlNode only, so a subclass can
// build its own structures while reading.

#include <cstddef>

class TGetChar;
class TXmlNode;

// Elements nested deeper than this are read flat (their content goes to the element at
// this depth), so a hostile document cannot exhaust the stack here or in the recursive
// destructor and writer.
constexpr int kXmlMaxDepth = 256;

// How a parse ended.
struct TXmlParseEnd {
  // The input ended inside a tag, a CDATA section or a quoted run, or with elements still
  // open: what was read is kept as it is.
  bool cut = false;
  // An element began at the top level. Declarations, comments, a doctype and processing
  // instructions ("<?...", "<!...") are no element: a text of those alone has no root.
  bool rootFound = false;
};

// Parses every element of the source into `root`'s children.
TXmlParseEnd XmlParse(TGetChar& source, TXmlNode& root);

// The one log line for a cut document (a file's logical name, or "text" for null).
void XmlReportTruncated(const char* sourceName);
