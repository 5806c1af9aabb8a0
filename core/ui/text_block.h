#pragma once
// TTextBlock: a UTF-8 string with inline markup laid out into lines of runs inside a box.
// Every setter that changes something lays the text out again; drawing, link hit tests
// and bounds read the laid-out lines (text_draw.cpp). The markup language is described in
// text_markup.h.

#include <memory>
#include <optional>
#include <vector>

#include "core/app/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vector.h"
#include "core/ui/text_layout.h"
#include "core/ui/text_markup.h"

class TTexture;
class TQzMiniVecDraw;
struct TGlyphTarget;

// Where drawing lands and how the platform scales it; filled from the renderer and the
// platform record by Draw, given directly by tests.
struct TTextDrawView {
  TVec2 viewportOffset;
  float viewScale = 1.0f;
  bool scaled = false;
};

// Where the glyphs go: a texture, plain pixels, or (both null) the screen.
struct TTextTarget {
  TTexture* texture = nullptr;
  TGlyphTarget* pixels = nullptr;
  bool IsScreen() const { return !texture && !pixels; }
};

class TTextBlock {
 public:
  enum Flags { kCenterX = 1, kAlignRight = 2, kCenterY = 4, kAlignBottom = 8 };

  TTextBlock();
  static TTextBlock* Create(const str& text, int width, int height, int flags, const char* fontName, int size,
                            const TColor& color);

  void SetText(const str& text);
  void SetSize(int width, int height);
  void SetFontSize(int size);
  void SetFlags(int flags);
  void SetFont(const char* name);
  void SetColor(const TColor& color);
  // An outline drawn around every character the markup does not outline itself; size 0
  // draws none. Light text on a busy or light picture reads by it.
  void SetOutline(float size, const TColor& color);
  void SetRotation(float degrees, int originX, int originY);
  // The point the text turns about, in the box's pixels.
  int GetRotationX() const { return rotationX_; }
  int GetRotationY() const { return rotationY_; }
  float GetRotationSine() const { return sine_; }
  void SetFirstVisibleLine(float line) { firstVisibleLine_ = line; }
  float GetFirstVisibleLine() const { return firstVisibleLine_; }

  str GetText() const { return text_; }
  str GetFontName() const { return fontName_; }
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  const TTextLine& GetLine(int index) const { return *lines_[static_cast<size_t>(index)]; }
  int GetTopAnchor() const { return topAnchor_; }
  int GetTotalHeight() const { return totalHeight_; }
  float GetVerticalOffset() const { return verticalOffset_; }
  float GetCosine() const { return cosine_; }
  float GetSine() const { return sine_; }
  int GetLayoutCount() const { return layoutCount_; }
  const str& GetHoverLink() const { return hoverLink_; }
  bool IsScaledDrawing() const { return scaledDrawing_; }
  void SetScaledDrawing(bool on) { scaledDrawing_ = on; }

  int GetScrollLimit(float scale, int gap) const;
  // Lays the text out again (text_layout.h) and places the lines vertically in the box.
  void Layout();

  // Drawing (text_draw.cpp). A null render target draws on the screen.
  void Draw(const TVec2& origin, int clipHeight, float scale, int gap, float alpha,
            const std::shared_ptr<TTexture>& target);
  // The same through a given rasterizer and view (for tests and the screen path).
  void DrawWith(TQzMiniVecDraw& draw, const TTextTarget& target, const TTextDrawView& view, TVec2 origin, int clipHeight,
                float scale, int gap, float alpha);
  str LinkAt(const TVec2& point, int gap) const;
  bool SetHoverPoint(const std::optional<TVec2>& point, int gap);
  void GetBounds(TRect& rect, float scale) const;

 private:
  TLineAlignment BlockAlignment() const;

  str text_;
  TMarkupState markup_;
  int topAnchor_ = 0;
  int totalHeight_ = 0;
  int boxWidth_ = 0, boxHeight_ = 0;
  float cosine_ = 1.0f, sine_ = 0.0f;
  int rotationX_ = 0, rotationY_ = 0;
  std::vector<std::shared_ptr<TTextLine>> lines_;
  str fontName_ = "__DEFAULT";
  int fontSize_ = 16;
  TColor color_;
  float outlineSize_ = 0.0f;
  TColor outlineColor_;
  float firstVisibleLine_ = 0.0f;
  float verticalOffset_ = 0.0f;
  str hoverLink_;
  int flags_ = 0;
  bool scaledDrawing_ = false;
  int layoutCount_ = 0;
};

// Text is not drawn at a scale larger than this: its glyphs would outgrow any screen a
// thousand times over, and pens that far out keep no pixel of precision.
constexpr float kMaxTextScale = 1000.0f;
// Sprites and effects place a text this far from the screen at most; farther it could not
// show, and its box would no longer fit an int.
constexpr float kMaxTextPosition = 1.0e8f;
// Whether a text can be drawn at this scale: above 0, finite and at most kMaxTextScale.
bool IsDrawableTextScale(float scale);
// The same, and a point whose coordinates are finite and within kMaxTextPosition; what a
// sprite or effect checks before it turns its transform into a drawing rectangle.
bool IsDrawableTextPlacement(const TVec2& point, float scale);

// Destroys the block; null is ignored.
void DeleteTextBlock(TTextBlock* block);
// Draws at the rectangle's top-left corner, clipped to its height.
void DrawTextBlock(TTextBlock* block, const TRect& rect, float scale, int gap, float alpha,
                   const std::shared_ptr<TTexture>& target);
// Appends a closed rectangle outline to a glyph command buffer and draws it at the quarter
// pixel position.
void AddOutlinePoint(std::vector<uint8_t>& outline, int command, int x, int y);
void DrawOutlineRect(TQzMiniVecDraw& draw, int left, int top, int right, int bottom, int x, int y);
