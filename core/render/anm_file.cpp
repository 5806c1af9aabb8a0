#include "core/render/anm_file.h"

#include <cstdint>
#include <cstring>

#include "core/base/log.h"
#include "core/io/file.h"

namespace {

// No animation comes near this; a larger file is not read into memory.
constexpr int32_t kMaxFileSize = 64 * 1024 * 1024;

// The fewest bytes a frame and an anchor can take, so that a count can be checked against
// what is left of the file before anything is allocated for it.
constexpr size_t kMinFrameBytes = 6 * 4 + 6 * 4 + 4 + 4;  // plus 4 for alpha from version 2
constexpr size_t kMinAnchorBytes = 4 + 4 + 4;

// Reads little-endian fields from a block; the first failure sticks and is described
// once in `error`.
class TAnmReader {
 public:
  TAnmReader(const uint8_t* bytes, size_t length) : at_(bytes), end_(bytes + length) {}

  bool Ok() const { return error_ == nullptr; }
  const char* Error() const { return error_; }
  size_t Left() const { return static_cast<size_t>(end_ - at_); }
  void Fail(const char* error) {
    if (!error_) error_ = error;
    at_ = end_;
  }

  bool Take(void* out, size_t n) {
    if (!Ok()) return false;
    if (Left() < n) {
      Fail("the file ends early");
      return false;
    }
    std::memcpy(out, at_, n);
    at_ += n;
    return true;
  }

  uint32_t U32() {
    uint8_t b[4] = {0, 0, 0, 0};
    Take(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  str String() {
    const int32_t n = I32();
    if (!Ok() || n <= 0) return str();
    if (static_cast<size_t>(n) > Left()) {
      Fail("a text runs past the end of the file");
      return str();
    }
    str text(reinterpret_cast<const char*>(at_), n);
    at_ += n;
    return text;
  }

  // True and consumed when the next four bytes are the tag.
  bool Tag(const char* tag) {
    if (!Ok() || Left() < 4 || std::memcmp(at_, tag, 4) != 0) return false;
    at_ += 4;
    return true;
  }
  void ExpectTag(const char* tag, const char* error) {
    if (Ok() && !Tag(tag)) Fail(error);
  }

  // A count read from the file, checked against the bytes left: each item takes at least
  // `minBytes`. A negative count means none.
  int32_t Count(size_t minBytes, const char* error) {
    const int32_t n = I32();
    if (!Ok() || n <= 0) return 0;
    if (static_cast<size_t>(n) > Left() / minBytes) {
      Fail(error);
      return 0;
    }
    return n;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
  const char* error_ = nullptr;
};

void ReadFrame(TAnmReader& in, int32_t version, TAnimationFrame& frame) {
  frame.regx = in.I32();
  frame.regy = in.I32();
  frame.x = in.I32();
  frame.y = in.I32();
  frame.w = in.I32();
  frame.h = in.I32();
  frame.alpha = version > 1 ? in.F32() : 1.0f;
  for (float& value : frame.xform) value = in.F32();
  frame.name = in.String();
  const int32_t anchors = in.Count(kMinAnchorBytes, "an anchor count is larger than the file");
  frame.anchors.resize(static_cast<size_t>(anchors));
  for (TAnimationAnchor& anchor : frame.anchors) {
    anchor.x = in.I32();
    anchor.y = in.I32();
    anchor.name = in.String();
  }
}

// Byte writer for EncodeAnm.
class TAnmWriter {
 public:
  void Bytes(const void* bytes, size_t n) { out_.append(static_cast<const char*>(bytes), n); }
  void U32(uint32_t v) {
    const char b[4] = {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
    Bytes(b, 4);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  void String(const str& text) {
    I32(text.length());
    Bytes(text.c_str(), static_cast<size_t>(text.length()));
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace

bool ParseAnm(const void* bytes, size_t length, const char* nameForLog, TAnimationRecord& record) {
  TAnmReader in(static_cast<const uint8_t*>(bytes), length);
  TAnimationRecord read;

  in.ExpectTag("ANIM", "it does not begin with ANIM");
  in.U32();  // reserved
  const int32_t version = in.I32();
  read.name = in.String();
  read.source = in.String();

  in.ExpectTag("IMGN", "the picture block (IMGN) is missing");
  read.imageRegX = in.I32();
  read.imageRegY = in.I32();
  read.imageWidth = in.I32();
  read.imageHeight = in.I32();
  if (version == 1) {
    for (int unused = 0; unused < 4; ++unused) in.F32();
  }
  read.imageName = in.String();
  read.maskName = in.String();

  in.ExpectTag("FRMS", "the frame block (FRMS) is missing");
  const size_t frameBytes = kMinFrameBytes + (version > 1 ? 4 : 0);
  const int32_t frames = in.Count(frameBytes, "the frame count is larger than the file");
  read.frames.resize(static_cast<size_t>(frames));
  for (TAnimationFrame& frame : read.frames) {
    if (!in.Ok()) break;
    ReadFrame(in, version, frame);
  }
  read.MeasureFrames();

  if (in.Tag("SCRP")) {
    read.script = in.String();
  } else {
    read.script = GenerateDefaultScript(read.FrameCount());
  }

  if (!in.Ok()) {
    DebugLog("Animation %s is damaged: %s", nameForLog ? nameForLog : "", in.Error());
    return false;
  }
  read.path = record.path;
  read.folder = record.folder;
  read.currentFrame = record.currentFrame;
  record = std::move(read);
  return true;
}

bool ReadAnmFile(const str& fileName, TAnimationRecord& record) {
  TFile file;
  if (!file.Open(fileName, kFileReadBinary)) {
    DebugLog("Animation %s could not be opened", fileName.c_str());
    return false;
  }
  const int32_t length = file.Length();
  if (length < 0 || length > kMaxFileSize) {
    DebugLog("Animation %s is damaged: its size of %d bytes is out of range", fileName.c_str(), length);
    return false;
  }
  std::string bytes(static_cast<size_t>(length), '\0');
  bytes.resize(length > 0 ? file.Read(bytes.data(), bytes.size()) : 0);
  return ParseAnm(bytes.data(), bytes.size(), fileName.c_str(), record);
}

std::string EncodeAnm(const TAnimationRecord& record, int version, bool withScript) {
  TAnmWriter out;
  out.Bytes("ANIM", 4);
  out.U32(0);
  out.I32(version);
  out.String(record.name);
  out.String(record.source);

  out.Bytes("IMGN", 4);
  out.I32(record.imageRegX);
  out.I32(record.imageRegY);
  out.I32(record.imageWidth);
  out.I32(record.imageHeight);
  if (version == 1) {
    for (int unused = 0; unused < 4; ++unused) out.F32(0.0f);
  }
  out.String(record.imageName);
  out.String(record.maskName);

  out.Bytes("FRMS", 4);
  out.I32(record.FrameCount());
  for (const TAnimationFrame& frame : record.frames) {
    for (int32_t value : {frame.regx, frame.regy, frame.x, frame.y, frame.w, frame.h}) out.I32(value);
    if (version > 1) out.F32(frame.alpha);
    for (float value : frame.xform) out.F32(value);
    out.String(frame.name);
    out.I32(static_cast<int32_t>(frame.anchors.size()));
    for (const TAnimationAnchor& anchor : frame.anchors) {
      out.I32(anchor.x);
      out.I32(anchor.y);
      out.String(anchor.name);
    }
  }

  if (withScript) {
    out.Bytes("SCRP", 4);
    out.String(record.script);
  }
  return out.Take();
}
