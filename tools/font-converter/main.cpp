// font-converter <font.ttf> <out.mvec>: writes the game's character set of the font as a
// vector font. Exit status 0 on success, 1 on failure, 2 on wrong usage.
#include <cstdio>
#include <fstream>

#include "tools/font-converter/font_converter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: font-converter <font.ttf> <out.mvec>\n");
    return 2;
  }
  std::string error;
  const std::vector<uint8_t> image = font_converter::ConvertFont(argv[1], font_converter::DefaultCharacterSet(), error);
  if (image.empty()) {
    std::fprintf(stderr, "font-converter: %s\n", error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "font-converter: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
