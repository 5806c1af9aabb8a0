#include "core/render/glyph_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/render/texture_lock.h"
#include "core/render/vector_font.h"

namespace {

constexpr float kStoredToUnits = 1.0f / 128.0f;
// Quarter columns around the glyph origin that the coverage lines hold.
constexpr int kQuarterOrigin = 6400;
constexpr int kColumnOrigin = 1600;
// Coordinates beyond this many quarter pixels are clamped before they become integers.
constexpr float kCoordinateLimit = 1.0e7f;
// Sub-rows farther from the glyph origin than a cached run's row can say are not drawn.
constexpr int kRowLimit = 32767 * 4;

int SlotOf(int index) {
  if (index == TQzMiniVecDraw::kFirstStroke) return 0;
  if (index == TQzMiniVecDraw::kSecondStroke) return 1;
  if (index == TQzMiniVecDraw::kTextColour) return 3;
  return 2;
}

// The first sub-row sampled at or below y: an edge is sampled on the sub-rows y with
// y0 <= y < y1, so edges that meet at a point are counted once there, and a shape whose
// edges lie on pixel boundaries covers all 16 samples of its pixels.
int FirstSampleRow(float y) {
  return static_cast<int>(std::ceil(std::clamp(y, -kCoordinateLimit, kCoordinateLimit)));
}

int RoundToQuarter(float x) {
  return static_cast<int>(std::lround(std::clamp(x, -kCoordinateLimit, kCoordinateLimit)));
}

int16_t ReadS16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

uint32_t WithAlpha(uint32_t rgb, int alpha) { return static_cast<uint32_t>(alpha) << 24 | (rgb & 0xFFFFFFu); }

// The outline's bytes up to and including its end command (or the first byte that is no
// command), hashed: two outlines at one address with other contents are two glyphs.
uint64_t HashOutline(const uint8_t* p) {
  static const int kLength[] = {0, 1, 2, 2, 5, 5, 9, 4};
  uint64_t hash = 1469598103934665603ull;
  for (;;) {
    const uint8_t command = *p;
    const int length = (command >= 1 && command < kVecEnd) ? kLength[command] : 1;
    for (int i = 0; i < length; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    if (length == 1 && command != kVecNewPath) return hash;
    p += length;
  }
}

}  // namespace

bool TQzMiniVecDraw::CacheKey::operator==(const CacheKey& o) const {
  return outline == o.outline && contentHash == o.contentHash && quarterX == o.quarterX && quarterY == o.quarterY &&
         scaleX == o.scaleX && scaleY == o.scaleY && strokes == o.strokes && slant == o.slant && cosine == o.cosine &&
         sine == o.sine;
}

TQzMiniVecDraw::TQzMiniVecDraw() : buckets_(kBuckets) {
  edges_.reserve(512);
  batch_.reserve(kBatchVertices);
  runs_.reserve(8192);
  SetColour(kNoFill, TColor(0, 0, 0, 0), 1.0f);
  SetColour(kTextColour, TColor(1, 1, 1, 1), 1.0f);
}

TQzMiniVecDraw::~TQzMiniVecDraw() {
  // A target still locked would otherwise never learn that drawing ended.
  if (target_) Flush();
}

void TQzMiniVecDraw::SetColour(int index, const TColor& colour, float alpha) {
  if (index < 0 || index > 255) return;
  const TColor32 packed = TColor32::FromColor(colour);
  const int a = static_cast<int>(std::clamp(packed.GetAlpha() * alpha, 0.0f, 255.0f));
  static const int kRunEndLevels[4] = {17, 40, 73, 128};
  for (int k = 0; k < 4; ++k) runEnds_[index][k] = WithAlpha(packed, (a * kRunEndLevels[k]) >> 8);
  auto& palette = palettes_[SlotOf(index)];
  for (int k = 0; k < 32; ++k) {
    const int level = k < 16 ? 16 * (k + 1) : 255;
    palette[k] = WithAlpha(packed, (level * a) >> 8);
  }
}

bool TQzMiniVecDraw::Begin(float x, float y, TTexture* texture) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (texture && texture == lockedTexture_) return Begin(x, y, &textureTarget_);
  Flush();
  if (!texture) return Begin(x, y, static_cast<TGlyphTarget*>(nullptr));
  uint32_t* pixels = nullptr;
  int pitch = 0;
  textureTarget_ = TGlyphTarget();
  if (texture->Lock(&pixels, &pitch)) {
    lockedTexture_ = texture;
    textureTarget_.pixels = pixels;
    textureTarget_.width = texture->GetWidth();
    textureTarget_.height = texture->GetHeight();
    textureTarget_.pitch = pitch * 4;
  }
  textureTarget_.blend = textureBlend;
  textureTarget_.copy = textureCopy;
  return Begin(x, y, &textureTarget_);
}

