#pragma once
// TQzMiniVecDraw: turns vector-font glyph outlines (vector_font.h) into anti-aliased
// pixels. An outline is scan-converted at 4 x 4 samples per pixel, the samples are summed
// per pixel, and pixels of equal coverage form horizontal runs coloured with the fill
// colour at an alpha proportional to the coverage. Runs are drawn as screen-space lines
// through the renderer, or written in software into a locked target's pixels. The runs of
// every glyph, size, transform and quarter-pixel position are cached, so each is
// scan-converted once and replayed afterwards. Main thread only; one instance, made when
// the display is first set.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/app/color.h"
#include "core/render/vertex_set.h"

// Pixels the rasterizer writes into instead of the screen: 32-bit 0xAARRGGBB, pitch in
// bytes. The mode flags choose how a run's colour meets the pixels under it.
struct TGlyphTarget {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  bool blend = false;  // colours mixed by their alphas, alphas added
  bool copy = false;   // pixels replaced by the run's colour and alpha
};

// One cached run: columns [x0, x1) relative to the glyph's whole-pixel origin, on row y.
struct TGlyphRun {
  int16_t x0 = 0;
  int16_t x1 = 0;
  int16_t y = 0;
  int8_t level = 0;  // coverage count - 1, or -1 to end a glyph's runs
  int8_t slot = 0;
};

class TTexture;

class TQzMiniVecDraw {
 public:
  // Colour indices with a meaning of their own.
  static constexpr int kNoFill = 0;
  static constexpr int kTextColour = 1;
  static constexpr int kFirstStroke = 255;
  static constexpr int kSecondStroke = 254;
  static constexpr int kBatchVertices = 256;

  TQzMiniVecDraw();
  ~TQzMiniVecDraw();
  TQzMiniVecDraw(const TQzMiniVecDraw&) = delete;
  TQzMiniVecDraw& operator=(const TQzMiniVecDraw&) = delete;

  // Drawing parameters, set by the text layer before a glyph is drawn; all are part of
  // the cache key. Scales are quarter pixels per font unit; stroke widths are in pixels
  // (a zero ends the list); slant shears x by -y / 3 before scaling.
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float cosine = 1.0f;
  float sine = 0.0f;
  std::array<float, 2> strokeWidths{0.0f, 0.0f};
  bool slant = false;

  // Asked when drawing into a target ends, so the screen shows the changed pixels.
  void SetRedrawRequest(std::function<void()> request) { redrawRequest_ = std::move(request); }

  void SetColour(int index, const TColor& colour, float alpha);
  // Places the following glyphs at pixel (x, y), keeping the quarter-pixel fraction.
  // A target different from the current one ends drawing into the current one. False,
  // and nothing changes, when x or y is not finite.
  bool Begin(float x, float y, TGlyphTarget* target);
  // The same into a texture, locked until Flush; how runs meet its pixels is taken from
  // textureBlend and textureCopy. A texture that cannot be locked is drawn into nowhere.
  bool Begin(float x, float y, TTexture* texture);
  bool textureBlend = false;
  bool textureCopy = false;
  // Draws a glyph whose origin lies at the Begin position plus the quarter offsets.
  void DrawGlyph(const uint8_t* outline, int quarterX, int quarterY);
  // Draws what is pending and lets go of the target.
  void Flush();
  void FlushBatch();
  // Chooses where lines must start and end so that a run covers exactly its own columns,
  // from the display device's line rule.
  void Calibrate();
  // The same found by drawing: test runs drawn into a render target with each of 128
  // offset combinations, the one that lights exactly its own pixels kept; without one the
  // defaults, and a device that drew nearly nothing is tried again with smaller batches.
  // For a device whose line rule is not known.
  void MeasureLineOffsets();
  int GetBatchCapacity() const { return batchCapacity_; }

  // For tests and the statistics: runs recorded so far and glyphs scan-converted.
  size_t GetCachedRunCount() const { return runs_.size(); }
  int GetScanConversionCount() const { return scanConversions_; }
  std::array<float, 3> GetLineOffsets() const { return {startOffset_, endOffset_, yOffset_}; }

 private:
  struct Edge {
    float x0, y0, x1, y1;
    float x = 0.0f;
    float slope = 0.0f;
    int row = 0;
    uint8_t fill = 0;
    uint8_t path = 0;
    bool swapped = false;
  };
  struct CacheKey {
    const uint8_t* outline = nullptr;
    uint64_t contentHash = 0;
    uint8_t quarterX = 0, quarterY = 0;
    float scaleX = 0, scaleY = 0;
    std::array<float, 2> strokes{};
    bool slant = false;
    float cosine = 0, sine = 0;
    size_t firstRun = 0;
    bool operator==(const CacheKey& other) const;
  };

  void Interpret(const uint8_t* outline);
  void AddSegment(float x0, float y0, float x1, float y1);
  void AddEdge(float x0, float y0, float x1, float y1, int fill, int path);
  void AddStrokeSegment(float x0, float y0, float x1, float y1, float width, int path);
  void ScanConvert();
  void AddCoverage(int slot, int x0, int x1);
  void EmitRows(int pixelRow);
  void AppendRun(int slot, int level, int x0, int x1, int row);
  void SoftwareDrawRuns();
  // A run in quarter columns with partial end pixels, for the calibration only.
  void DrawRun(int x0, int x1, int quarterY);

  // Colours.
  std::array<std::array<uint32_t, 32>, 4> palettes_{};
  std::array<std::array<uint32_t, 4>, 256> runEnds_{};

  // Position of the glyphs being drawn.
  int posX_ = 0, posY_ = 0;
  int beginQuarterX_ = 0, beginQuarterY_ = 0;
  TGlyphTarget* target_ = nullptr;
  TTexture* lockedTexture_ = nullptr;
  TGlyphTarget textureTarget_;

  // The glyph being scan-converted.
  int fracX_ = 0, fracY_ = 0;  // quarter-pixel fraction, 0..3
  int baseX_ = 0, baseY_ = 0;  // whole-pixel origin on the screen or target
  int fillBase_ = 0, colourCount_ = 0, path_ = 2;
  int firstFill_ = 0, secondFill_ = 0;
  std::vector<Edge> edges_;
  bool recording_ = false;
  int scanConversions_ = 0;

  // Coverage lines: one per slot, counters for pixel columns -1600 .. 1599 (plus the one
  // after the last, which the end of a run clipped to the window touches).
  static constexpr int kColumns = 3200;
  std::array<std::array<int8_t, kColumns + 1>, 4> lines_{};
  std::array<bool, 4> dirty_{};
  int lowColumn_ = kColumns, highColumn_ = -1;

  // Cache.
  static constexpr size_t kBuckets = 2039;
  std::vector<std::vector<CacheKey>> buckets_;
  std::vector<TGlyphRun> runs_;

  // Batch of line vertices.
  std::vector<TTLVertex> batch_;
  int batchCapacity_ = kBatchVertices;

  float startOffset_ = 0.25f, endOffset_ = 0.25f, yOffset_ = 0.25f;
  bool calibrating_ = false;
  std::function<void()> redrawRequest_;
};
