#include "core/io/xml_writer.h"

#include <cstring>

#include "core/io/xml_escape.h"
#include "core/io/xml_node.h"

namespace {

class Output {
 public:
  Output(str& out, int& position) : out_(out), position_(position) {}

  void Text(const char* text) { Bytes(text, static_cast<int>(std::strlen(text))); }
  void Text(const str& text) { Text(text.c_str()); }
  void Blanks(int count) {
    static const char kBlanks[] = "                                ";
    constexpr int kChunk = static_cast<int>(sizeof kBlanks) - 1;
    for (; count > 0; count -= kChunk) Bytes(kBlanks, count < kChunk ? count : kChunk);
  }

 private:
  void Bytes(const char* bytes, int count) {
    if (count > 0) position_ = out_.Put(position_, bytes, count, true);
  }

  str& out_;
  int& position_;
};

}  // namespace

void XmlWriteNode(const TXmlNode& node, str& out, int& position, int indentation) {
  Output output(out, position);
  output.Blanks(indentation);
  output.Text("<");
  output.Text(node.GetName());
  for (const TXmlAttribute& attribute : node.Attributes()) {
    output.Text("\n");
    output.Blanks(indentation + 4);
    output.Text(XmlEscape(attribute.name));
    output.Text("=");
    if (attribute.quoted) output.Text("\"");
    output.Text(XmlEscape(attribute.value));
    if (attribute.quoted) output.Text("\"");
  }
  output.Text(">\n");
  const str text = node.GetText();
  if (text.length() > 0) {
    output.Blanks(indentation);
    output.Text(XmlEscape(text));
    output.Text("\n");
  }
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    XmlWriteNode(*node.ChildAt(i), out, position, indentation + 4);
  }
  output.Blanks(indentation);
  output.Text("</");
  output.Text(XmlEscape(node.GetName()));
  output.Text(">\n");
}