bool TQzMiniVecDraw::Begin(float x, float y, TGlyphTarget* target) {
  // A pen at NaN or infinity (a broken transform above) has no pixel to start from.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (!target && TRenderer::Exists()) TRenderer::GetInstance()->SetTexture(nullptr);
  posX_ = static_cast<int>(std::clamp(x, -kCoordinateLimit, kCoordinateLimit));
  posY_ = static_cast<int>(std::clamp(y, -kCoordinateLimit, kCoordinateLimit));
  beginQuarterX_ = static_cast<int>(std::clamp(x * 4.0f, -kCoordinateLimit, kCoordinateLimit)) % 4;
  beginQuarterY_ = static_cast<int>(std::clamp(y * 4.0f, -kCoordinateLimit, kCoordinateLimit)) % 4;
  if (target != target_) {
    Flush();
    target_ = target;
  }
  return true;
}

void TQzMiniVecDraw::DrawGlyph(const uint8_t* outline, int quarterX, int quarterY) {
  if (!outline) return;
  // A pen far off any target lands at the same far edge Begin clamps to, without overflowing.
  constexpr int kQuarterLimit = static_cast<int>(4 * kCoordinateLimit);
  const int qx = std::clamp(quarterX, -kQuarterLimit, kQuarterLimit) + beginQuarterX_;
  const int qy = std::clamp(quarterY, -kQuarterLimit, kQuarterLimit) + beginQuarterY_;
  fracX_ = qx & 3;
  fracY_ = qy & 3;
  baseX_ = posX_ + (qx >> 2);
  baseY_ = posY_ + (qy >> 2);

  CacheKey key;
  key.outline = outline;
  key.contentHash = HashOutline(outline);
  key.quarterX = static_cast<uint8_t>(fracX_);
  key.quarterY = static_cast<uint8_t>(fracY_);
  key.scaleX = scaleX;
  key.scaleY = scaleY;
  key.strokes = strokeWidths;
  key.slant = slant;
  key.cosine = cosine;
  key.sine = sine;

  auto& bucket = buckets_[reinterpret_cast<uintptr_t>(outline) % kBuckets];
  for (const CacheKey& cached : bucket) {
    if (!(cached == key)) continue;
    for (size_t i = cached.firstRun; runs_[i].level >= 0; ++i) {
      const TGlyphRun& run = runs_[i];
      AppendRun(run.slot, run.level, run.x0 + baseX_, run.x1 + baseX_, run.y + baseY_);
    }
    return;
  }

  key.firstRun = runs_.size();
  bucket.insert(bucket.begin(), key);
  recording_ = true;
  ++scanConversions_;
  Interpret(outline);
  ScanConvert();
  runs_.push_back(TGlyphRun{0, 0, 0, -1, 0});
  recording_ = false;
}

