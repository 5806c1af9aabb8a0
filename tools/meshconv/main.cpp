// meshconv: writes a ".mesh" file from a Wavefront OBJ file.
//   meshconv <input.obj> <output.mesh>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/meshconv/obj_to_mesh.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: meshconv <input.obj> <output.mesh>\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "meshconv: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string obj((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string mesh, error;
  if (!ObjToMesh(obj, mesh, error)) {
    std::fprintf(stderr, "meshconv: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  if (!out.write(mesh.data(), static_cast<std::streamsize>(mesh.size()))) {
    std::fprintf(stderr, "meshconv: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
