#pragma once
// Builds the text of a spreadsheet string file: one row per (label, text) pair, in the
// layout spreadsheet programs write.

#include <string>
#include <utility>
#include <vector>

namespace test_support {

inline std::string MakeSpreadsheet(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::string out =
      "<?xml version=\"1.0\"?>\n<Workbook>\n <Worksheet ss:Name=\"Strings\">\n  <Table>\n"
      "   <Row><Cell><Data ss:Type=\"String\">Label</Data></Cell>"
      "<Cell><Data ss:Type=\"String\">Text</Data></Cell></Row>\n";
  for (const auto& [label, text] : rows) {
    out += "   <Row ss:AutoFitHeight=\"0\">\n    <Cell><Data ss:Type=\"String\">" + label +
           "</Data></Cell>\n    <Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">" + text +
           "</Data></Cell>\n   </Row>\n";
  }
  return out + "  </Table>\n </Worksheet>\n</Workbook>\n";
}

}  // namespace test_support