void TQzMiniVecDraw::Interpret(const uint8_t* p) {
  edges_.clear();
  SetColour(kNoFill, TColor(0, 0, 0, 0), 1.0f);
  path_ = 2;
  colourCount_ = 0;
  fillBase_ = 0;
  firstFill_ = secondFill_ = 0;
  float penX = 0.0f, penY = 0.0f;
  auto coordinate = [](const uint8_t* at) { return ReadS16(at) * kStoredToUnits; };
  // A fill number counts from the colours defined before the current path; the result
  // stays below the stroke colours.
  auto fillIndex = [this](int k) { return k == 0 ? 0 : std::min(k + fillBase_, kSecondStroke - 1); };

  for (;;) {
    switch (*p) {
      case kVecNewPath:
        path_ = std::min(path_ + 1, 255);
        fillBase_ = colourCount_;
        firstFill_ = secondFill_ = 0;
        p += 1;
        break;
      case kVecFirstFill:
        firstFill_ = fillIndex(p[1]);
        p += 2;
        break;
      case kVecSecondFill:
        secondFill_ = fillIndex(p[1]);
        p += 2;
        break;
      case kVecMove:
        penX = coordinate(p + 1), penY = coordinate(p + 3);
        p += 5;
        break;
      case kVecLine: {
        const float x = coordinate(p + 1), y = coordinate(p + 3);
        AddSegment(penX, penY, x, y);
        penX = x, penY = y;
        p += 5;
        break;
      }
      case kVecQuadratic: {
        const float cx = coordinate(p + 1), cy = coordinate(p + 3);
        const float x = coordinate(p + 5), y = coordinate(p + 7);
        const float x0 = penX, y0 = penY;
        for (int step = 1; step <= 3; ++step) {
          const float t = step / 3.0f;
          const float px = x0 + 2 * t * (cx - x0) + t * t * (x0 - 2 * cx + x);
          const float py = y0 + 2 * t * (cy - y0) + t * t * (y0 - 2 * cy + y);
          AddSegment(penX, penY, px, py);
          penX = px, penY = py;
        }
        p += 9;
        break;
      }
      case kVecColour:
        // Colours beyond the fill range would overwrite the stroke colours; they are ignored.
        if (colourCount_ < kSecondStroke - 1) {
          ++colourCount_;
          SetColour(colourCount_, TColor(p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f, 1.0f), 1.0f);
        }
        p += 4;
        break;
      default:  // the end command; any byte that is no command ends the outline as well
        return;
    }
  }
}

void TQzMiniVecDraw::AddSegment(float x0, float y0, float x1, float y1) {
  for (int stroke = 0; stroke < 2 && strokeWidths[stroke] != 0.0f; ++stroke) {
    AddStrokeSegment(x0, y0, x1, y1, strokeWidths[stroke], stroke);
  }
  AddEdge(x0, y0, x1, y1, firstFill_ != 0 ? firstFill_ : secondFill_, path_);
}

void TQzMiniVecDraw::AddEdge(float x0, float y0, float x1, float y1, int fill, int path) {
  auto transform = [this](float& x, float& y) {
    if (slant) x -= y / 3.0f;
    x *= scaleX;
    y *= scaleY;
    if (sine != 0.0f) {
      const float rx = x * cosine - y * sine;
      const float ry = x * sine + y * cosine;
      x = rx, y = ry;
    }
  };
  transform(x0, y0);
  transform(x1, y1);
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  Edge edge{x0, y0, x1, y1};
  if (y0 > y1) {
    edge = Edge{x1, y1, x0, y0};
    edge.swapped = true;
  }
  edge.row = FirstSampleRow(edge.y0);
  if (static_cast<float>(edge.row) >= edge.y1) return;  // no sub-row to sample
  edge.fill = static_cast<uint8_t>(path <= 1 && !edge.swapped ? 0 : fill);
  edge.path = static_cast<uint8_t>(path);
  edges_.push_back(edge);
}

void TQzMiniVecDraw::AddStrokeSegment(float x0, float y0, float x1, float y1, float width, int path) {
  const float t = width * 4.0f;
  const float dx = x1 - x0, dy = y1 - y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f || scaleX == 0.0f || scaleY == 0.0f) return;
  const float u = (t / scaleX) * dx / length;
  const float v = (t / scaleY) * dy / length;
  const float points[6][2] = {{x0 + v, y0 - u}, {x0 - u, y0 - v}, {x0 - v, y0 + u},
                              {x1 - v, y1 + u}, {x1 + u, y1 + v}, {x1 + v, y1 - u}};
  for (int i = 0; i < 6; ++i) {
    const int j = (i + 1) % 6;
    AddEdge(points[i][0], points[i][1], points[j][0], points[j][1], 1, path);
  }
}

