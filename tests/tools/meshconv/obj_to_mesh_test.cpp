// The OBJ to mesh conversion: corners shared into vertices, faces fanned into triangles,
// and broken input refused with the line it is on.
#include "tools/meshconv/obj_to_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/render/mesh_file.h"

namespace {

TEST(ObjToMeshTest, QuadBecomesTwoTrianglesOverSharedCorners) {
  const std::string obj =
      "# a unit quad\n"
      "o quad\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0.5\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 0 -1\n"
      "f 1/1/1 2/2/1 3/3/1 -1/-1/-1\n"
      "f 1/1/1 3/3/1 4/4\n";  // the last corner differs from "4/4/1": one more vertex
  std::string bytes, error;
  ASSERT_TRUE(ObjToMesh(obj, bytes, error)) << error;
  TMesh mesh;
  ASSERT_EQ(TMeshParseResult::kOk, ParseMesh(bytes.data(), bytes.size(), mesh));
  EXPECT_EQ(5, mesh.vertexCount);
  EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 0, 2, 4}), mesh.indices);
  EXPECT_FLOAT_EQ(0.5f, mesh.vertices[3].position.z);
  EXPECT_FLOAT_EQ(1.0f, mesh.vertices[2].uv.y);
  EXPECT_FLOAT_EQ(-1.0f, mesh.vertices[3].normal.z);
  EXPECT_FLOAT_EQ(0.0f, mesh.vertices[4].normal.z);  // no normal given
}

TEST(ObjToMeshTest, BrokenInputNamesItsLine) {
  struct Case {
    const char* obj;
    const char* error;
  } const cases[] = {
      {"v 0 0\n", "line 1: three numbers expected"},
      {"v 0 0 0\nvt x\n", "line 2: two numbers expected"},
      {"v 0 0 0\nf 1 2 3\n", "line 2: corner \"2\" names nothing"},
      {"v 0 0 0\nf 0 1 1\n", "line 2: corner \"0\" names nothing"},
      {"v 0 0 0\nf 1/5 1 1\n", "line 2: corner \"1/5\" names nothing"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs three corners"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obj);
    std::string bytes, error;
    EXPECT_FALSE(ObjToMesh(c.obj, bytes, error));
    EXPECT_EQ(c.error, error);
  }
}

}  // namespace
