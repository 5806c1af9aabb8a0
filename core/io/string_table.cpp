#include "core/io/string_table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/log.h"
#include "core/io/file.h"
#include "core/io/file_names.h"
#include "core/io/spreadsheet_rows.h"
#include "core/io/xml_file_bytes.h"
#include "core/io/zxml.h"

namespace {

bool AllDigits(const char* text) {
  if (!*text) return false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

void Append(str& out, int& position, const char* bytes, int n) {
  if (n > 0) position = out.Put(position, bytes, n, true);
}

void Append(str& out, int& position, const str& text) { Append(out, position, text.c_str(), text.length()); }

}  // namespace

bool TStringTable::Load(const char* name) {
  TFile* file = FileOpen(name, 0);
  if (!file) return false;
  // A file's size, or a packed one's header, is looked at before its text is read.
  TXmlReadRules rules;
  rules.textLimit = kMaxFileText;
  std::string bytes;
  const TXmlFileForm form = ReadXmlFileBytes(file, rules, bytes);
  FileClose(file);
  if (form == TXmlFileForm::PlainTooLarge) {
    DebugLog("String table %s: more than %u bytes, more than any string file; it is not read", name, kMaxFileText);
    return true;
  }
  LoadFromMemory(bytes.data(), bytes.size(), name);
  return true;
}

bool TStringTable::Reload(const char* name) {
  texts_.clear();
  return Load(name);
}

void TStringTable::LoadFromMemory(const char* bytes, size_t length, const char* sourceName) {
  std::string unpacked;
  std::string_view text(bytes, length);
  if (IsZxml(bytes, length)) {
    ZxmlInflate(bytes, length, unpacked, sourceName, kMaxFileText);
    text = unpacked;
  }
  const int damaged = ReadSpreadsheetRows(text, [this](const std::string& label, const std::string& cell) {
    texts_[str(label.c_str())] = str(cell.c_str());
  });
  if (damaged > 0) {
    DebugLog("String table %s: %d row(s) cut short; kept what they hold", sourceName ? sourceName : "text",
             damaged);
  }
}

bool TStringTable::RawText(const str& label, str& text) const {
  const auto found = texts_.find(label);
  if (found == texts_.end()) return false;
  text = found->second;
  return true;
}

bool TStringTable::ExpandEscape(const str& name, int count, const str* arguments, str& out, int& position) const {
  if (name.length() == 0) {
    Append(out, position, "%", 1);
    return true;
  }
  if (AllDigits(name.c_str())) {
    // More digits than any argument count can need are simply out of range.
    const int k = name.length() <= 9 ? name.ToInt() : 0;
    if (k < 1 || k > count) return false;
    const str& argument = arguments[k - 1];
    const int length = argument.length();
    if (argument == str("%%")) {
      Append(out, position, "%", 1);
    } else if (length > 0 && argument.CharAt(0) == '%') {
      if (argument.CharAt(length - 1) != '%') return false;
      str text;
      if (!RawText(argument.Substr(1, length >= 2 ? length - 2 : 0), text)) return false;
      Append(out, position, text);
    } else {
      Append(out, position, argument);
    }
    return true;
  }
  str text;
  if (!RawText(name, text)) return false;
  Append(out, position, text);
  return true;
}

str TStringTable::Lookup(const str& label, int count, const str* arguments) const {
  str text;
  bool ok = RawText(label, text);
  str out("");
  int position = 0;
  const int length = text.length();
  const char* chars = text.c_str();
  for (int i = 0; ok && i < length;) {
    if (chars[i] != '%') {
      int run = i;
      while (run < length && chars[run] != '%') ++run;
      Append(out, position, chars + i, run - i);
      i = run;
      continue;
    }
    const char* close = static_cast<const char*>(std::memchr(chars + i + 1, '%', length - i - 1));
    if (close) {
      const int end = static_cast<int>(close - chars);
      ok = ExpandEscape(str(chars + i + 1, end - i - 1), count, arguments, out, position);
      i = end + 1;
      continue;
    }
    DebugLog("Non-matched percent (%%) escape found in string %s, '%s'", label.c_str(), chars);
    if (i == length - 1) {
      Append(out, position, "%", 1);
    } else {
      // The rest is tried as an escape name, then copied as it stands.
      ok = ExpandEscape(str(chars + i + 1), count, arguments, out, position);
    }
    ++i;
  }
  if (ok) return out;
  if (!quiet_) DebugLog(" ##### : Missing string for label '%s'", label.c_str());
  return str(kMissingString);
}

str TStringTable::GetString(const str& label, const str& a1, const str& a2, const str& a3, const str& a4,
                            const str& a5) const {
  const str arguments[5] = {a1, a2, a3, a4, a5};
  return Lookup(label, 5, arguments);
}

void TStringTable::GetFlashStrings(StrMap& out) const {
  bool any = false;
  for (const auto& [label, text] : texts_) {
    if (std::strncmp(label.c_str(), "FLASH_", 6) == 0) {
      out[label] = text;
      any = true;
    }
  }
  if (any) return;
  for (const auto& [label, text] : texts_) {
    int first = 0;
    int second = 0;
    if (std::sscanf(label.c_str(), "flash%2d_%2d", &first, &second) != 0) out[label] = text;
  }
}

int LoadFolderStringFiles(TStringTable& table, const char* folderPrefix) {
  const str prefix(folderPrefix);
  const int prefixLength = prefix.length();
  int loaded = 0;
  str name;
  while (FileFindNext(prefix, name, false)) {
    const str rest = name.Substr(prefixLength);
    if (std::strncmp(rest.c_str(), "string", 6) == 0 && rest.Find(".xml") >= 0 && table.Load(name.c_str())) {
      ++loaded;
    }
  }
  return loaded;
}