void TQzMiniVecDraw::ScanConvert() {
  if (edges_.empty()) return;
  // Edges in the order they start; the sub-rows between the first and the last are walked.
  std::vector<int> order(edges_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return edges_[a].row < edges_[b].row; });
  int lowRow = edges_[order.front()].row, highRow = lowRow;
  for (const Edge& e : edges_) highRow = std::max(highRow, FirstSampleRow(e.y1) - 1);
  lowRow = std::max(lowRow, -kRowLimit);
  highRow = std::min(highRow, kRowLimit);

  std::vector<int> active;
  std::array<int, 256> levels{};
  size_t next = 0;
  for (int y = lowRow; y <= highRow; ++y) {
    const int pixelRow = ((y + fracY_) >> 2) + baseY_;
    // Retire finished edges, step the others, keep the list in x order.
    active.erase(std::remove_if(active.begin(), active.end(), [&](int i) { return edges_[i].y1 <= static_cast<float>(y); }), active.end());
    for (int i : active) edges_[i].x += edges_[i].slope;
    for (; next < order.size() && edges_[order[next]].row <= y; ++next) {
      Edge& e = edges_[order[next]];
      e.slope = (e.x1 - e.x0) / (e.y1 - e.y0);
      e.x = e.slope * (y - e.y0) + e.x0 + fracX_;
      active.push_back(order[next]);
    }
    for (size_t i = 1; i < active.size(); ++i) {
      for (size_t j = i; j > 0 && edges_[active[j - 1]].x > edges_[active[j]].x; --j) std::swap(active[j - 1], active[j]);
    }

    std::fill(levels.begin(), levels.begin() + path_ + 1, 0);
    std::array<int, 2> winding{0, 0};
    int runColour = 0, runStart = 0, runEnd = 0;
    auto addRun = [&] {
      if (runColour != 0 && runEnd > runStart) AddCoverage(SlotOf(runColour), runStart, runEnd - 1);
    };
    for (int i : active) {
      const Edge& e = edges_[i];
      const int x = RoundToQuarter(e.x);
      int colour = 0;
      for (int p = path_; p >= 0; --p) {
        if (levels[p] != 0) {
          colour = levels[p];
          break;
        }
      }
      if (colour != 0) {
        if (colour != runColour) {
          addRun();
          runStart = runEnd;
          runColour = colour;
        }
        runEnd = x;
      } else {
        addRun();
        runColour = 0;
        runStart = runEnd = x;
      }
      if (e.path <= 1) {
        winding[e.path] += e.swapped ? 1 : -1;
        levels[e.path] = winding[e.path] != 0 ? 255 - e.path : 0;
      } else {
        levels[e.path] = (e.fill == levels[e.path]) ? 0 : e.fill;
      }
    }
    addRun();
    if (((y + fracY_) & 3) == 3) EmitRows(pixelRow);
  }
  EmitRows(((highRow + fracY_) >> 2) + baseY_);
}

void TQzMiniVecDraw::AddCoverage(int slot, int x0, int x1) {
  // Runs are clipped to the window the lines hold.
  x0 = std::max(x0, -kQuarterOrigin);
  x1 = std::min(x1, kQuarterOrigin - 1);
  if (x1 < x0) return;
  auto& line = lines_[slot];
  const int c0 = (x0 + kQuarterOrigin) >> 2;
  const int c1 = (x1 + kQuarterOrigin + 1) >> 2;
  line[c0] = static_cast<int8_t>(line[c0] + 4 - (x0 & 3));
  line[c0 + 1] = static_cast<int8_t>(line[c0 + 1] + (x0 & 3));
  const int endFraction = (x1 + 1) & 3;
  line[c1] = static_cast<int8_t>(line[c1] + endFraction - 4);
  if (c1 + 1 <= kColumns) line[c1 + 1] = static_cast<int8_t>(line[c1 + 1] - endFraction);
  lowColumn_ = std::min(lowColumn_, c0);
  highColumn_ = std::max(highColumn_, std::min(c1 + 1, kColumns));
  dirty_[slot] = true;
}

void TQzMiniVecDraw::EmitRows(int pixelRow) {
  for (int slot = 0; slot < 4; ++slot) {
    if (!dirty_[slot]) continue;
    dirty_[slot] = false;
    auto& line = lines_[slot];
    int sum = -1;
    int lastChange = lowColumn_;
    for (int c = lowColumn_; c <= highColumn_; ++c) {
      if (line[c] == 0) continue;
      if (sum >= 0 && c > lastChange) {
        const int level = std::min(sum, 31);
        const int x0 = lastChange - kColumnOrigin, x1 = c - kColumnOrigin;
        if (recording_) {
          runs_.push_back(TGlyphRun{static_cast<int16_t>(x0), static_cast<int16_t>(x1),
                                    static_cast<int16_t>(pixelRow - baseY_), static_cast<int8_t>(level),
                                    static_cast<int8_t>(slot)});
        }
        AppendRun(slot, level, x0 + baseX_, x1 + baseX_, pixelRow);
      }
      sum += line[c];
      line[c] = 0;
      lastChange = c;
    }
  }
  lowColumn_ = kColumns;
  highColumn_ = -1;
}

