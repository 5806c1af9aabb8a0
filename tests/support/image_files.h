// Small PNG and JPEG files made in memory for tests of image decoding, so no binary
// fixture is committed. Header-only: only test programs that link the image libraries
// (through core_app) include it.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace test_support {

// What EncodePng writes: the header's colour type and bit depth, the packed rows
// (height rows of the exact row size), and optional chunks.
struct PngSpec {
  uint32_t width = 1, height = 1;
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  std::vector<uint8_t> rows;
  std::vector<png_color> palette;
  std::vector<uint8_t> paletteAlpha;  // tRNS of a palette picture
  bool transparentColor = false;      // tRNS of a grey or colour picture
  png_color_16 transparent{};
  double gamma = 0;  // gAMA when not 0
};

inline std::string EncodePng(const PngSpec& spec) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
  if (!spec.paletteAlpha.empty())
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  if (spec.transparentColor) {
    png_color_16 value = spec.transparent;
    png_set_tRNS(png, info, nullptr, 0, &value);
  }
  if (spec.gamma != 0) png_set_gAMA(png, info, spec.gamma);
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<uint8_t> rows = spec.rows;
  rows.resize(rowBytes * spec.height);
  for (uint32_t r = 0; r < spec.height; ++r) png_write_row(png, rows.data() + r * rowBytes);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An 8-bit RGBA picture from 0xAARRGGBB pixels, row by row.
inline std::string EncodeRgbaPng(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  for (uint32_t pixel : argb) {
    spec.rows.push_back(static_cast<uint8_t>(pixel >> 16));
    spec.rows.push_back(static_cast<uint8_t>(pixel >> 8));
    spec.rows.push_back(static_cast<uint8_t>(pixel));
    spec.rows.push_back(static_cast<uint8_t>(pixel >> 24));
  }
  return EncodePng(spec);
}

// A picture of one colour (0xAARRGGBB) all over.
inline std::string EncodeFlatPng(uint32_t width, uint32_t height, uint32_t argb) {
  return EncodeRgbaPng(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb));
}

// How EncodeJpeg lays a picture out: the library's one baseline scan, its usual progressive
// script, or the scans given; each colour plane at full resolution when asked; arithmetic
// coding instead of Huffman coding when asked.
struct JpegLayout {
  bool progressive = false;
  std::vector<jpeg_scan_info> scans;
  bool fullColourResolution = false;
  bool arithmetic = false;
};

// A JPEG of `components` (1 grey, 3 RGB) bytes per pixel, at high quality.
inline std::string EncodeJpeg(uint32_t width, uint32_t height, int components, const std::vector<uint8_t>& pixels,
                              int quality = 95, const JpegLayout& layout = {}) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.arith_code = layout.arithmetic ? TRUE : FALSE;
  if (layout.progressive) jpeg_simple_progression(&cinfo);
  if (!layout.scans.empty()) {
    cinfo.scan_info = layout.scans.data();
    cinfo.num_scans = static_cast<int>(layout.scans.size());
  }
  if (layout.fullColourResolution)
    for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * components);
  while (cinfo.next_scanline < height) {
    const uint8_t* from = pixels.data() + static_cast<size_t>(cinfo.next_scanline) * width * components;
    row.assign(from, from + row.size());
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

// A flat-coloured RGB JPEG.
inline std::string EncodeFlatJpeg(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> pixels;
  for (uint32_t i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {r, g, b});
  return EncodeJpeg(width, height, 3, pixels);
}

}  // namespace test_support
