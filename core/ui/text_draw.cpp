// Drawing a laid-out text block through the glyph rasterizer, its links and its bounds.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/app/platform.h"
#include "core/app/platform_record.h"
#include "core/base/int_clamp.h"
#include "core/render/glyph_rasterizer.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/vector_font.h"
#include "core/ui/text_block.h"
#include "core/ui/text_placeholder.h"

namespace {

// Pens and bounds of absurd texts (huge sizes, endless lines, NaN scales) stop at int's ends.
int Nearest(float v) { return RoundToInt(v); }
int Truncated(float v) { return ClampToInt(v); }

// A bound in pixels; a text measured taller than int can hold (or NaN) stays representable.
int ClampedPixel(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -2.0e9f, 2.0e9f));
}

constexpr int kStoredUnits = 128;  // outline coordinates are stored in 1/128 font unit

}  // namespace

void AddOutlinePoint(std::vector<uint8_t>& outline, int command, int x, int y) {
  outline.push_back(static_cast<uint8_t>(command));
  if (command == kVecEnd) return;
  for (int v : {x, y}) {
    const auto stored = static_cast<uint16_t>(static_cast<int16_t>(v * kStoredUnits));
    outline.push_back(static_cast<uint8_t>(stored & 0xFF));
    outline.push_back(static_cast<uint8_t>(stored >> 8));
  }
}

void DrawOutlineRect(TQzMiniVecDraw& draw, int left, int top, int right, int bottom, int x, int y) {
  std::vector<uint8_t> outline;
  outline.push_back(kVecFirstFill);
  outline.push_back(1);
  AddOutlinePoint(outline, kVecMove, left, top);
  AddOutlinePoint(outline, kVecLine, right, top);
  AddOutlinePoint(outline, kVecLine, right, bottom);
  AddOutlinePoint(outline, kVecLine, left, bottom);
  AddOutlinePoint(outline, kVecLine, left, top);
  AddOutlinePoint(outline, kVecEnd, 0, 0);
  draw.DrawGlyph(outline.data(), x, y);
}

bool IsDrawableTextScale(float scale) { return scale > 0.0f && scale <= kMaxTextScale; }

bool IsDrawableTextPlacement(const TVec2& point, float scale) {
  return IsDrawableTextScale(scale) && std::fabs(point.x) <= kMaxTextPosition &&
         std::fabs(point.y) <= kMaxTextPosition;
}

void DrawTextBlock(TTextBlock* block, const TRect& rect, float scale, int gap, float alpha,
                   const std::shared_ptr<TTexture>& target) {
  if (!block) return;
  block->Draw(TVec2(static_cast<float>(rect.left), static_cast<float>(rect.top)), rect.bottom - rect.top, scale, gap,
              alpha, target);
}

void TTextBlock::Draw(const TVec2& origin, int clipHeight, float scale, int gap, float alpha,
                      const std::shared_ptr<TTexture>& target) {
  if (!IsDrawableTextScale(scale)) return;
  TPlatform* platform = TPlatform::GetInstance();
  TQzMiniVecDraw* draw = platform ? platform->GetGlyphRasterizer() : nullptr;
  if (!draw) return;
  TTextDrawView view;
  if (!target) {
    if (TRenderer::Exists()) {
      const TRect viewport = TRenderer::GetInstance()->GetViewport();
      view.viewportOffset = TVec2(static_cast<float>(viewport.left), static_cast<float>(viewport.top));
    }
    if (TPlatformRecord* record = platform->GetRecord()) view.viewScale = record->GetViewScale(&view.scaled);
  }
  TTextTarget destination;
  destination.texture = target.get();
  DrawWith(*draw, destination, view, origin, clipHeight, scale, gap, alpha);
}

