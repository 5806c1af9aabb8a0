#include "core/io/xml_reader.h"

#include <cstring>
#include <string>

#include "core/base/log.h"
#include "core/io/xml_get_char.h"
#include "core/io/xml_node.h"
#include "core/io/xml_tokenizer.h"

namespace {

enum class TagResult {
  EndTag,          // "</...>": the element being read is finished
  ElementContent,  // a start tag whose content follows
  ElementEmpty,    // a self-closing tag, a declaration or a comment
  Nothing,         // "<>" or the input ended before a name
};

// Markup about the document rather than part of it: a declaration, comment, doctype or
// processing instruction. None of them is a document's root, and none has content.
bool IsMarkupName(const std::string& name) { return !name.empty() && (name[0] == '?' || name[0] == '!'); }

// Skips raw bytes up to and including the next ">"; false when the input ends first.
bool SkipPastTagEnd(TGetChar& source) {
  for (int c = source.GetChar(); c >= 0; c = source.GetChar()) {
    if (c == '>') return true;
  }
  return false;
}

class XmlReader {
 public:
  explicit XmlReader(TGetChar& source) : source_(source) {}

  void ReadChildren(TXmlNode& node, int depth);
  TXmlParseEnd End() const { return TXmlParseEnd{truncated_, rootFound_}; }

 private:
  TagResult ReadTag(TXmlNode& parent, int depth, TXmlNode*& child);
  bool ReadCdata(TXmlNode& node);
  bool ReadExpected(const char* expected);
  // A node that swallows what a parent refused to take.
  TXmlNode& Discard() { return discard_; }

  TGetChar& source_;
  TXmlToken token_;
  TXmlNode discard_;
  bool depthReported_ = false;
  bool truncated_ = false;  // the input ended inside a tag or with elements still open
  bool rootFound_ = false;
};

// Reads `expected` when the source holds it next; otherwise puts back what it read.
bool XmlReader::ReadExpected(const char* expected) {
  for (size_t matched = 0; expected[matched]; ++matched) {
    const int c = source_.GetChar();
    if (c == static_cast<unsigned char>(expected[matched])) continue;
    if (c >= 0) source_.UngetChar(c);
    while (matched > 0) source_.UngetChar(expected[--matched]);
    return false;
  }
  return true;
}

// Called after "<": a CDATA section ("<![CDATA[" up to "]]>") is text as written, entities
// and markup included, added to `node` like any other text. False, with nothing read, when
// no CDATA section follows.
bool XmlReader::ReadCdata(TXmlNode& node) {
  if (!ReadExpected("![CDATA[")) return false;
  static constexpr char kEnd[] = "]]>";
  constexpr size_t kEndLength = sizeof kEnd - 1;
  std::string text;
  for (;;) {
    const int c = source_.GetChar();
    if (c < 0) {  // the input ended inside the section: what came of it is kept
      truncated_ = true;
      break;
    }
    text += static_cast<char>(c);
    if (text.size() >= kEndLength && text.compare(text.size() - kEndLength, kEndLength, kEnd) == 0) {
      text.resize(text.size() - kEndLength);
      break;
    }
  }
  if (!text.empty()) node.OnText(text.data(), static_cast<int>(text.size()));
  return true;
}

// Called after "<": reads the tag and adds its element to `parent`, whose content is read at `depth`.
TagResult XmlReader::ReadTag(TXmlNode& parent, int depth, TXmlNode*& child) {
  child = nullptr;
  XmlReadToken(source_, token_);
  if (token_.IsEnd()) {
    truncated_ = true;
    return TagResult::Nothing;
  }
  // "<>" is how the writer opens an element without a name: its content belongs to the
  // element being read, so a written document reads back as itself.
  if (token_.Is('>')) return TagResult::Nothing;

  if (token_.StartsWithMarkup('/')) {
    const std::string name = token_.text.substr(1);
    if (!SkipPastTagEnd(source_)) truncated_ = true;
    parent.OnEndElement(str(name.c_str()));
    return TagResult::EndTag;
  }

  std::string name = token_.text;
  // "<?target?>": the "?" that ends a processing instruction is no part of its name.
  if (name.size() > 2 && name[0] == '?' && name.back() == '?') name.pop_back();
  if (depth == 0 && !IsMarkupName(name)) rootFound_ = true;
  child = parent.OnElement(str(name.c_str()));
  TXmlNode& target = child ? *child : Discard();
  const bool declaration = IsMarkupName(name);
  if (name.compare(0, 3, "!--") == 0) {
    // A comment ends at the first ">", whatever comes before it.
    if (!SkipPastTagEnd(source_)) truncated_ = true;
    return TagResult::ElementEmpty;
  }

  std::string pendingName;
  bool pendingFromEntity = false;
  bool inValue = false;
  for (;;) {
    XmlReadToken(source_, token_);
    if (token_.IsEnd()) {  // the input ended inside the tag
      truncated_ = true;
      return TagResult::ElementEmpty;
    }
    if (inValue) {
      target.OnAttribute(str(pendingName.c_str()), str(token_.text.c_str()), token_.quoted);
      pendingName.clear();
      pendingFromEntity = false;
      inValue = false;
      continue;
    }
    if (token_.Is('>')) {
      const bool selfClosing =
          !pendingFromEntity && !pendingName.empty() && (pendingName[0] == '/' || pendingName[0] == '?');
      return (selfClosing || declaration) ? TagResult::ElementEmpty : TagResult::ElementContent;
    }
    if (token_.Is('=')) {
      inValue = true;
      continue;
    }
    // A name without a value is dropped when the next name arrives.
    pendingName = token_.text;
    pendingFromEntity = token_.quoted || token_.fromEntity;
  }
}

void XmlReader::ReadChildren(TXmlNode& node, int depth) {
  for (;;) {
    XmlReadToken(source_, token_);
    // The input ended inside a quoted run: an element still open is cut, even when the run
    // was empty (a whole "" would end the element's content).
    if (token_.unclosed && depth > 0) truncated_ = true;
    if (token_.text.empty()) {  // the end of the input, or "" in the text
      if (!token_.quoted && depth > 0) truncated_ = true;
      return;
    }
    if (!token_.Is('<')) {
      node.OnText(token_.text.data(), static_cast<int>(token_.text.size()));
      continue;
    }
    if (ReadCdata(node)) continue;
    TXmlNode* child = nullptr;
    switch (ReadTag(node, depth, child)) {
      case TagResult::EndTag:
        return;
      case TagResult::ElementContent:
        if (depth + 1 < kXmlMaxDepth) {
          ReadChildren(child ? *child : Discard(), depth + 1);
        } else if (!depthReported_) {
          depthReported_ = true;
          DebugLog("XML: elements nested deeper than %d levels are read flat", kXmlMaxDepth);
        }
        break;
      case TagResult::ElementEmpty:
      case TagResult::Nothing:
        break;
    }
  }
}

}  // namespace

TXmlParseEnd XmlParse(TGetChar& source, TXmlNode& root) {
  XmlReader reader(source);
  reader.ReadChildren(root, 0);
  return reader.End();
}

void XmlReportTruncated(const char* sourceName) {
  DebugLog("XML: %s ends inside an unfinished element or tag; keeping what was read",
           sourceName ? sourceName : "text");
}
