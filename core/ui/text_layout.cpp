#include "core/ui/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/base/int_clamp.h"
#include "core/base/log.h"
#include "core/render/vector_font.h"
#include "core/ui/text_font_cache.h"
#include "core/ui/text_placeholder.h"

namespace {

// Pens of absurd texts (huge sizes, endless lines) run past int: they stop at its ends.
int Nearest(float v) { return RoundToInt(v); }
int QuarterToPixels(float quarters) { return ClampToInt(quarters) / 4; }

// Sizes come from markup and from callers: beyond this a glyph is larger than any screen,
// and the pixel arithmetic below stays inside int.
constexpr int kLargestFontSize = 10000;

// The line being built. The pen and every x here are in quarter pixels.
struct LineState {
  float pen = 0.0f;
  bool firstGlyph = true;
  bool italic = false;  // the slant the pen has been shifted for
  float carry = 0.0f;   // what the last glyph's ink overshot its advance by, owed to the next
  float firstOutline = 0.0f, lastOutline = 0.0f;
  float firstOffset = 0.0f;  // moves the first glyph's ink to the line's start
  float xAtSpace = 0.0f;     // the pen before the last space; 0 while there is none
  int breakPos = 0;          // the last space's index
  int pad = 0;               // from br tags, added to the line's height
  int characters = 0;        // characters read on this line
  bool done = false;
  bool alignmentTag = false;  // an alignment tag ended the line
};

// The run being read.
struct RunState {
  TTextRun run;
  int glyphs = 0;       // what the run holds that gives it a height
  float shift = 0.0f;   // the italic shift of its start, taken back by a cursor tag before any character
};

// The glyph a character is drawn with, or the news that another font should draw it.
struct GlyphChoice {
  bool otherFont = false;
  int glyph = -1;  // in the run's font; -1 when it has none
};

enum class Step { kGoOn, kRunEnds };

class LineBreaker {
 public:
  LineBreaker(const str& text, TMarkupState& markup, int boxWidth, TLineAlignment blockAlignment, bool legacyWrap)
      : text_(text.c_str()),
        length_(text.length()),
        markup_(markup),
        boxWidth_(boxWidth),
        blockAlignment_(blockAlignment),
        legacyWrap_(legacyWrap),
        fallback_(GetFont(str("fonts/default.mvec"))) {}

  TTextLayout LayOut() {
    TTextLayout layout;
    while (pos_ < length_) {
      layout.lines.push_back(BuildLine());
      layout.totalHeight = AddClamped(layout.totalHeight, layout.lines.back()->height);
    }
    return layout;
  }

 private:
  // Lines ------------------------------------------------------------------------------------

  std::shared_ptr<TTextLine> BuildLine() {
    auto line = std::make_shared<TTextLine>();
    line_ = LineState();
    line_.breakPos = pos_;
    while (!line_.done && pos_ < length_) {
      RunState run = OpenRun();
      ReadRun(run, *line);
      CloseRun(run, *line);
    }
    line->height = AddClamped(line->height, line_.pad);
    PlaceLine(*line);
    // An alignment tag takes effect from the next line on.
    if (line_.alignmentTag) lineAlignment_ = markup_.TopAlignment();
    return line;
  }

  // Sets the line's origin for the alignment in force: the innermost alignment tag's, else
  // the block's.
  void PlaceLine(TTextLine& line) const {
    const int width = Nearest(line_.pen) / 4;
    const int alignment = lineAlignment_ >= 0 ? lineAlignment_ : blockAlignment_;
    if (alignment == kLineCenter) {
      line.originX = boxWidth_ / 2;
      line.fractionX = -static_cast<float>(width) * 0.5f;
    } else if (alignment == kLineRight) {
      line.originX = ClampToInt(static_cast<double>(boxWidth_) - Nearest(line_.lastOutline) - 1);
      line.fractionX = -static_cast<float>(width);
    } else {
      line.originX = Nearest(line_.firstOutline);
      line.fractionX = 0.0f;
    }
    line.fractionX += line_.firstOffset * 0.25f + 0.5f;
  }

  // Runs -------------------------------------------------------------------------------------