void TTextBlock::DrawWith(TQzMiniVecDraw& draw, const TTextTarget& target, const TTextDrawView& view, TVec2 origin,
                          int clipHeight, float scale, int gap, float alpha) {
  // A zero scale would divide by zero below; like a negative, NaN, infinite or absurd one
  // it draws nothing.
  if (!IsDrawableTextScale(scale)) return;
  const float s = scale;
  const float v = view.viewScale;
  const bool scaled = view.scaled && target.IsScreen();
  const float e = scaled ? s * v : s;
  if (target.IsScreen()) origin += view.viewportOffset;

  draw.textureBlend = false;
  draw.textureCopy = false;
  draw.cosine = cosine_;
  draw.sine = sine_;

  float lineY = scaledDrawing_ ? static_cast<float>(topAnchor_) / s + verticalOffset_
                               : verticalOffset_ * s + static_cast<float>(topAnchor_);
  int first = static_cast<int>(firstVisibleLine_);
  origin.y -= static_cast<float>(fontSize_) * (firstVisibleLine_ - static_cast<float>(first)) * s;
  const char* text = text_.c_str();
  const int length = text_.length();

  for (int i = std::max(first, 0); i < static_cast<int>(lines_.size()); ++i) {
    const TTextLine& line = *lines_[static_cast<size_t>(i)];
    const float bottom = scaledDrawing_ ? (static_cast<float>(fontSize_) + lineY) * s
                                        : static_cast<float>(line.height) * s + lineY;
    if (bottom < 0.0f || bottom > static_cast<float>(clipHeight)) {
      lineY += (static_cast<float>(line.height) + static_cast<float>(gap));
      continue;
    }
    bool italic = false;
    float penX = 0.0f, penY = 0.0f;
    for (const TTextRun& run : line.runs) {
      TVecFont* font = run.font;
      if (!font) continue;
      const bool hovered = hoverLink_.length() > 0 && hoverLink_ == run.linkId;
      const TColor& colour = hovered ? run.linkColor : run.color;

      draw.slant = run.italic;
      draw.strokeWidths = {0.0f, 0.0f};
      const bool outlined = run.outlineSize != 0.0f;
      if (outlined) {
        draw.strokeWidths[0] = run.outlineSize;
        draw.SetColour(TQzMiniVecDraw::kFirstStroke, run.outlineColor, alpha);
      }
      if (run.bold || font->GetFlag()) {
        const float bold = static_cast<float>(run.size) * s * 0.0125f * font->GetFixedValue();
        if (!outlined) {
          draw.strokeWidths[0] = bold;
          draw.SetColour(TQzMiniVecDraw::kFirstStroke, colour, alpha);
        } else {
          draw.strokeWidths[1] = bold;
          draw.SetColour(TQzMiniVecDraw::kSecondStroke, colour, alpha);
          draw.strokeWidths[0] += bold;
        }
      }
      if (scaled) {
        draw.strokeWidths[0] *= v;
        draw.strokeWidths[1] *= v;
      }

      float x = static_cast<float>(line.originX) + line.fractionX * s;
      float y = (static_cast<float>(line.ascent) * 0.25f + lineY) * s;
      if (sine_ != 0.0f) {
        const float dx = x - static_cast<float>(rotationX_), dy = y - static_cast<float>(rotationY_);
        x = static_cast<float>(rotationX_) + dx * cosine_ - dy * sine_;
        y = static_cast<float>(rotationY_) + dx * sine_ + dy * cosine_;
      }
      if (scaled) {
        x = static_cast<float>(Truncated(v * origin.x + 0.5f)) + x * v;
        y = static_cast<float>(Truncated(v * origin.y + 0.5f)) + y * v;
      } else {
        x += origin.x;
        y += origin.y;
      }
      const bool begun = target.pixels ? draw.Begin(x, y, target.pixels) : draw.Begin(x, y, target.texture);
      if (!begun) continue;
      draw.SetColour(TQzMiniVecDraw::kTextColour, colour, alpha);

      if (run.italic != italic) {
        const float extent = italic ? font->GetTop() : font->GetBottom();
        const float shift = run.scale * e / 3.0f * extent;
        penX += shift * cosine_;
        penY += shift * sine_;
        italic = run.italic;
      }
      const float startX = penX, startY = penY;
      float advances = 0.0f;
      std::vector<uint8_t> placeholder;  // made for the run's first character no font has
      for (int c = run.first; c <= run.last && c < length; ++c) {
        if (text[c] == '\\' && c + 1 < length) ++c;
        const uint32_t code = Utf8DecodeAt(text, length, c);
        const int glyph = font->FindGlyph(code);
        float advance = 0.0f;
        draw.scaleX = e * run.scale;
        if (glyph >= 0) {
          draw.scaleY = font->GetGlyphScale(glyph) * draw.scaleX;
          draw.DrawGlyph(font->GetGlyphOutline(glyph), Nearest(penX), Truncated(penY));
          advance = font->GetGlyphAdvance(glyph);
        } else if (DrawsAsPlaceholder(code)) {
          // The layout found the character in neither font and gave it the box's room.
          if (placeholder.empty()) placeholder = PlaceholderOutline(*font);
          draw.scaleY = draw.scaleX;
          draw.DrawGlyph(placeholder.data(), Nearest(penX), Truncated(penY));
          advance = PlaceholderMetrics(*font).advance;
        } else {
          continue;
        }
        penX += advance * run.scale * e * cosine_;
        penY += advance * run.scale * e * sine_;
        advances += advance;
      }
      if (run.tabPosition != 0) {
        penX = static_cast<float>(run.tabPosition) * cosine_;
        penY = static_cast<float>(run.tabPosition) * sine_;
      }
      if (run.cursor) {
        draw.scaleX = 1.0f;
        draw.scaleY = run.scale * e;
        DrawOutlineRect(draw, 0, Nearest(-font->GetTop()), 3, Nearest(font->GetBottom()), Nearest(penX),
                        Truncated(penY));
      }
      if (run.underline) {
        draw.slant = false;
        draw.strokeWidths = {0.0f, 0.0f};
        draw.scaleX = run.scale * e * advances;
        draw.scaleY = 1.0f;
        DrawOutlineRect(draw, 0, 8, 1, 11, Nearest(startX), Truncated(startY));
      }
    }
    lineY += (static_cast<float>(line.height) + static_cast<float>(gap));
  }
  draw.Flush();
}

