#include "core/ui/text_block.h"

#include <algorithm>
#include <cmath>

#include "core/app/platform.h"
#include "core/app/settings.h"
#include "core/render/vector_font.h"
#include "core/base/log.h"
#include "core/ui/text_font_cache.h"

namespace {

int Nearest(float v) { return static_cast<int>(v >= 0 ? v + 0.5f : v - 0.5f); }
int QuarterToPixels(float quarters) { return static_cast<int>(quarters) / 4; }
bool NearlyEqual(float a, float b) { return std::fabs(a - b) < 0.0001f; }

}  // namespace

TTextBlock::TTextBlock() {
  str mode = TPlatform::GetConfig(setting::kTextSpriteRender, "");
  scaledDrawing_ = mode.ToInt() > 0;
}

TTextBlock* TTextBlock::Create(const str& text, int width, int height, int flags, const char* fontName, int size,
                               const TColor& color) {
  auto* block = new TTextBlock();
  block->flags_ = flags;
  block->SetFont(fontName);
  block->fontSize_ = size;
  block->color_ = color;
  block->boxWidth_ = width;
  block->boxHeight_ = height;
  block->text_ = text;
  block->Layout();
  return block;
}

void DeleteTextBlock(TTextBlock* block) { delete block; }

void TTextBlock::SetText(const str& text) {
  if (text == text_) return;
  text_ = text;
  Layout();
}

void TTextBlock::SetSize(int width, int height) {
  if (width == boxWidth_ && height == boxHeight_) return;
  boxWidth_ = width;
  boxHeight_ = height;
  Layout();
}

void TTextBlock::SetFontSize(int size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  Layout();
}

void TTextBlock::SetFlags(int flags) {
  if (flags == flags_) return;
  flags_ = flags;
  Layout();
}

void TTextBlock::SetFont(const char* name) {
  const str wanted = (name && *name) ? str(name) : str("__DEFAULT");
  if (wanted == fontName_) return;
  fontName_ = wanted;
  Layout();
}

void TTextBlock::SetColor(const TColor& color) {
  if (color == color_) return;
  color_ = color;
  Layout();
}

void TTextBlock::SetRotation(float degrees, int originX, int originY) {
  const double radians = degrees * M_PI / 180.0;
  cosine_ = static_cast<float>(std::cos(radians));
  sine_ = static_cast<float>(std::sin(radians));
  if (NearlyEqual(cosine_, 1.0f) && NearlyEqual(sine_, 0.0f)) {
    cosine_ = 1.0f;
    sine_ = 0.0f;
  }
  rotationX_ = originX;
  rotationY_ = originY;
  Layout();
}

int TTextBlock::GetScrollLimit(float scale, int gap) const {
  float sum = 0.0f;
  for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i) {
    sum += static_cast<float>(lines_[static_cast<size_t>(i)]->height + gap) * scale;
    if (sum > static_cast<float>(boxHeight_)) return i + 1;
  }
  return 0;
}

namespace {

// The state of the line being built.
struct LineBuild {
  float pen = 0.0f;
  bool firstGlyph = true;
  bool italic = false;
  float carry = 0.0f;
  float firstOutline = 0.0f, lastOutline = 0.0f;
  float firstOffset = 0.0f;
  float xAtSpace = 0.0f;
  int breakPos = 0;
  int pad = 0;
  int characters = 0;  // characters read on this line
  bool done = false;
  bool alignmentTag = false;
};

}  // namespace

