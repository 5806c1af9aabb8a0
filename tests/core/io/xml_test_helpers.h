#pragma once
// A compact one-line picture of an XML tree, so reader cases fit in a table:
//   name[attr="quoted" attr=bare]'text'{child,child}
// A document (no name) shows as its text and children only.

#include <string>

#include "core/io/xml_node.h"

namespace test_support {

inline std::string DescribeXml(const TXmlNode& node) {
  std::string out = node.GetName().c_str();
  if (!node.Attributes().empty()) {
    out += "[";
    bool first = true;
    for (const TXmlAttribute& attribute : node.Attributes()) {
      if (!first) out += " ";
      first = false;
      out += attribute.name.c_str();
      out += "=";
      if (attribute.quoted) out += "\"";
      out += attribute.value.c_str();
      if (attribute.quoted) out += "\"";
    }
    out += "]";
  }
  if (node.GetText().length() > 0) out += std::string("'") + node.GetText().c_str() + "'";
  if (node.ChildCount() > 0) {
    out += "{";
    for (size_t i = 0; i < node.ChildCount(); ++i) {
      if (i > 0) out += ",";
      out += DescribeXml(*node.ChildAt(i));
    }
    out += "}";
  }
  return out;
}

inline std::string ParseAndDescribe(const std::string& text) {
  TXmlNode document;
  document.ParseString(text.data(), text.size());
  return DescribeXml(document);
}

}  // namespace test_support
