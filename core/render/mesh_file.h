#pragma once
// The mesh file (".mesh"): a triangle mesh, little-endian.
//
//   "TRIS", uint16 vertex count v, uint16 triangle count t,
//   v vertices of 8 int16: position x, y, z, normal x, y, z, u, v (each the value x 1000),
//   t triangles of 3 uint16 vertex numbers.
//
// Bytes after the last triangle are ignored.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/base/vector.h"

// One vertex in memory. The layout is the renderer's unlit vertex (TVertex, kind 0), so a
// mesh's vertex array is handed to the device as it is.
struct TMeshVertex {
  TVec3 position;
  TVec3 normal;
  TVec2 uv;
};

// A mesh as read: the vertices and three vertex numbers per triangle.
struct TMesh {
  std::vector<TMeshVertex> vertices;
  int32_t vertexCount = 0;
  std::vector<uint16_t> indices;
  int32_t indexCount = 0;  // 3 x the triangle count
  str path;                // the file the mesh was read from
};

enum class TMeshParseResult {
  kOk,
  kNotMesh,          // the first four bytes are not "TRIS"
  kTruncated,        // fewer bytes than the counts need
  kIndexOutOfRange,  // a triangle names a vertex the mesh does not have
};

constexpr size_t kMeshHeaderSize = 8;
constexpr size_t kMeshVertexSize = 16;
constexpr size_t kMeshTriangleSize = 6;
// The largest file the counts can describe.
constexpr size_t kMeshMaxFileSize = kMeshHeaderSize + 65535 * (kMeshVertexSize + kMeshTriangleSize);

// Reads the bytes into `mesh` (its path is left alone). On any result but kOk the mesh
// holds no vertices and no indices; `detail` then says what was wrong, for the log.
TMeshParseResult ParseMesh(const void* bytes, size_t length, TMesh& mesh, std::string* detail = nullptr);

// The bytes of a file holding the mesh's vertices and indices (values rounded to
// thousandths and held to the int16 range; indices beyond whole triangles are dropped).
std::string EncodeMesh(const std::vector<TMeshVertex>& vertices, const std::vector<uint16_t>& indices);