void TTextBlock::Layout() {
  ++layoutCount_;
  lines_.clear();
  markup_ = TMarkupState();
  markup_.styles[0] = TFontStyle{fontName_, fontSize_, color_};
  int lineAlignment = -1;
  TVecFont* fallback = GetFont("fonts/default.mvec");
  bool fallbackInUse = false;
  const char* text = text_.c_str();
  const int length = text_.length();
  const bool legacy = IsLegacyLineWrapOn();
  int pos = 0;
  int total = 0;

  while (pos < length) {
    auto line = std::make_shared<TTextLine>();
    LineBuild b;
    b.breakPos = pos;

    while (!b.done && pos < length) {
      TTextRun run;
      const TFontStyle& style = markup_.Top();
      TVecFont* font = GetFont(style.face);
      if (fallbackInUse) {
        run.primaryFont = font;
        font = fallback;
      }
      run.font = font;
      run.size = style.size;
      if (font && font->GetTop() + font->GetBottom() != 0.0f) {
        run.scale = VecFontInnerFraction() * static_cast<float>(run.size) * 4.0f / (font->GetTop() + font->GetBottom());
        run.ascent = static_cast<int>((font->GetPaddedExtent(true) + font->GetTop()) * run.scale);
      }
      run.color = style.color;
      run.bold = markup_.bold;
      run.italic = markup_.italic;
      run.underline = markup_.underline;
      run.first = pos;
      run.linkId = markup_.linkId;
      run.linkColor = markup_.linkColor;
      run.outlineSize = markup_.outlineSize;
      run.outlineColor = markup_.outlineColor;
      run.startX = QuarterToPixels(b.pen);
      float shift = 0.0f;
      if (run.italic != b.italic) {
        const float extent = font ? (b.italic ? font->GetTop() : font->GetBottom()) : 0.0f;
        shift = run.scale / 3.0f * extent;
        b.pen += shift;
        b.italic = run.italic;
      }
      int glyphs = 0;

      for (;;) {
        if (pos >= length) {
          if (run.last == -2) run.last = pos - 1;
          break;
        }
        TTagEffect effect;
        effect.pad = b.pad;
        if (text[pos] == '<' && ParseMarkupTag(text + pos, markup_, effect)) {
          if (effect.cursor) {
            b.pen -= shift;
            ++glyphs;
          } else if (effect.lineDone && !effect.alignmentChanged) {
            ++glyphs;
          }
          run.last = pos - 1;
          pos += effect.consumed;
          run.cursor = effect.cursor;
          b.pad = effect.pad;
          if (effect.lineDone) b.done = true;
          if (effect.alignmentChanged) b.alignmentTag = true;
          if (effect.tabPosition != 0) {
            run.tabPosition = effect.tabPosition;
            b.pen = static_cast<float>(effect.tabPosition);
          }
          break;
        }

        const int start = pos;
        int index = pos;
        if (text[index] == '\\' && index + 1 < length) ++index;
        const uint32_t code = Utf8DecodeAt(text, length, index);
        const int next = index + 1;
        if (code == '\n' && index == start) {
          run.last = start - 1;
          pos = next;
          b.done = true;
          break;
        }
        ++glyphs;
        ++b.characters;
        if (code == ' ') {
          b.breakPos = start;
          b.xAtSpace = b.pen;
        }
        const float penBefore = b.pen;

        if (!font) {
          DebugLog("ERROR: FONT missing in text when attempting to render string %s.", text);
        } else if (run.primaryFont && run.primaryFont->FindGlyph(code) >= 0) {
          fallbackInUse = false;
          --glyphs;
          --b.characters;
          run.last = start - 1;
          break;
        } else {
          const int glyph = font->FindGlyph(code);
          if (glyph < 0 && fallback && fallback != font && fallback->FindGlyph(code) >= 0) {
            fallbackInUse = true;
            --glyphs;
            --b.characters;
            run.last = start - 1;
            break;
          }
          if (glyph >= 0) {
            b.pen += b.carry;
            const float advance = font->GetGlyphAdvance(glyph);
            const float right = font->GetGlyphRight(glyph);
            if (advance < right) {
              b.pen += right * run.scale;
              b.carry = (advance - right) * run.scale;
            } else {
              b.pen += advance * run.scale;
              b.carry = 0.0f;
            }
            if (b.firstGlyph) {
              b.firstOffset = 4.0f - font->GetGlyphLeft(glyph) * run.scale;
              b.pen += b.firstOffset;
              b.firstOutline = run.outlineSize;
              b.firstGlyph = false;
            }
            b.lastOutline = run.outlineSize;
          }
        }
        pos = next;
        shift = 0.0f;

        if (Nearest((b.firstOutline + 1.0f + b.lastOutline) * 4.0f + b.pen) > boxWidth_ * 4) {
          b.done = true;
          if (b.xAtSpace == 0.0f) {
            // No space to break at: the first character of a line always stays.
            if (b.characters > 1 && !legacy) {
              pos = start;
              b.pen = penBefore;
              run.last = start - 1;
              --glyphs;
            } else {
              run.last = index;
            }
          } else {
            pos = b.breakPos + 1;  // the space itself is drawn on neither line
            b.pen = b.xAtSpace;
            if (b.breakPos >= run.first) {
              run.last = b.breakPos - 1;
            } else {
              auto& runs = line->runs;
              while (!runs.empty() && runs.back().first > b.breakPos) runs.pop_back();
              if (!runs.empty()) {
                runs.back().last = b.breakPos - 1;
                runs.back().endX = QuarterToPixels(b.xAtSpace);
              }
              run.last = run.first - 1;
            }
          }
          break;
        }
        if (pos >= length) {
          run.last = index;
          break;
        }
      }

      if (run.last == -2) run.last = pos - 1;
      run.endX = QuarterToPixels(b.pen);
      if (glyphs == 0) run.size = run.ascent = 0;
      line->height = std::max(line->height, run.size);
      line->ascent = std::max(line->ascent, run.ascent);
      line->runs.push_back(std::move(run));
    }

    line->height += b.pad;
    const int w = Nearest(b.pen) / 4;
    int alignment = lineAlignment;
    if (alignment < 0) alignment = (flags_ & kCenterX) ? 1 : (flags_ & kAlignRight) ? 2 : 0;
    if (alignment == 1) {
      line->originX = boxWidth_ / 2;
      line->fractionX = -static_cast<float>(w) * 0.5f;
    } else if (alignment == 2) {
      line->originX = boxWidth_ - Nearest(b.lastOutline) - 1;
      line->fractionX = -static_cast<float>(w);
    } else {
      line->originX = Nearest(b.firstOutline);
      line->fractionX = 0.0f;
    }
    line->fractionX += b.firstOffset * 0.25f + 0.5f;
    if (b.alignmentTag) lineAlignment = markup_.TopAlignment();
    total += line->height;
    lines_.push_back(std::move(line));
  }

  if (flags_ & kCenterY) {
    topAnchor_ = boxHeight_ / 2;
    verticalOffset_ = -static_cast<float>(total) * 0.5f;
  } else if (flags_ & kAlignBottom) {
    topAnchor_ = boxHeight_;
    verticalOffset_ = -static_cast<float>(total);
  } else {
    topAnchor_ = 0;
    verticalOffset_ = 0.0f;
  }
  totalHeight_ = total;
}
