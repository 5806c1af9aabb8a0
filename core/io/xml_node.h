#pragma once
// An XML element: name, text, attributes and owned children. A document is a node
// without a name whose children are the top-level elements.
//
// Names compare byte-wise and case-sensitively; duplicates are allowed among children and
// among attributes, and look-ups return the first match. Documents are read by the
// forgiving reader (xml_reader.h) and written by the exact writer (xml_writer.h); both
// "ZXML" packed documents and plain text are accepted on loading (zxml.h), unless the
// caller's rules (TXmlReadRules) take plain text only or bound what a container unpacks to.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/str.h"
#include "core/io/zxml.h"

// How a document is taken in. The defaults are how the engine reads its own files; text from
// outside (a service's reply, a file someone else ships) gets rules of its own.
struct TXmlReadRules {
  // A "ZXML" container is unpacked; when false, one is refused unread.
  bool packedAllowed = true;
  // The largest text a document may be, plain or once unpacked. A plain text or file past it,
  // or a container whose header announces more, is refused unread: a file's size or header
  // is looked at before its text is read.
  uint32_t textLimit = kZxmlMaxTextSize;
};

// What reading a document under rules came to.
enum class TXmlReadResult {
  Whole,    // read to its end with every tag and element closed
  Cut,      // it ends inside a tag or with elements open, or its container is damaged:
            // what could be read is kept
  NoRoot,   // read to its end, but no element began: nothing but a declaration, comments,
            // a doctype, blanks or loose text. A document from outside that ends so was cut
            // before its root came.
  Refused,  // a container the rules do not take, or a text past their bound: nothing was read
};

struct TXmlAttribute {
  str name;
  str value;
  bool quoted = true;  // the value was, or is to be, written in double quotes
};

class TXmlNode {
 public:
  TXmlNode();
  explicit TXmlNode(const char* name);
  virtual ~TXmlNode();
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;

  // Parse callbacks: the reader calls only these, so a subclass can build its own
  // structures while reading.
  // A start tag: returns the new child (null drops the element and its content).
  virtual TXmlNode* OnElement(const str& name);
  // An end tag closing this node (nothing to do here).
  virtual void OnEndElement(const str& name);
  // A text token of this node's content: appended after one blank unless the text is
  // still empty.
  virtual void OnText(const char* text, int length);
  virtual void OnAttribute(const str& name, const str& value, bool quoted);

  // Building
  TXmlNode* AddChild(const char* name);
  // Replaces the value of the first attribute of that name (and marks it quoted), or
  // appends a new quoted attribute.
  void SetAttribute(const char* name, const char* value);
  void SetAttributeInt(const char* name, int value);

  // Reading
  const str& GetName() const { return name_; }
  str GetText() const { return text_; }
  TXmlNode* FindChild(const char* name) const;
  void BeginChildren() { childCursor_ = 0; }
  // The next child and its name; false at the end. Either output may be null.
  bool NextChild(str* name, TXmlNode** child);
  // The first matching attribute's value, or empty (then `quoted` is left as it was).
  str GetAttribute(const char* name, bool* quoted = nullptr) const;
  void BeginAttributes() { attributeCursor_ = 0; }
  bool NextAttribute(str* name, str* value);
  size_t ChildCount() const { return children_.size(); }
  TXmlNode* ChildAt(size_t index) const { return children_[index].get(); }
  const std::vector<TXmlAttribute>& Attributes() const { return attributes_; }

  // Loading into this node's children. A file that cannot be opened leaves the node
  // unchanged (false). A document cut short is kept as far as it goes, with one log line; a
  // file the rules refuse is left unread, with one log line, having read no more of it than
  // its header or size.
  bool LoadFile(const char* name, const TXmlReadRules& rules = TXmlReadRules());
  // A NUL-terminated text; one that begins with "ZXML" is unpacked first.
  void ParseString(const char* text);
  // The same for `length` bytes, which may hold NULs (a packed document does).
  void ParseString(const char* text, size_t length);
  // A "ZXML" container of `length` bytes: unpacked, then parsed.
  void ParseCompressed(const void* bytes, size_t length);
  // `length` bytes under `rules`, telling whether the document was whole. Beyond a damaged
  // container's line, nothing is logged about a cut, rootless or refused document: the
  // caller knows what that means for its text.
  TXmlReadResult ParseText(const char* text, size_t length, const TXmlReadRules& rules);

  // Writing: this element and its subtree, starting at indentation 0.
  str ToString();
  // Appends the element at `position` of `out` (str::Put) with the given indentation.
  void WriteNode(str& out, int& position, int indentation) const;

 private:
  str name_;
  str text_;
  int32_t textLength_ = 0;  // where the next text token is appended
  std::vector<std::unique_ptr<TXmlNode>> children_;
  std::vector<TXmlAttribute> attributes_;
  size_t childCursor_ = 0;
  size_t attributeCursor_ = 0;
  // Unpacks and parses a container under `rules`. A damaged one always gets its log line; a
  // whole one whose text is cut gets one when `reportCut` is set.
  TXmlReadResult ParsePacked(const void* bytes, size_t length, const TXmlReadRules& rules, const char* sourceName,
                             bool reportCut);

  int32_t writeSizeHint_ = 4096;
};
