#include "core/io/xml_tokenizer.h"

#include "core/io/xml_escape.h"
#include "core/io/xml_get_char.h"

bool XmlIsSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

namespace {

bool EndsWord(int c) { return c < 0 || XmlIsSpace(c) || c == '<' || c == '>' || c == '='; }

void Unescape(TXmlToken& token) {
  if (token.text.empty()) return;
  const int length =
      XmlUnescape(token.text.data(), static_cast<int>(token.text.size()), &token.fromEntity);
  token.text.resize(length);
}

}  // namespace

void XmlReadToken(TGetChar& source, TXmlToken& token) {
  token.text.clear();
  token.quoted = false;
  token.fromEntity = false;
  token.unclosed = false;

  int c = source.GetChar();
  while (c >= 0 && XmlIsSpace(c)) c = source.GetChar();
  if (c < 0) return;

  if (c == '<' || c == '>' || c == '=') {
    token.text = static_cast<char>(c);
    return;
  }

  if (c == '"') {
    token.quoted = true;
    for (;;) {
      const size_t before = token.text.size();
      const int lead = source.ReadUtf8Char(token.text);
      if (lead < 0) {
        token.unclosed = true;
        break;
      }
      if (lead == '"') {
        token.text.resize(before);
        break;
      }
    }
    Unescape(token);
    return;
  }

  source.UngetChar(c);
  bool lastWasSlash = false;
  for (;;) {
    const size_t before = token.text.size();
    const int lead = source.ReadUtf8Char(token.text);
    if (EndsWord(lead)) {
      // Only single bytes end a word, so exactly one byte was read here.
      if (lead < 0) break;
      token.text.resize(before);
      source.UngetChar(lead);
      // "a/>" gives "a", then "/", then ">"; a lone "/" stays a token of its own.
      if (lead == '>' && lastWasSlash && token.text.size() > 1) {
        token.text.pop_back();
        source.UngetChar('/');
      }
      break;
    }
    lastWasSlash = lead == '/' && token.text.size() == before + 1;
  }
  Unescape(token);
}