void TQzMiniVecDraw::AppendRun(int slot, int level, int x0, int x1, int row) {
  if (static_cast<int>(batch_.size()) + 2 > batchCapacity_) FlushBatch();
  TTLVertex a;
  a.z = 0.1f;
  a.rhw = 0.5f;
  a.diffuse = palettes_[slot][std::clamp(level, 0, 31)];
  TTLVertex b = a;
  a.x = static_cast<float>(x0) + startOffset_;
  b.x = static_cast<float>(x1) + endOffset_;
  a.y = b.y = static_cast<float>(row) + yOffset_;
  batch_.push_back(a);
  batch_.push_back(b);
}

void TQzMiniVecDraw::FlushBatch() {
  if (batch_.empty()) return;
  if (target_) {
    SoftwareDrawRuns();
  } else if (TRenderer::Exists()) {
    TVertexSet set;
    set.InitScreen(batch_.data(), static_cast<int32_t>(batch_.size()));
    TRenderer::GetInstance()->DrawVertices(kLineList, set);
  }
  batch_.clear();
}

void TQzMiniVecDraw::Flush() {
  FlushBatch();
  if (!target_) return;
  target_ = nullptr;
  if (lockedTexture_) {
    lockedTexture_->Unlock();
    lockedTexture_ = nullptr;
  }
  if (redrawRequest_) redrawRequest_();
}

void TQzMiniVecDraw::SoftwareDrawRuns() {
  const TGlyphTarget& t = *target_;
  if (!t.pixels || t.width <= 0 || t.height <= 0) return;
  for (size_t i = 0; i + 1 < batch_.size(); i += 2) {
    const TTLVertex& a = batch_[i];
    const TTLVertex& b = batch_[i + 1];
    const int row = static_cast<int>(std::floor(a.y - yOffset_ + 0.5f));
    const int first = std::max(static_cast<int>(std::floor(a.x - startOffset_ + 0.5f)), 0);
    const int end = std::min(static_cast<int>(std::floor(b.x - endOffset_ + 0.5f)), t.width);
    if (row < 0 || row >= t.height || first >= t.width) continue;
    uint32_t* pixels = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(t.pixels) + static_cast<size_t>(row) * t.pitch);
    const TColor32 colour(a.diffuse);
    const uint32_t alpha = colour.GetAlpha();
    for (int x = first; x < end; ++x) {
      const TColor32 dst(pixels[x]);
      if (t.copy) {
        pixels[x] = colour;
      } else if (t.blend) {
        if (alpha == 0) continue;
        const uint32_t da = dst.GetAlpha(), total = da + alpha;
        auto mix = [&](uint8_t d, uint8_t c) { return static_cast<uint8_t>((d * da + c * alpha) / total); };
        pixels[x] = TColor32(mix(dst.GetRed(), colour.GetRed()), mix(dst.GetGreen(), colour.GetGreen()),
                             mix(dst.GetBlue(), colour.GetBlue()), static_cast<uint8_t>(std::min(total, 255u)));
      } else {
        auto mix = [&](uint8_t d, uint8_t c) { return static_cast<uint8_t>((c * alpha + d * (255 - alpha)) / 255); };
        pixels[x] = TColor32(mix(dst.GetRed(), colour.GetRed()), mix(dst.GetGreen(), colour.GetGreen()),
                             mix(dst.GetBlue(), colour.GetBlue()), dst.GetAlpha());
      }
    }
  }
}

void TQzMiniVecDraw::DrawRun(int x0, int x1, int quarterY) {
  if (!calibrating_) return;
  if (static_cast<int>(batch_.size()) + 6 > batchCapacity_) FlushBatch();
  const int row = (quarterY >> 2) + posY_;
  const int first = x0 >> 2, last = x1 >> 2;
  auto piece = [&](int from, int to, uint32_t colour) {
    TTLVertex a;
    a.z = 0.1f;
    a.rhw = 0.5f;
    a.diffuse = colour;
    TTLVertex b = a;
    a.x = static_cast<float>(from + posX_) + startOffset_;
    b.x = static_cast<float>(to + posX_) + endOffset_;
    a.y = b.y = static_cast<float>(row) + yOffset_;
    batch_.push_back(a);
    batch_.push_back(b);
  };
  const auto& ends = runEnds_[kNoFill];
  if (first == last) {
    piece(first, first + 1, ends[std::clamp((x1 & 3) - (x0 & 3), 0, 3)]);
    return;
  }
  piece(first, first + 1, ends[3 - (x0 & 3)]);
  if (last > first + 1) piece(first + 1, last, ends[3]);
  piece(last, last + 1, ends[x1 & 3]);
}

