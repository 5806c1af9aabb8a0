// The font converter's output read back by the engine's vector font reader, and the fonts
// converted into assets/fonts.

#include "tools/font-converter/font_converter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "core/render/vector_font.h"
#include "tests/support/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr const char* kSansFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Walks an outline: it must start with the text-colour fill, hold only known commands and
// finish with the end command. Answers the number of commands, or -1 when malformed.
int CountCommands(const uint8_t* p) {
  static const int kLength[] = {0, 1, 2, 2, 5, 5, 9, 4};
  if (p[0] != kVecFirstFill || p[1] != 1) return -1;
  int count = 0;
  for (;; ++count) {
    if (*p == kVecEnd) return count;
    if (*p == 0 || *p > kVecEnd) return -1;
    p += kLength[*p];
  }
}

int RunConverter(const std::string& arguments) {
  const std::string command = std::string(FONT_CONVERTER_PATH) + " " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FontConverterTest, ConvertedFontLoadsWithSensibleMetrics) {
  std::string error;
  TVecFont font(font_converter::ConvertFont(kSansFontPath, font_converter::DefaultCharacterSet(), error));
  ASSERT_GT(font.GetGlyphCount(), 300) << error;

  // One font unit is 1/100 em: capitals of this face stand about 73 units tall.
  EXPECT_NEAR(font.GetTop(), 72.9, 0.5);
  EXPECT_GT(font.GetBottom(), 15.0f);
  EXPECT_LT(font.GetBottom(), 30.0f);
  const int w = font.FindGlyph('W');
  ASSERT_GE(w, 0);
  EXPECT_NEAR(font.GetGlyphAdvance(w), 98.9, 0.5);
  EXPECT_LT(font.GetGlyphLeft(w), font.GetGlyphRight(w));

  const int space = font.FindGlyph(' ');
  ASSERT_GE(space, 0);
  EXPECT_EQ(CountCommands(font.GetGlyphOutline(space)), 1);  // only the fill choice
  EXPECT_GE(font.FindGlyph(0x20AC), 0);
  EXPECT_EQ(font.FindGlyph(0x4E00), -1);

  for (uint32_t code : {uint32_t('W'), uint32_t('o'), uint32_t('g'), 0xC9u, 0x20ACu}) {
    const int glyph = font.FindGlyph(code);
    ASSERT_GE(glyph, 0) << code;
    EXPECT_GT(CountCommands(font.GetGlyphOutline(glyph)), 3) << code;
  }
  EXPECT_EQ(font.GetGlyphScale(w), 1.0f);
  EXPECT_LT(font.GetGlyphScale(font.FindGlyph(0xC9)), 1.0f);  // the accent reaches above the cell
}

TEST(FontConverterTest, FailuresGiveNoImage) {
  test_support::TempFolder temp;
  temp.WriteFile("broken.ttf", "not a font at all");
  struct Case {
    std::string path;
    std::vector<uint32_t> codes;
  };
  const Case cases[] = {
      {temp.Join("missing.ttf"), font_converter::DefaultCharacterSet()},
      {temp.Join("broken.ttf"), font_converter::DefaultCharacterSet()},
      {kSansFontPath, {0x4E00}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(font_converter::ConvertFont(c.path, c.codes, error).empty()) << c.path;
    EXPECT_FALSE(error.empty()) << c.path;
  }
}

TEST(FontConverterTest, CommandLineWritesTheFont) {
  test_support::TempFolder temp;
  EXPECT_EQ(RunConverter(""), 2);
  EXPECT_EQ(RunConverter("'" + temp.Join("missing.ttf") + "' '" + temp.Join("x.mvec") + "'"), 1);
  ASSERT_EQ(RunConverter(std::string(kSansFontPath) + " '" + temp.Join("sans.mvec") + "'"), 0);
  TVecFont font(Bytes(test_support::ReadWholeFile(temp.Join("sans.mvec")).value_or("")));
  EXPECT_GT(font.GetGlyphCount(), 300);
}

TEST(FontConverterTest, CommittedFontsLoad) {
  for (const char* name : {"default.mvec", "rounded_sans.mvec"}) {
    const auto bytes = test_support::ReadWholeFile(std::string(FH_SOURCE_DIR) + "/assets/fonts/" + name);
    ASSERT_TRUE(bytes.has_value()) << name;
    TVecFont font(Bytes(*bytes));
    EXPECT_GT(font.GetGlyphCount(), 300) << name;
    EXPECT_GT(font.GetTop(), 60.0f) << name;
    for (uint32_t code = 0x21; code < 0x7F; ++code) EXPECT_GE(font.FindGlyph(code), 0) << name << " " << code;
  }
}

// Players type their names in their own alphabets; a letter missing from the shipped fonts
// would show as a box. A font regenerated from a source with fewer letters fails here.
TEST(FontConverterTest, CommittedFontsCarryTheLettersOfEuropesAlphabets) {
  struct Letters {
    const char* alphabet;
    uint32_t first;
    uint32_t last;
  };
  const Letters kLetters[] = {
      {"Latin-1 letters (French, German, Nordic, Spanish...)", 0xC0, 0xFF},
      {"Latin Extended-A (Polish, Czech, Hungarian, Baltic, Turkish...)", 0x100, 0x148},
      // U+0149, an apostrophe and n in one, is deprecated and written as two characters.
      {"Latin Extended-A after the deprecated U+0149", 0x14A, 0x17F},
      {"Romanian comma below", 0x218, 0x21B},
      {"Greek capitals", 0x391, 0x3A1},
      {"Greek capitals after the gap", 0x3A3, 0x3A9},
      {"Greek small letters with accents", 0x3AC, 0x3CE},
      {"Cyrillic (Russian, Ukrainian, Belarusian, Serbian, Bulgarian...)", 0x400, 0x45F},
      {"Ukrainian ghe with upturn", 0x490, 0x491},
  };
  for (const char* name : {"default.mvec", "rounded_sans.mvec"}) {
    const auto bytes = test_support::ReadWholeFile(std::string(FH_SOURCE_DIR) + "/assets/fonts/" + name);
    ASSERT_TRUE(bytes.has_value()) << name;
    TVecFont font(Bytes(*bytes));
    for (const Letters& letters : kLetters)
      for (uint32_t code = letters.first; code <= letters.last; ++code)
        EXPECT_GE(font.FindGlyph(code), 0) << name << ": " << letters.alphabet << ", U+" << std::hex << code;
  }
}

}  // namespace
