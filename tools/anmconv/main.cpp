// anmconv: converts an animation between its XML form and its binary ".anm" form.
//   anmconv [-1|-2] <input> <output>
// Each file's form follows its name (".xml" or binary); -1 writes the older binary
// version without per-frame alpha, -2 (the default) the current one.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/anmconv/animation_converter.h"

int main(int argc, char** argv) {
  int version = 2;
  int first = 1;
  if (argc > 1 && (std::strcmp(argv[1], "-1") == 0 || std::strcmp(argv[1], "-2") == 0)) {
    version = argv[1][1] - '0';
    first = 2;
  }
  if (argc - first != 2) {
    std::fprintf(stderr, "usage: anmconv [-1|-2] <input.xml|input.anm> <output.anm|output.xml>\n");
    return 2;
  }
  std::string error;
  if (!ConvertAnimationFile(argv[first], argv[first + 1], version, error)) {
    std::fprintf(stderr, "anmconv: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
