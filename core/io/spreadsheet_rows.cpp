#include "core/io/spreadsheet_rows.h"

#include "core/io/xml_escape.h"

namespace {

constexpr std::string_view kRowTag = "<Row";
constexpr std::string_view kDataTag = "<Data";

struct CellRead {
  bool found = false;  // the cell exists (its text may be cut)
  bool cut = false;    // the row ended inside the cell or inside its "<Data" tag
};

// Reads the cell that starts at the first "<Data" at or after `from` in `row`: `cell` gets
// its unescaped text and `next` the index just after the "<" that ended it (the row's end
// when the row ends first).
CellRead ReadSpreadsheetCell(std::string_view row, size_t from, std::string& cell, size_t& next) {
  const size_t data = row.find(kDataTag, from);
  if (data == std::string_view::npos) return {};
  const size_t open = row.find('>', data + kDataTag.size());
  if (open == std::string_view::npos) return {false, true};
  const size_t close = row.find('<', open + 1);
  const size_t end = close == std::string_view::npos ? row.size() : close;
  cell.assign(row.substr(open + 1, end - open - 1));
  next = close == std::string_view::npos ? row.size() : close + 1;
  cell.resize(XmlUnescape(cell.data(), static_cast<int>(cell.size())));
  return {true, close == std::string_view::npos};
}

}  // namespace

int ReadSpreadsheetRows(std::string_view text,
                        const std::function<void(const std::string&, const std::string&)>& onRow) {
  int damaged = 0;
  // The text ends at its first NUL, as the packed and plain files are read as C text.
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);

  size_t rowStart = text.find(kRowTag);
  std::string label;
  std::string cellText;
  while (rowStart != std::string_view::npos) {
    const size_t bodyStart = rowStart + kRowTag.size();
    const size_t rowEnd = text.find(kRowTag, bodyStart);
    const std::string_view row =
        text.substr(bodyStart, (rowEnd == std::string_view::npos ? text.size() : rowEnd) - bodyStart);
    size_t next = 0;
    const CellRead labelCell = ReadSpreadsheetCell(row, 0, label, next);
    if (labelCell.found) {
      size_t ignored = 0;
      const CellRead textCell = ReadSpreadsheetCell(row, next, cellText, ignored);
      if (!textCell.found) cellText.clear();
      if (textCell.cut) ++damaged;
      onRow(label, cellText);
    }
    if (labelCell.cut) ++damaged;
    rowStart = rowEnd;
  }
  return damaged;
}
