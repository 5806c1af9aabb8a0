#pragma once
// Every text the player sees, by label, read from XML spreadsheet files (plain or packed
// as "ZXML"; rows as spreadsheet_rows.h reads them).
//
// Texts are stored as the cells give them; escapes are expanded at look-up:
//   %%        a percent sign
//   %<k>%     argument k (1-based); an argument "%%" inserts "%", an argument "%label%"
//             inserts that label's text
//   %label%   the text of another label, inserted without expanding its escapes
// A look-up that fails (missing label, argument out of range, a broken escape) gives
// "#####" and one log line naming the label asked for, unless the table is quiet.

#include <cstddef>
#include <cstdint>

#include "core/base/str.h"

constexpr const char* kMissingString = "#####";

class TStringTable {
 public:
  // The game's own texts take some 35 KB: no string file, plain or once unpacked, comes near
  // this. A larger one is refused by its size or its header, before its text is read.
  static constexpr uint32_t kMaxFileText = uint32_t(4) << 20;

  TStringTable() = default;

  // Merges one file into the table; a label defined again replaces the earlier text.
  // False, with the table unchanged, when the file cannot be opened; a file past
  // kMaxFileText leaves it unchanged too, with a log line.
  bool Load(const char* name);
  // Empties the table, then Load.
  bool Reload(const char* name);
  // Merges the rows of a spreadsheet text already in memory (plain or "ZXML"); the name
  // only goes into log lines.
  void LoadFromMemory(const char* bytes, size_t length, const char* sourceName = nullptr);

  // The label's text with its escapes expanded using `count` arguments, or "#####".
  str Lookup(const str& label, int count, const str* arguments) const;
  // Lookup with exactly five arguments, the missing ones empty.
  str GetString(const str& label, const str& a1 = str(), const str& a2 = str(), const str& a3 = str(),
                const str& a4 = str(), const str& a5 = str()) const;

  // Copies the entries whose label begins with "FLASH_"; when there is none, those whose
  // label passes sscanf's "flash%2d_%2d" with a non-zero count.
  void GetFlashStrings(StrMap& out) const;

  // A quiet table does not log missing labels.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  bool IsQuiet() const { return quiet_; }

  bool Has(const str& label) const { return texts_.count(label) != 0; }
  // Every label and its raw text, in label order.
  const StrMap& Texts() const { return texts_; }
  size_t Count() const { return texts_.size(); }
  void Clear() { texts_.clear(); }

 private:
  // Appends the expansion of the escape `name` (the text between two "%") to `out`;
  // false when the escape cannot be expanded.
  bool ExpandEscape(const str& name, int count, const str* arguments, str& out, int& position) const;
  // The raw text of a label; false when it is missing.
  bool RawText(const str& label, str& text) const;

  StrMap texts_;
  bool quiet_ = false;
};

// Merges the further string files of a folder ("user:" or "common:"): every file the file
// index lists directly in it whose name there begins with "string" and contains ".xml",
// in index order. Returns how many were loaded.
int LoadFolderStringFiles(TStringTable& table, const char* folderPrefix);
