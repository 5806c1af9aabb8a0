// A text-layout home: a temporary working folder holding a small font whose glyphs are
// all squares of one advance, so positions in quarter pixels are easy to predict.
//
// The font "fonts/square.mvec": top 80 and bottom 20 font units, every glyph 20 units
// wide with left edge 0. At size 25 the run scale is 0.8 quarter pixels per unit, so each
// character advances 16 quarter pixels (4 px) and the first glyph of a line adds 4.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/app/settings.h"
#include "core/ui/text_block.h"
#include "core/ui/text_font_cache.h"
#include "tests/core/render/mvc4_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace text_test {

constexpr int kUnit = 128;
constexpr int kSize = 25;
constexpr const char* kFont = "::fonts/square.mvec";  // relative to the working folder

inline std::string SquareFontImage() {
  std::vector<test_fonts::Glyph> glyphs;
  std::string characters = " \\<>#'=/abcdefghijklmnopqrstuvwxyzW";
  std::sort(characters.begin(), characters.end());
  for (char c : characters) {
    test_fonts::Glyph g;
    g.code = static_cast<uint8_t>(c);
    g.left = 0;
    g.right = 20 * kUnit;
    g.top = -80 * kUnit;
    g.bottom = 20 * kUnit;
    g.advance = 20 * kUnit;
    g.outline = test_fonts::OutlineWriter().Fill(1).Rect(2 * kUnit, -60 * kUnit, 18 * kUnit, 0).End().Bytes();
    glyphs.push_back(g);
  }
  const auto bytes = test_fonts::BuildFont(glyphs);
  return std::string(bytes.begin(), bytes.end());
}

class TextTest : public testing::Test {
 protected:
  // The font cache belongs to the process: a name an earlier test asked for stays
  // remembered, with its font (read from that test's folder) and without a second log line,
  // and a test that fills the cache's bound would leave later ones unlogged. Each text test
  // starts and ends with an empty cache; no block outlives its test.
  void SetUp() override {
    ClearFontCache();
    work_.WriteFile("fonts/square.mvec", SquareFontImage());
  }
  void TearDown() override { ClearFontCache(); }

  // A block in the square font at size 25, black unless told otherwise.
  std::unique_ptr<TTextBlock> Make(const char* text, int width, int height = 100, int flags = 0,
                                   const TColor& color = TColor(0, 0, 0, 1)) {
    return std::unique_ptr<TTextBlock>(TTextBlock::Create(text, width, height, flags, kFont, kSize, color));
  }

  // Each line's runs as "first-last" byte ranges, lines separated by '|'.
  static std::string Ranges(const TTextBlock& block) {
    std::string out;
    for (int i = 0; i < block.GetLineCount(); ++i) {
      if (i) out += "|";
      const TTextLine& line = block.GetLine(i);
      for (size_t r = 0; r < line.runs.size(); ++r) {
        if (r) out += ",";
        out += std::to_string(line.runs[r].first) + "-" + std::to_string(line.runs[r].last);
      }
    }
    return out;
  }
  // The text each line shows (runs' characters, escapes kept), lines separated by '|'.
  static std::string Shown(const TTextBlock& block) {
    const std::string text = block.GetText().c_str();
    std::string out;
    for (int i = 0; i < block.GetLineCount(); ++i) {
      if (i) out += "|";
      for (const TTextRun& run : block.GetLine(i).runs)
        if (run.last >= run.first) out += text.substr(static_cast<size_t>(run.first), run.last - run.first + 1);
    }
    return out;
  }

  test_support::TempFolder work_;
  test_support::ScopedWorkingFolder inWork_{work_.Path()};
  test_support::LogCapture log_;
};

}  // namespace text_test