  // A run at the position in the style the markup has reached.
  RunState OpenRun() {
    RunState state;
    TTextRun& run = state.run;
    const TFontStyle& style = markup_.Top();
    TVecFont* font = GetFont(style.face);
    if (fallbackInUse_) {
      run.primaryFont = font;
      font = fallback_;
    }
    run.font = font;
    run.size = std::clamp(style.size, -kLargestFontSize, kLargestFontSize);
    if (font && font->GetTop() + font->GetBottom() != 0.0f) {
      run.scale = VecFontInnerFraction() * static_cast<float>(run.size) * 4.0f / (font->GetTop() + font->GetBottom());
      run.ascent = static_cast<int>((font->GetPaddedExtent(true) + font->GetTop()) * run.scale);
    }
    run.color = style.color;
    run.bold = markup_.bold;
    run.italic = markup_.italic;
    run.underline = markup_.underline;
    run.first = pos_;
    run.linkId = markup_.linkId;
    run.linkColor = markup_.linkColor;
    run.outlineSize = markup_.outlineSize;
    run.outlineColor = markup_.outlineColor;
    run.startX = QuarterToPixels(line_.pen);
    if (run.italic != line_.italic) {
      // Slanted glyphs lean out of their advance: where the slant starts or ends, the pen
      // moves on by a third of the font's extent below or above the baseline.
      const float extent = font ? (line_.italic ? font->GetTop() : font->GetBottom()) : 0.0f;
      state.shift = run.scale / 3.0f * extent;
      line_.pen += state.shift;
      line_.italic = run.italic;
    }
    return state;
  }

  // Reads until a tag, the end of the line or text, or a change of font ends the run.
  void ReadRun(RunState& state, TTextLine& line) {
    for (;;) {
      if (pos_ >= length_) {
        if (state.run.last == -2) state.run.last = pos_ - 1;
        return;
      }
      if (ReadTag(state)) return;
      if (ReadCharacter(state, line) == Step::kRunEnds) return;
    }
  }

  void CloseRun(RunState& state, TTextLine& line) {
    TTextRun& run = state.run;
    if (run.last == -2) run.last = pos_ - 1;
    run.endX = QuarterToPixels(line_.pen);
    if (state.glyphs == 0) run.size = run.ascent = 0;
    line.height = std::max(line.height, run.size);
    line.ascent = std::max(line.ascent, run.ascent);
    line.runs.push_back(std::move(run));
  }

  // Tags and characters ----------------------------------------------------------------------

  // Applies the tag at the position to the markup; false when none starts there. A tag
  // always ends the run.
  bool ReadTag(RunState& state) {
    TTagEffect effect;
    effect.pad = line_.pad;
    if (text_[pos_] != '<' || !ParseMarkupTag(text_ + pos_, markup_, effect)) return false;
    if (effect.cursor) {
      line_.pen -= state.shift;
      ++state.glyphs;
    } else if (effect.lineDone && !effect.alignmentChanged) {
      ++state.glyphs;  // a line ended by br or /p is as high as its font even when empty
    }
    state.run.last = pos_ - 1;
    pos_ += effect.consumed;
    state.run.cursor = effect.cursor;
    line_.pad = std::clamp(effect.pad, -kLargestFontSize, kLargestFontSize);
    if (effect.lineDone) line_.done = true;
    if (effect.alignmentChanged) line_.alignmentTag = true;
    if (effect.tabPosition != 0) {
      state.run.tabPosition = effect.tabPosition;
      line_.pen = static_cast<float>(effect.tabPosition);
    }
    return true;
  }

  Step ReadCharacter(RunState& state, TTextLine& line) {
    const int start = pos_;
    int index = pos_;
    if (text_[index] == '\\' && index + 1 < length_) ++index;  // the escaped character stands for itself
    const uint32_t code = Utf8DecodeAt(text_, length_, index);
    const int next = index + 1;
    if (code == '\n' && index == start) {
      // The line break counts as a glyph: a line holding only it is as high as its font,
      // like a line ended by a break tag.
      ++state.glyphs;
      state.run.last = start - 1;
      pos_ = next;
      line_.done = true;
      return Step::kRunEnds;
    }
    ++state.glyphs;
    ++line_.characters;
    if (code == ' ') {
      line_.breakPos = start;
      line_.xAtSpace = line_.pen;
    }
    const float penBefore = line_.pen;

    const GlyphChoice choice = ChooseGlyph(state.run, code);
    if (choice.otherFont) {
      // The next run reads the character again, from the other font.
      --state.glyphs;
      --line_.characters;
      state.run.last = start - 1;
      return Step::kRunEnds;
    }
    if (choice.glyph >= 0) {
      const TVecFont& font = *state.run.font;
      AdvancePen(state.run, font.GetGlyphAdvance(choice.glyph), font.GetGlyphLeft(choice.glyph),
                 font.GetGlyphRight(choice.glyph));
    } else if (state.run.font && DrawsAsPlaceholder(code)) {
      const TPlaceholderMetrics box = PlaceholderMetrics(*state.run.font);
      AdvancePen(state.run, box.advance, box.left, box.right);
    }
    pos_ = next;
    state.shift = 0.0f;

    if (Overflows()) {
      BreakLine(state, line, start, index, penBefore);
      return Step::kRunEnds;
    }
    if (pos_ >= length_) {
      state.run.last = index;
      return Step::kRunEnds;
    }
    return Step::kGoOn;
  }

