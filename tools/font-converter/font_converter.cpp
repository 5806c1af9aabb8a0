#include "tools/font-converter/font_converter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace font_converter {
namespace {

constexpr int kStoredPerUnit = 128;
constexpr int kUnitsPerEm = 100;

enum : uint8_t { kFirstFill = 2, kMove = 4, kLine = 5, kQuadratic = 6, kEnd = 8 };

struct Point {
  long x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Writes the commands of one outline, scaling font units to stored units and flipping y.
class OutlineWriter {
 public:
  explicit OutlineWriter(double scale) : scale_(scale) {}

  void Move(Point p) {
    CloseContour();
    Command(kMove, {p});
    start_ = pen_ = p;
    open_ = true;
  }
  void Line(Point p) {
    Command(kLine, {p});
    pen_ = p;
  }
  void Quadratic(Point control, Point p) {
    Command(kQuadratic, {control, p});
    pen_ = p;
  }
  // A cubic becomes two quadratics split at its middle; each control point is where the
  // tangents of its half meet, which is close enough at text sizes.
  void Cubic(Point c1, Point c2, Point p) {
    auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const Point p01 = mid(pen_, c1), p12 = mid(c1, c2), p23 = mid(c2, p);
    const Point p012 = mid(p01, p12), p123 = mid(p12, p23), m = mid(p012, p123);
    Quadratic(mid(p01, p012), m);
    Quadratic(mid(p123, p23), p);
  }
  // The fill toggles at every edge, so each contour must end where it began.
  void CloseContour() {
    if (open_ && !(pen_ == start_)) Line(start_);
    open_ = false;
  }
  std::vector<uint8_t> Finish() {
    CloseContour();
    bytes_.push_back(kEnd);
    return bytes_;
  }
  void Prefix(std::initializer_list<uint8_t> bytes) {
    for (uint8_t byte : bytes) bytes_.push_back(byte);
  }

 private:
  void Command(uint8_t command, std::initializer_list<Point> points) {
    bytes_.push_back(command);
    for (const Point& p : points) {
      Word(static_cast<long>(std::lround(p.x * scale_)));
      Word(static_cast<long>(std::lround(-p.y * scale_)));
    }
  }
  void Word(long v) {
    const int16_t clamped = static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
    bytes_.push_back(static_cast<uint8_t>(clamped & 0xFF));
    bytes_.push_back(static_cast<uint8_t>((clamped >> 8) & 0xFF));
  }

  double scale_;
  std::vector<uint8_t> bytes_;
  Point start_, pen_;
  bool open_ = false;
};

OutlineWriter& Writer(void* user) { return *static_cast<OutlineWriter*>(user); }
Point ToPoint(const FT_Vector* v) { return Point{v->x, v->y}; }

const FT_Outline_Funcs kDecomposeFunctions = {
    [](const FT_Vector* to, void* user) { return Writer(user).Move(ToPoint(to)), 0; },
    [](const FT_Vector* to, void* user) { return Writer(user).Line(ToPoint(to)), 0; },
    [](const FT_Vector* control, const FT_Vector* to, void* user) {
      return Writer(user).Quadratic(ToPoint(control), ToPoint(to)), 0;
    },
    [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
      return Writer(user).Cubic(ToPoint(c1), ToPoint(c2), ToPoint(to)), 0;
    },
    0,
    0,
};

struct Record {
  uint32_t code;
  int16_t left, right, top, bottom, advance;
  std::vector<uint8_t> outline;
};

int16_t Stored(long fontUnits, double scale) {
  return static_cast<int16_t>(std::clamp(std::lround(fontUnits * scale), -32768L, 32767L));
}

void Put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

}  // namespace

std::vector<uint32_t> DefaultCharacterSet() {
  std::vector<uint32_t> codes;
  auto range = [&](uint32_t first, uint32_t last) {
    for (uint32_t c = first; c <= last; ++c) codes.push_back(c);
  };
  range(0x20, 0x7E);
  range(0xA0, 0x24F);  // Latin-1, Latin Extended-A and -B: the accents of Europe's Latin alphabets
  range(0x370, 0x3FF);  // Greek
  range(0x400, 0x4FF);  // Cyrillic
  range(0x2010, 0x2027);
  range(0x2030, 0x205E);
  codes.push_back(0x20AC);
  return codes;
}

std::vector<uint8_t> ConvertFont(const std::string& fontPath, const std::vector<uint32_t>& wanted, std::string& error) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    error = "cannot start the font library";
    return {};
  }
  std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(rawLibrary, fontPath.c_str(), 0, &rawFace) != 0) {
    error = "cannot open the font " + fontPath;
    return {};
  }
  std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
  if (!FT_IS_SCALABLE(rawFace) || rawFace->units_per_EM == 0) {
    error = "the font has no outlines";
    return {};
  }
  const double scale = double(kUnitsPerEm) * kStoredPerUnit / rawFace->units_per_EM;

  std::vector<uint32_t> codes = wanted;
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::vector<Record> records;
  for (uint32_t code : codes) {
    const FT_UInt index = FT_Get_Char_Index(rawFace, code);
    if (index == 0) continue;
    if (FT_Load_Glyph(rawFace, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
    const FT_GlyphSlot slot = rawFace->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) continue;

    OutlineWriter writer(scale);
    writer.Prefix({kFirstFill, 1});
    if (FT_Outline_Decompose(&slot->outline, &kDecomposeFunctions, &writer) != 0) continue;
    const FT_Glyph_Metrics& m = slot->metrics;
    records.push_back(Record{code, Stored(m.horiBearingX, scale), Stored(m.horiBearingX + m.width, scale),
                             Stored(-m.horiBearingY, scale), Stored(m.height - m.horiBearingY, scale),
                             Stored(m.horiAdvance, scale), writer.Finish()});
  }
  if (records.empty() || records.size() > 0xFFFF) {
    error = "the font maps none of the wanted characters";
    return {};
  }

  std::vector<uint8_t> out{'M', 'V', 'C', '4'};
  Put(out, static_cast<uint32_t>(records.size()), 2);
  for (int i = 0; i < 6; ++i) out.push_back(0);  // not read by the engine
  uint32_t outlineOffset = static_cast<uint32_t>(out.size() + records.size() * 18);
  for (const Record& r : records) {
    Put(out, r.code, 4);
    for (int16_t v : {r.left, r.right, r.top, r.bottom, r.advance}) Put(out, static_cast<uint16_t>(v), 2);
    Put(out, outlineOffset, 4);
    outlineOffset += static_cast<uint32_t>(r.outline.size());
  }
  for (const Record& r : records) out.insert(out.end(), r.outline.begin(), r.outline.end());
  return out;
}

}  // namespace font_converter