void TQzMiniVecDraw::MeasureLineOffsets() {
  constexpr int kCandidates = 128;
  calibrating_ = true;
  const std::shared_ptr<TTexture> target = TTexture::CreateRenderTarget(800, 512, true);
  TRenderer* renderer = TRenderer::Exists() ? TRenderer::GetInstance() : nullptr;
  if (!target || !renderer) {
    calibrating_ = false;
    return;
  }
  if (renderer->BeginRenderTarget(target, 0)) {
    renderer->FillRect(TRect(0, 0, 800, 4), TColor(0, 0, 0, 1), nullptr);
    if (renderer->Begin2d()) {
      SetColour(kNoFill, TColor(1, 1, 1, 1), 1.0f);
      Begin(0, 0, static_cast<TGlyphTarget*>(nullptr));
      for (int m = 0; m < kCandidates; ++m) {
        startOffset_ = ((m >> 3) & 3) / 4.0f - 1.0f;
        endOffset_ = (m & 7) / 4.0f - 1.0f;
        yOffset_ = (m >> 5) / 4.0f;
        DrawRun(4 + 16 * m, 7 + 16 * m, 4);
        DrawRun(8 + 16 * m, 11 + 16 * m, 8);
      }
      FlushBatch();
      renderer->End2d();
    }
    renderer->EndRenderTarget();
  }

  // Each candidate lit its pixels (p, 1) and (p + 1, 2), and must have lit none around them.
  int winner = -1, winnerValue = -1, blanks = 0;
  if (TTextureLock lock(*target); lock.IsLocked()) {
    const uint32_t* const pixels = lock.Pixels();
    const int pitch = lock.Pitch();
    const int width = std::min(target->GetWidth(), pitch);
    auto at = [&](int x, int y) -> uint32_t {
      return (x >= 0 && x < width && y >= 0 && y < 4) ? pixels[static_cast<size_t>(y) * pitch + x] & 0xFFFFFFu : 0u;
    };
    for (int m = 0; m < kCandidates; ++m) {
      const int p = 1 + 4 * m;
      const bool lit1 = at(p, 1) != 0, lit2 = at(p + 1, 2) != 0;
      const uint32_t around[6] = {at(p - 1, 1), at(p + 1, 1), at(p, 0), at(p, 2), at(p + 2, 2), at(p + 1, 3)};
      bool stray = false;
      for (uint32_t v : around) stray = stray || v != 0;
      if (!lit1 && !lit2 && !stray) ++blanks;
      if (!lit1 || !lit2 || stray) continue;
      const int value = static_cast<int>(at(p, 1) + at(p + 1, 2));
      if (value >= winnerValue) winner = m, winnerValue = value;
    }
  }

  calibrating_ = false;
  bool again = false;
  if (winner >= 0) {
    startOffset_ = ((winner >> 3) & 3) / 4.0f - 1.0f;
    endOffset_ = (winner & 7) / 4.0f - 1.0f;
    yOffset_ = (winner >> 5) / 4.0f;
  } else {
    startOffset_ = endOffset_ = -0.75f;
    yOffset_ = 0.25f;
    // A device that drew nothing may manage smaller batches.
    if (blanks > 75 && batchCapacity_ != 64) {
      batchCapacity_ = 64;
      again = true;
    }
  }
  SetColour(kNoFill, TColor(0, 0, 0, 0), 1.0f);
  renderer->FillRect(TRect(0, 0, 800, 4), TColor(0, 0, 0, 0), nullptr);
  if (again) MeasureLineOffsets();
}

void TQzMiniVecDraw::Calibrate() {
  // The display device lights pixel x of a horizontal line when x0 <= x < x1 on row
  // floor(y + 0.5), with pixel centres on integer coordinates: a line from a run's start
  // column to its end column on its row covers exactly the run. Measuring would draw into
  // the display while it is being set up.
  startOffset_ = endOffset_ = yOffset_ = 0.0f;
  batchCapacity_ = kBatchVertices;
}