  // A run drawing from the fallback font gives a character back to the font the markup asked
  // for as soon as that font has it; a run in its own font hands a character it lacks to
  // the fallback font when that one has it. A character in neither font stays in the run
  // and is drawn as the placeholder box (controls take no room).
  GlyphChoice ChooseGlyph(const TTextRun& run, uint32_t code) {
    GlyphChoice choice;
    if (!run.font) {
      DebugLog("ERROR: FONT missing in text when attempting to render string %s.", text_);
      return choice;
    }
    if (run.primaryFont && run.primaryFont->FindGlyph(code) >= 0) {
      fallbackInUse_ = false;
      choice.otherFont = true;
      return choice;
    }
    choice.glyph = run.font->FindGlyph(code);
    if (choice.glyph < 0 && fallback_ && fallback_ != run.font && fallback_->FindGlyph(code) >= 0) {
      fallbackInUse_ = true;
      choice.otherFont = true;
    }
    return choice;
  }

  // Moves the pen past a glyph of these metrics (font units). A glyph whose ink reaches past
  // its advance moves the pen to the ink's end and owes the difference to the next glyph: the
  // overflow test sees the ink, and the next glyph still sits at the advance.
  void AdvancePen(const TTextRun& run, float advance, float left, float right) {
    line_.pen += line_.carry;
    if (advance < right) {
      line_.pen += right * run.scale;
      line_.carry = (advance - right) * run.scale;
    } else {
      line_.pen += advance * run.scale;
      line_.carry = 0.0f;
    }
    if (line_.firstGlyph) {
      line_.firstOffset = 4.0f - left * run.scale;
      line_.pen += line_.firstOffset;
      line_.firstOutline = run.outlineSize;
      line_.firstGlyph = false;
    }
    line_.lastOutline = run.outlineSize;
  }

  // Line breaks ------------------------------------------------------------------------------

  bool Overflows() const {
    // In 64 bits: a box as wide as a layout code allows has more quarter pixels than an int.
    return Nearest((line_.firstOutline + 1.0f + line_.lastOutline) * 4.0f + line_.pen) > int64_t{boxWidth_} * 4;
  }

  // The character just read (from `start` to `index`) overflowed the box.
  void BreakLine(RunState& state, TTextLine& line, int start, int index, float penBefore) {
    line_.done = true;
    if (line_.xAtSpace == 0.0f)
      BreakInsideWord(state, start, index, penBefore);
    else
      BreakAtLastSpace(state, line);
  }

  // No space to break at: the overflowing character starts the next line (in legacy mode it
  // stays on this one). The first character of a line always stays.
  void BreakInsideWord(RunState& state, int start, int index, float penBefore) {
    if (line_.characters > 1 && !legacyWrap_) {
      pos_ = start;
      line_.pen = penBefore;
      state.run.last = start - 1;
      --state.glyphs;
    } else {
      state.run.last = index;
    }
  }

  // The line ends before its last space, which is drawn on neither line; what follows the
  // space, tags included, is read again for the next line. Height and ascent keep what runs
  // taken back had added.
  void BreakAtLastSpace(RunState& state, TTextLine& line) {
    pos_ = line_.breakPos + 1;
    line_.pen = line_.xAtSpace;
    if (line_.breakPos >= state.run.first) {
      state.run.last = line_.breakPos - 1;
      return;
    }
    // The space lies in an earlier run: the runs after it go, the one holding it ends
    // before it, and this run is left empty.
    auto& runs = line.runs;
    while (!runs.empty() && runs.back().first > line_.breakPos) runs.pop_back();
    if (!runs.empty()) {
      runs.back().last = line_.breakPos - 1;
      runs.back().endX = QuarterToPixels(line_.xAtSpace);
    }
    state.run.last = state.run.first - 1;
  }

  const char* text_;
  int length_;
  TMarkupState& markup_;
  int boxWidth_;
  TLineAlignment blockAlignment_;
  bool legacyWrap_;
  TVecFont* fallback_;
  bool fallbackInUse_ = false;
  int lineAlignment_ = -1;  // from alignment tags; -1 while none is open
  int pos_ = 0;
  LineState line_;
};

}  // namespace

TTextLayout LayOutText(const str& text, TMarkupState& markup, int boxWidth, TLineAlignment blockAlignment,
                       bool legacyWrap) {
  return LineBreaker(text, markup, boxWidth, blockAlignment, legacyWrap).LayOut();
}
