#include <gtest/gtest.h>

#include <string>

#include "core/io/spreadsheet_rows.h"

namespace {

using namespace std::string_literals;

std::string Rows(const std::string& text) {
  std::string out;
  const int damaged = ReadSpreadsheetRows(text, [&](const std::string& label, const std::string& cell) {
    out += label + "=" + cell + ";";
  });
  if (damaged > 0) out += "#" + std::to_string(damaged) + " cut";
  return out;
}

struct RowsCase {
  const char* what;
  std::string text;
  std::string rows;
};

const RowsCase kRowsCases[] = {
    {"label and text", "<Row><Cell><Data t=\"s\">a</Data></Cell><Cell><Data>b c</Data></Cell></Row>", "a=b c;"},
    {"rows end at the next row",
     "<Row><Cell><Data>a</Data></Cell></Row><Row><Cell><Data>b</Data></Cell><Cell><Data>2</Data></Cell></Row>",
     "a=;b=2;"},
    {"a row without data is skipped", "<Row><Cell/></Row><Row><Cell><Data>x</Data><Data>y</Data></Row>", "x=y;"},
    {"entities are unescaped", "<Row><Data>&lt;k&gt;</Data><Data>&amp;&#65;&quot;</Data></Row>", "<k>=&A\";"},
    {"a tag inside a cell ends its text", "<Row><Data>k</Data><Data>Bold <B>part</B></Data></Row>", "k=Bold ;"},
    {"only Data opens a cell", "<Row><Cell>ignored</Cell><Data>k</Data><Data>v</Data></Row>", "k=v;"},
    {"text before the first row is ignored", "<Data>no</Data><Data>row</Data>", ""},
    {"cut inside the text cell", "<Row><Data>k</Data><Data>partial te", "k=partial te;#1 cut"},
    {"cut inside the label cell", "<Row><Data>lab", "lab=;#1 cut"},
    {"cut inside the data tag", "<Row><Data ss:Type=", "#1 cut"},
    {"cut inside the second data tag", "<Row><Data>k</Data><Data ss", "k=;#1 cut"},
    {"cut after <Row", "<Row", ""},
    {"the text ends at a NUL", "<Row><Data>k</Data><Data>v\0w</Data></Row>"s, "k=v;#1 cut"},
    {"an empty label is kept", "<Row><Data></Data><Data>v</Data></Row>", "=v;"},
};

class SpreadsheetRowsCases : public testing::TestWithParam<RowsCase> {};

TEST_P(SpreadsheetRowsCases, ReadsTheRows) { EXPECT_EQ(Rows(GetParam().text), GetParam().rows) << GetParam().what; }

INSTANTIATE_TEST_SUITE_P(Table, SpreadsheetRowsCases, testing::ValuesIn(kRowsCases));

}  // namespace
