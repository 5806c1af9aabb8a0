#pragma once
// The tokens of the forgiving XML reader.
//
// Whitespace separates tokens and is never part of one (except inside double quotes).
// "<", ">" and "=" are tokens of their own; a double-quoted run is one token without its
// quotes; anything else runs to the next whitespace, "<", ">" or "=". A word that ends in
// "/" right before ">" gives up the "/" so that "/>" reads as "/" then ">". Every token
// is unescaped.

#include <string>

class TGetChar;

struct TXmlToken {
  std::string text;
  bool quoted = false;      // came from a double-quoted run
  bool fromEntity = false;  // its first byte came from an entity
  bool unclosed = false;    // a quoted run that the end of the input cut short

  bool IsEnd() const { return text.empty() && !quoted; }
  // A markup character, as opposed to text that merely reads the same: quoted runs and
  // entity-made characters are never markup.
  bool Is(char markup) const {
    return !quoted && !fromEntity && text.size() == 1 && text[0] == markup;
  }
  bool StartsWithMarkup(char markup) const {
    return !quoted && !fromEntity && !text.empty() && text[0] == markup;
  }
};

// Reads the next token; at the end of the input the token is empty and not quoted.
void XmlReadToken(TGetChar& source, TXmlToken& token);

// The C locale's isspace for one byte value; bytes from 0x80 up are not whitespace.
bool XmlIsSpace(int c);
