// Feeds arbitrary bytes to the mesh reader: it must stay in bounds, allocate nothing for
// counts the bytes cannot hold, and accept only meshes whose triangles name vertices they
// have. What it accepts must write out and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/render/mesh_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMesh mesh;
  if (ParseMesh(data, size, mesh) != TMeshParseResult::kOk) {
    if (mesh.vertexCount != 0 || mesh.indexCount != 0 || !mesh.vertices.empty() || !mesh.indices.empty()) abort();
    return 0;
  }
  if (mesh.vertices.size() != static_cast<size_t>(mesh.vertexCount)) abort();
  if (mesh.indices.size() != static_cast<size_t>(mesh.indexCount) || mesh.indexCount % 3 != 0) abort();
  for (uint16_t index : mesh.indices)
    if (index >= mesh.vertexCount) abort();

  // Every stored value is a whole number of thousandths, so it survives a round trip.
  const std::string written = EncodeMesh(mesh.vertices, mesh.indices);
  if (written.size() > size || written.compare(0, written.size(), reinterpret_cast<const char*>(data), written.size()) != 0)
    abort();
  return 0;
}
