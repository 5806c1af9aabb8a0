#include "core/io/xml_node.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/base/log.h"
#include "core/io/file.h"
#include "core/io/xml_file_bytes.h"
#include "core/io/xml_get_char.h"
#include "core/io/xml_reader.h"
#include "core/io/xml_writer.h"
#include "core/io/zxml.h"

TXmlNode::TXmlNode() = default;

TXmlNode::TXmlNode(const char* name) : name_(name) {}

TXmlNode::~TXmlNode() = default;

TXmlNode* TXmlNode::OnElement(const str& name) { return AddChild(name.c_str()); }

void TXmlNode::OnEndElement(const str&) {}

void TXmlNode::OnText(const char* text, int length) {
  // A text cannot hold a NUL (an entity "&#0;" makes one): it ends the token here, so the
  // append position never runs ahead of the measured text.
  if (const void* nul = length > 0 ? std::memchr(text, 0, static_cast<size_t>(length)) : nullptr) {
    length = static_cast<int>(static_cast<const char*>(nul) - text);
  }
  if (length <= 0) return;
  if (textLength_ > 0) textLength_ = text_.Put(textLength_, " ", 1, true);
  textLength_ = text_.Put(textLength_, text, length, true);
}

void TXmlNode::OnAttribute(const str& name, const str& value, bool quoted) {
  attributes_.push_back(TXmlAttribute{name, value, quoted});
}

TXmlNode* TXmlNode::AddChild(const char* name) {
  children_.push_back(std::make_unique<TXmlNode>(name));
  return children_.back().get();
}

void TXmlNode::SetAttribute(const char* name, const char* value) {
  for (TXmlAttribute& attribute : attributes_) {
    if (std::strcmp(attribute.name.c_str(), name) == 0) {
      attribute.value = value;
      attribute.quoted = true;
      return;
    }
  }
  attributes_.push_back(TXmlAttribute{str(name), str(value), true});
}

void TXmlNode::SetAttributeInt(const char* name, int value) {
  SetAttribute(name, str::Format("%d", value).c_str());
}

TXmlNode* TXmlNode::FindChild(const char* name) const {
  for (const auto& child : children_) {
    if (std::strcmp(child->name_.c_str(), name) == 0) return child.get();
  }
  return nullptr;
}

bool TXmlNode::NextChild(str* name, TXmlNode** child) {
  if (childCursor_ >= children_.size()) return false;
  TXmlNode* next = children_[childCursor_++].get();
  if (name) *name = next->name_;
  if (child) *child = next;
  return true;
}

str TXmlNode::GetAttribute(const char* name, bool* quoted) const {
  for (const TXmlAttribute& attribute : attributes_) {
    if (std::strcmp(attribute.name.c_str(), name) == 0) {
      if (quoted) *quoted = attribute.quoted;
      return attribute.value;
    }
  }
  return str();
}

bool TXmlNode::NextAttribute(str* name, str* value) {
  if (attributeCursor_ >= attributes_.size()) return false;
  const TXmlAttribute& next = attributes_[attributeCursor_++];
  if (name) *name = next.name;
  if (value) *value = next.value;
  return true;
}

bool TXmlNode::LoadFile(const char* name, const TXmlReadRules& rules) {
  TFile* file = FileOpen(name, kFileReadBinary);
  if (!file) return false;
  std::string bytes;
  const TXmlFileForm form = ReadXmlFileBytes(file, rules, bytes);
  FileClose(file);
  switch (form) {
    case TXmlFileForm::Plain: {
      TGetCharString source(bytes.data(), bytes.size());
      if (XmlParse(source, *this).cut) XmlReportTruncated(name);
      break;
    }
    case TXmlFileForm::Packed:
      if (!rules.packedAllowed) {
        DebugLog("XML: %s is packed, and only plain text is read from it; it is left unread", name);
        break;
      }
      ParsePacked(bytes.data(), bytes.size(), rules, name, true);
      break;
    case TXmlFileForm::PlainTooLarge:
      DebugLog("XML: %s is larger than the %u bytes a document read from it may be; it is left unread", name,
               rules.textLimit);
      break;
  }
  return true;
}

void TXmlNode::ParseString(const char* text) {
  if (!text) return;
  ParseString(text, std::strlen(text));
}

void TXmlNode::ParseString(const char* text, size_t length) {
  if (!text) return;
  if (IsZxml(text, length)) {
    ParseCompressed(text, length);
    return;
  }
  TGetCharString source(text, length);
  if (XmlParse(source, *this).cut) XmlReportTruncated(nullptr);
}

void TXmlNode::ParseCompressed(const void* bytes, size_t length) {
  ParsePacked(bytes, length, TXmlReadRules(), nullptr, true);
}

namespace {

TXmlReadResult ResultOf(const TXmlParseEnd& end) {
  if (end.cut) return TXmlReadResult::Cut;
  return end.rootFound ? TXmlReadResult::Whole : TXmlReadResult::NoRoot;
}

}  // namespace

TXmlReadResult TXmlNode::ParseText(const char* text, size_t length, const TXmlReadRules& rules) {
  if (!text) return TXmlReadResult::NoRoot;
  if (IsZxml(text, length)) {
    if (!rules.packedAllowed) return TXmlReadResult::Refused;
    return ParsePacked(text, length, rules, nullptr, false);
  }
  if (length > rules.textLimit) return TXmlReadResult::Refused;
  TGetCharString source(text, length);
  return ResultOf(XmlParse(source, *this));
}

TXmlReadResult TXmlNode::ParsePacked(const void* bytes, size_t length, const TXmlReadRules& rules,
                                     const char* sourceName, bool reportCut) {
  uint32_t announced = 0;
  // Refused before a byte is unpacked: the header alone asks for more than the rules allow.
  const bool tooLarge =
      ZxmlAnnouncedTextSize(bytes, length, announced) && announced > std::min(rules.textLimit, kZxmlMaxTextSize);
  std::string xml;
  const bool whole = ZxmlInflate(bytes, length, xml, sourceName, rules.textLimit);
  if (tooLarge) return TXmlReadResult::Refused;
  TGetCharString source(xml.data(), xml.size());
  const TXmlParseEnd end = XmlParse(source, *this);
  // A damaged container has had its log line; the text it left is read without another.
  if (end.cut && whole && reportCut) XmlReportTruncated(sourceName);
  return whole ? ResultOf(end) : TXmlReadResult::Cut;
}

str TXmlNode::ToString() {
  str out;
  out.Reserve(writeSizeHint_);
  int position = 0;
  WriteNode(out, position, 0);
  if (position + 1 > writeSizeHint_) writeSizeHint_ = position + 1;
  return out;
}

void TXmlNode::WriteNode(str& out, int& position, int indentation) const {
  XmlWriteNode(*this, out, position, indentation);
}
