#include "platform/headless/frame_image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// libpng reports through these instead of printing; the message ends up in the caller's
// error text.
void PngError(png_structp png, png_const_charp message) {
  if (auto* text = static_cast<std::string*>(png_get_error_ptr(png))) *text = message;
  png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

}  // namespace

bool SaveFramePng(const FrameImage& image, const std::string& path, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    SetError(error, "empty or inconsistent image");
    return false;
  }
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    SetError(error, "cannot open " + path + " for writing");
    return false;
  }
  std::string pngMessage;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngMessage, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    SetError(error, "libpng could not start");
    return false;
  }
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 4);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    SetError(error, "cannot write " + path + ": " + pngMessage);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      uint32_t c = image.At(x, y);
      row[4 * x + 0] = static_cast<uint8_t>(c >> 16);
      row[4 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[4 * x + 2] = static_cast<uint8_t>(c);
      row[4 * x + 3] = static_cast<uint8_t>(c >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Everything libpng may leave by its error jump happens in here, so the caller's objects are
// only touched through references and stay valid across the jump.
[[gnu::noinline]] static void ReadPngPixels(png_structp png, png_infop info, FILE* file, FrameImage& image,
                                            std::vector<uint8_t>& row) {
  png_init_io(png, file);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > 8192 || height > 8192) png_error(png, "unreasonable size");
  // Everything becomes 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != width * 4) png_error(png, "unexpected row size");
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(static_cast<size_t>(width) * height);
  row.resize(static_cast<size_t>(width) * 4);
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (png_uint_32 x = 0; x < width; ++x) {
      const uint8_t* p = &row[4 * x];
      image.pixels[static_cast<size_t>(y) * width + x] =
          static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
  }
}

bool LoadFramePng(const std::string& path, FrameImage* out, std::string* error) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    SetError(error, "cannot open " + path);
    return false;
  }
  std::string pngMessage;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngMessage, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, "libpng could not start");
    return false;
  }
  FrameImage image;
  std::vector<uint8_t> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    SetError(error, "broken PNG file " + path + ": " + pngMessage);
    return false;
  }
  ReadPngPixels(png, info, file.get(), image, row);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  *out = std::move(image);
  return true;
}

FrameDifference CompareFrames(const FrameImage& actual, const FrameImage& expected, int tolerance) {
  FrameDifference d;
  d.sameSize = actual.width == expected.width && actual.height == expected.height &&
               actual.pixels.size() == expected.pixels.size();
  if (!d.sameSize) return d;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      uint32_t a = actual.At(x, y), e = expected.At(x, y);
      int worst = 0;
      for (int k = 0; k < 32; k += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> k) & 0xFF) - static_cast<int>((e >> k) & 0xFF)));
      }
      d.largestDelta = std::max(d.largestDelta, worst);
      if (worst > tolerance) {
        if (d.differingPixels == 0) d.firstX = x, d.firstY = y;
        ++d.differingPixels;
      }
    }
  }
  return d;
}

}  // namespace platform
