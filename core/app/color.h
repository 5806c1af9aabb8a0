#pragma once
// The two colour types the whole engine shares.

#include <cstdint>

// Four floats, red, green, blue, alpha, each nominally 0 to 1.
struct TColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  TColor() = default;
  TColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  bool operator==(const TColor&) const = default;
};

// One packed word 0xAARRGGBB.
class TColor32 {
 public:
  TColor32() = default;
  explicit TColor32(uint32_t argb) : argb_(argb) {}
  TColor32(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);

  // Each channel times 255, truncated toward zero. Channels are not clamped: callers keep
  // them within 0 to 1.
  static TColor32 FromColor(const TColor& color);

  uint32_t Get() const { return argb_; }
  operator uint32_t() const { return argb_; }

  uint8_t GetAlpha() const { return static_cast<uint8_t>(argb_ >> 24); }
  uint8_t GetRed() const { return static_cast<uint8_t>(argb_ >> 16); }
  uint8_t GetGreen() const { return static_cast<uint8_t>(argb_ >> 8); }
  uint8_t GetBlue() const { return static_cast<uint8_t>(argb_); }
  void SetAlpha(uint8_t value) { SetByte(24, value); }
  void SetRed(uint8_t value) { SetByte(16, value); }
  void SetGreen(uint8_t value) { SetByte(8, value); }
  void SetBlue(uint8_t value) { SetByte(0, value); }

 private:
  void SetByte(int shift, uint8_t value) {
    argb_ = (argb_ & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
  }

  uint32_t argb_ = 0;
};
