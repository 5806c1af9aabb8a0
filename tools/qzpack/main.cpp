// qzpack: packs a folder into a ".qzp" archive.
//   qzpack <folder> <archive.qzp>
// Every file below the folder becomes an entry named by its path relative to the folder.

#include <cstdio>
#include <string>

#include "tools/qzpack/archive_packer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qzpack <folder> <archive.qzp>\n");
    return 2;
  }
  std::string error;
  if (!PackFolder(argv[1], argv[2], error)) {
    std::fprintf(stderr, "qzpack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
