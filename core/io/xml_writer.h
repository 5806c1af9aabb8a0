#pragma once
// The exact XML writer. Every element is written as
//
//   <name
//       attribute="value">
//   text
//       <child>
//       </child>
//   </name>
//
// indented by four blanks per level, one attribute per line, never in the self-closing
// form and without an XML declaration. Text, attribute names and values and the end
// tag's name are escaped (xml_escape.h); the start tag's name is written as it is.
// Values whose attribute is not marked quoted are written without quotes.

#include "core/base/str.h"

class TXmlNode;

// Appends `node` and its subtree to `out` at `position` (str::Put), which it advances.
void XmlWriteNode(const TXmlNode& node, str& out, int& position, int indentation);
