#pragma once
// A document file's bytes, read under the reader's rules before any of them is parsed. A
// packed file's header is looked at before its body, and no more packed data is read than the
// text it announces can take; a plain file's size is looked at before its text. So a file that
// asks for or holds more than the rules allow costs its first bytes to refuse, whatever its size.

#include <string>

#include "core/io/xml_node.h"

class TFile;

enum class TXmlFileForm {
  // `bytes` holds the whole text.
  Plain,
  // `bytes` holds the container: its header and the packed data a reader takes in. A container
  // the rules do not take (packed refused, or more text announced than they allow) holds its
  // header alone, from which unpacking refuses it.
  Packed,
  // A plain file larger than the rules allow: `bytes` is empty.
  PlainTooLarge,
};

// Reads an open file from its start.
TXmlFileForm ReadXmlFileBytes(TFile* file, const TXmlReadRules& rules, std::string& bytes);
