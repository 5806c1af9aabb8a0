#pragma once
// The rows of an XML spreadsheet file as the string table reads them.
//
// The file is not parsed as XML. The text is cut into rows at every "<Row"; in each row
// the first "<Data" starts the label cell and the next "<Data" the text cell. A cell's
// text runs from the first ">" after its "<Data" to the next "<" (so any tag inside a
// cell ends its text there). A row without a label cell is skipped; a row without a text
// cell gives an empty text. Label and text are unescaped (xml_escape.h).

#include <functional>
#include <string>
#include <string_view>

// Calls `onRow` (label, text) for every row that has a label cell, in file order. Returns
// the number of rows cut short (the text ended inside a cell or a "<Data" tag); what they
// held is still passed on.
int ReadSpreadsheetRows(std::string_view text,
                        const std::function<void(const std::string& label, const std::string& text)>& onRow);