str TTextBlock::LinkAt(const TVec2& point, int gap) const {
  float y = static_cast<float>(topAnchor_) + verticalOffset_;
  for (int i = std::max(static_cast<int>(firstVisibleLine_), 0); i < static_cast<int>(lines_.size()); ++i) {
    const TTextLine& line = *lines_[static_cast<size_t>(i)];
    if (y - static_cast<float>(gap) <= point.y && point.y < y + static_cast<float>(line.height)) {
      for (const TTextRun& run : line.runs) {
        const float left = static_cast<float>(line.originX) + static_cast<float>(run.startX) + line.fractionX;
        const float right = static_cast<float>(line.originX) + static_cast<float>(run.endX) + line.fractionX;
        if (left <= point.x && point.x < right) return run.linkId;
      }
    }
    y += (static_cast<float>(line.height) + static_cast<float>(gap));
  }
  return str("");
}

bool TTextBlock::SetHoverPoint(const std::optional<TVec2>& point, int gap) {
  const str link = point ? LinkAt(*point, gap) : str("");
  if (link == hoverLink_) return false;
  hoverLink_ = link;
  return true;
}

void TTextBlock::GetBounds(TRect& rect, float scale) const {
  bool any = false;
  float left = 0.0f, right = 0.0f;
  for (int i = std::max(static_cast<int>(firstVisibleLine_), 0); i < static_cast<int>(lines_.size()); ++i) {
    const TTextLine& line = *lines_[static_cast<size_t>(i)];
    if (line.runs.empty()) continue;
    const float l = static_cast<float>(line.originX) + scale * static_cast<float>(line.runs.front().startX) +
                    scale * line.fractionX;
    const float r = static_cast<float>(line.originX) + scale * static_cast<float>(line.runs.back().endX) +
                    scale * line.fractionX;
    if (!any || l < left) left = l;
    if (!any || r > right) right = r;
    any = true;
  }
  rect.left = ClampedPixel(left);
  rect.right = ClampedPixel(right);
  rect.top = AddClamped(topAnchor_, ClampedPixel(scale * verticalOffset_));
  rect.bottom = ClampedPixel(scale * static_cast<float>(totalHeight_) + static_cast<float>(rect.top));
}
