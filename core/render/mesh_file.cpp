#include "core/render/mesh_file.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/render/vertex_set.h"

// The vertex array goes to the device without copying.
static_assert(sizeof(TMeshVertex) == sizeof(TVertex));
static_assert(offsetof(TMeshVertex, normal) == offsetof(TVertex, nx));
static_assert(offsetof(TMeshVertex, uv) == offsetof(TVertex, u));

namespace {

uint16_t U16At(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
float ValueAt(const uint8_t* at) { return static_cast<float>(static_cast<int16_t>(U16At(at)) / 1000.0); }

void PutU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void PutValue(std::string& out, float value) {
  const double scaled = std::round(static_cast<double>(value) * 1000.0);
  int16_t stored = 0;  // NaN stays 0
  if (scaled >= 32767.0)
    stored = 32767;
  else if (scaled <= -32768.0)
    stored = -32768;
  else if (!std::isnan(scaled))
    stored = static_cast<int16_t>(scaled);
  PutU16(out, static_cast<uint16_t>(stored));
}

TMeshParseResult Fail(TMesh& mesh, TMeshParseResult result, std::string* detail, std::string text) {
  mesh.vertices.clear();
  mesh.indices.clear();
  mesh.vertexCount = 0;
  mesh.indexCount = 0;
  if (detail) *detail = std::move(text);
  return result;
}

}  // namespace

TMeshParseResult ParseMesh(const void* data, size_t length, TMesh& mesh, std::string* detail) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (length < 4 || std::memcmp(bytes, "TRIS", 4) != 0)
    return Fail(mesh, TMeshParseResult::kNotMesh, detail, "it does not begin with \"TRIS\"");
  if (length < kMeshHeaderSize)
    return Fail(mesh, TMeshParseResult::kTruncated, detail, "it ends inside the header");

  const int32_t vertexCount = U16At(bytes + 4);
  const int32_t triangleCount = U16At(bytes + 6);
  // Checked before anything is allocated, so a count the bytes cannot hold costs nothing.
  const size_t needed = kMeshHeaderSize + vertexCount * kMeshVertexSize + triangleCount * kMeshTriangleSize;
  if (length < needed) {
    return Fail(mesh, TMeshParseResult::kTruncated, detail,
                std::to_string(vertexCount) + " vertices and " + std::to_string(triangleCount) + " triangles need " +
                    std::to_string(needed) + " bytes, the file holds " + std::to_string(length));
  }

  std::vector<TMeshVertex> vertices(static_cast<size_t>(vertexCount));
  const uint8_t* at = bytes + kMeshHeaderSize;
  for (TMeshVertex& vertex : vertices) {
    float values[8];
    for (float& value : values) value = ValueAt(at), at += 2;
    vertex.position = TVec3(values[0], values[1], values[2]);
    vertex.normal = TVec3(values[3], values[4], values[5]);
    vertex.uv = TVec2(values[6], values[7]);
  }

  std::vector<uint16_t> indices(static_cast<size_t>(triangleCount) * 3);
  for (size_t i = 0; i < indices.size(); ++i, at += 2) {
    indices[i] = U16At(at);
    // The device reads the vertex of every index: one past the array would read foreign memory.
    if (indices[i] >= vertexCount) {
      return Fail(mesh, TMeshParseResult::kIndexOutOfRange, detail,
                  "triangle " + std::to_string(i / 3) + " names vertex " + std::to_string(indices[i]) + " of " +
                      std::to_string(vertexCount));
    }
  }

  mesh.vertices = std::move(vertices);
  mesh.vertexCount = vertexCount;
  mesh.indices = std::move(indices);
  mesh.indexCount = triangleCount * 3;
  return TMeshParseResult::kOk;
}

std::string EncodeMesh(const std::vector<TMeshVertex>& vertices, const std::vector<uint16_t>& indices) {
  const size_t vertexCount = std::min<size_t>(vertices.size(), 65535);
  const size_t triangleCount = std::min<size_t>(indices.size() / 3, 65535);
  std::string out = "TRIS";
  PutU16(out, static_cast<uint16_t>(vertexCount));
  PutU16(out, static_cast<uint16_t>(triangleCount));
  for (size_t i = 0; i < vertexCount; ++i) {
    const TMeshVertex& v = vertices[i];
    for (float value : {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y})
      PutValue(out, value);
  }
  for (size_t i = 0; i < triangleCount * 3; ++i) PutU16(out, indices[i]);
  return out;
}
