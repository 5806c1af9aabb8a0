// TModel and the ".mesh" reader: reading the format, rejecting broken files with one log
// line, sharing through the asset manager and asset maps, re-reading on restore, and
// drawing through the renderer's 3-D path.
#include "core/render/model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/render/display_back_end.h"
#include "core/render/renderer.h"
#include "core/render/vertex_set.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "core/asset/asset_map.h"
#include "tests/core/render/animation_files.h"
#include "tests/core/render/recording_back_end.h"
#include "tests/support/log_capture.h"

namespace {

using test_support::LogCapture;
using test_support::MemoryFiles;

// Little-endian byte writer for hand-made files.
class Bytes {
 public:
  Bytes& Text(const char* text) { return out_.append(text), *this; }
  Bytes& U16(uint16_t value) {
    out_.push_back(static_cast<char>(value & 0xFF));
    out_.push_back(static_cast<char>(value >> 8));
    return *this;
  }
  Bytes& I16(int16_t value) { return U16(static_cast<uint16_t>(value)); }
  // A vertex as stored: eight thousandths.
  Bytes& Vertex(std::initializer_list<int16_t> values) {
    for (int16_t value : values) I16(value);
    return *this;
  }
  std::string Take() const { return out_; }

 private:
  std::string out_;
};

// One triangle over three vertices: positions (0.5, -1, 0), (1, 0, 0.25), (0, 32.767, -32.768).
std::string TriangleFile() {
  return Bytes()
      .Text("TRIS").U16(3).U16(1)
      .Vertex({500, -1000, 0, 0, 0, 1000, 0, 0})
      .Vertex({1000, 0, 250, 0, 0, 1000, 1000, 0})
      .Vertex({0, 32767, -32768, 0, 0, -1000, 0, 1000})
      .U16(0).U16(1).U16(2)
      .Take();
}

// A quad of two triangles at z = 1.
std::vector<TMeshVertex> QuadVertices() {
  std::vector<TMeshVertex> vertices(4);
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    vertices[i].position = TVec3(corners[i][0], corners[i][1], 1.0f);
    vertices[i].normal = TVec3(0, 0, -1);
    vertices[i].uv = TVec2(corners[i][0], corners[i][1]);
  }
  return vertices;
}
const std::vector<uint16_t> kQuadIndices = {0, 1, 2, 0, 2, 3};

class ModelTest : public testing::Test {
 protected:
  TAssetManager assets_;
  platform::Service<TAssetManager>::ScopedInstall installedAssets_{&assets_};
  MemoryFiles files_;
};

// Reading ------------------------------------------------------------------------------------

TEST(MeshFileTest, ValuesAreThousandthsAndIndicesVertexNumbers) {
  TMesh mesh;
  const std::string bytes = TriangleFile();
  ASSERT_EQ(TMeshParseResult::kOk, ParseMesh(bytes.data(), bytes.size(), mesh));
  ASSERT_EQ(3, mesh.vertexCount);
  ASSERT_EQ(3u, mesh.vertices.size());
  EXPECT_EQ(3, mesh.indexCount);
  EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), mesh.indices);
  struct Expected {
    float values[8];
  } const expected[] = {
      {{0.5f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}},
      {{1.0f, 0.0f, 0.25f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f}},
      {{0.0f, 32.767f, -32.768f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f}},
  };
  for (int i = 0; i < 3; ++i) {
    const TMeshVertex& v = mesh.vertices[i];
    const float got[8] = {v.position.x, v.position.y, v.position.z, v.normal.x,
                          v.normal.y,   v.normal.z,   v.uv.x,       v.uv.y};
    for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(expected[i].values[k], got[k]) << "vertex " << i << " value " << k;
  }
}

TEST(MeshFileTest, BrokenFilesAreRejectedAndLeaveNoGeometry) {
  const std::string good = TriangleFile();
  struct Case {
    const char* name;
    std::string bytes;
    TMeshParseResult result;
  } const cases[] = {
      {"empty", "", TMeshParseResult::kNotMesh},
      {"other magic", "TRIZ" + good.substr(4), TMeshParseResult::kNotMesh},
      {"lower-case magic", "tris" + good.substr(4), TMeshParseResult::kNotMesh},
      {"magic only", "TRIS", TMeshParseResult::kTruncated},
      {"half a header", "TRIS\x03", TMeshParseResult::kTruncated},
      {"last index missing", good.substr(0, good.size() - 2), TMeshParseResult::kTruncated},
      {"one byte short", good.substr(0, good.size() - 1), TMeshParseResult::kTruncated},
      {"inside the vertices", good.substr(0, 8 + 20), TMeshParseResult::kTruncated},
      // The largest counts with no data behind them allocate nothing.
      {"absurd counts", Bytes().Text("TRIS").U16(65535).U16(65535).Take(), TMeshParseResult::kTruncated},
      {"index past the vertices",
       Bytes().Text("TRIS").U16(1).U16(1).Vertex({0, 0, 0, 0, 0, 0, 0, 0}).U16(0).U16(0).U16(1).Take(),
       TMeshParseResult::kIndexOutOfRange},
      {"triangles without vertices", Bytes().Text("TRIS").U16(0).U16(1).U16(0).U16(0).U16(0).Take(),
       TMeshParseResult::kIndexOutOfRange},
      {"trailing bytes", good + "spare", TMeshParseResult::kOk},
      {"no triangles", Bytes().Text("TRIS").U16(1).U16(0).Vertex({1, 2, 3, 4, 5, 6, 7, 8}).Take(),
       TMeshParseResult::kOk},
      {"nothing at all", Bytes().Text("TRIS").U16(0).U16(0).Take(), TMeshParseResult::kOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMesh mesh;
    mesh.vertices.resize(2);  // what was there before must not survive a failure
    mesh.vertexCount = 2;
    std::string detail;
    EXPECT_EQ(c.result, ParseMesh(c.bytes.data(), c.bytes.size(), mesh, &detail));
    EXPECT_EQ(mesh.vertices.size(), static_cast<size_t>(mesh.vertexCount));
    EXPECT_EQ(mesh.indices.size(), static_cast<size_t>(mesh.indexCount));
    if (c.result != TMeshParseResult::kOk) {
      EXPECT_EQ(0, mesh.vertexCount);
      EXPECT_EQ(0, mesh.indexCount);
      EXPECT_FALSE(detail.empty());
    }
  }
}

TEST(MeshFileTest, EncodedMeshReadsBack) {
  std::vector<TMeshVertex> vertices = QuadVertices();
  vertices[2].position.x = 40.0f;   // beyond the int16 range: held at 32.767
  vertices[3].normal.y = -0.0004f;  // rounds to 0
  vertices[1].uv.x = 0.1236f;       // rounds to 0.124
  const std::string bytes = EncodeMesh(vertices, kQuadIndices);
  EXPECT_EQ(8u + 4 * 16 + 2 * 6, bytes.size());
  TMesh mesh;
  ASSERT_EQ(TMeshParseResult::kOk, ParseMesh(bytes.data(), bytes.size(), mesh));
  EXPECT_EQ(kQuadIndices, mesh.indices);
  ASSERT_EQ(4, mesh.vertexCount);
  EXPECT_FLOAT_EQ(32.767f, mesh.vertices[2].position.x);
  EXPECT_FLOAT_EQ(0.0f, mesh.vertices[3].normal.y);
  EXPECT_FLOAT_EQ(0.124f, mesh.vertices[1].uv.x);
  EXPECT_FLOAT_EQ(1.0f, mesh.vertices[1].position.x);
  EXPECT_FLOAT_EQ(-1.0f, mesh.vertices[0].normal.z);
}

// Loading ------------------------------------------------------------------------------------

TEST_F(ModelTest, InitAcceptsNamesHoldingMeshAnywhere) {
  struct Case {
    const char* name;
    const char* file;  // registered with the triangle's bytes
    const char* asked;
    bool loads;
  } const cases[] = {
      {"plain", "models/tri.mesh", "models/tri.mesh", true},
      {"backup copy", "models/tri.mesh.bak", "models/tri.mesh.bak", true},
      {"other extension", "models/tri.obj", "models/tri.obj", false},
      {"capital extension", "models/tri.MESH", "models/tri.MESH", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFiles files;
    files.Add(c.file, TriangleFile());
    LogCapture log;
    TModel model;
    EXPECT_EQ(c.loads, model.Init(c.asked));
    EXPECT_EQ(c.loads ? 3 : 0, model.GetVertexCount());
    EXPECT_EQ(c.loads ? 3 : 0, model.GetIndexCount());
    if (c.loads) {
      EXPECT_STREQ(c.asked, model.GetMesh()->path.c_str());
    }
    // A name that is no mesh's is refused without opening it.
    EXPECT_TRUE(log.Messages().empty());
  }
}

TEST_F(ModelTest, FailuresLeaveOneLogLineAndNoGeometry) {
  files_.Add("models/bad.mesh", "TRIZ and more");
  files_.Add("models/short.mesh", TriangleFile().substr(0, 30));
  files_.Add("models/wild.mesh", Bytes().Text("TRIS").U16(1).U16(1).Vertex({0, 0, 0, 0, 0, 0, 0, 0}).U16(0).U16(7).U16(0).Take());
  struct Case {
    const char* path;
    const char* message;
    bool holdsMesh;  // an empty mesh stays attached once the file was opened
  } const cases[] = {
      {"models/missing.mesh", "TModel::Init: Failed to load models/missing.mesh", false},
      {"models/bad.mesh", "TModel::Init: models/bad.mesh is not a usable mesh: it does not begin with \"TRIS\"", true},
      {"models/short.mesh",
       "TModel::Init: models/short.mesh is not a usable mesh: 3 vertices and 1 triangles need 62 bytes, the file holds 30",
       true},
      {"models/wild.mesh", "TModel::Init: models/wild.mesh is not a usable mesh: triangle 0 names vertex 7 of 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    TModel model;
    EXPECT_FALSE(model.Init(c.path));
    EXPECT_EQ(log.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(c.holdsMesh, model.GetMesh() != nullptr);
    EXPECT_EQ(0, model.GetVertexCount());
    EXPECT_EQ(0, model.GetIndexCount());
    EXPECT_EQ(nullptr, TModel::Get(c.path));
  }
}

TEST_F(ModelTest, InitDropsTheMeshItHeld) {
  files_.Add("models/tri.mesh", TriangleFile());
  TModel model;
  ASSERT_TRUE(model.Init("models/tri.mesh"));
  EXPECT_FALSE(model.Init("models/tri.png"));
  EXPECT_EQ(nullptr, model.GetMesh());
  ASSERT_TRUE(model.Init("models/tri.mesh"));
  model.Unload();
  EXPECT_EQ(nullptr, model.GetMesh());
  EXPECT_EQ(nullptr, model.GetVertices());
  EXPECT_EQ(0, model.GetIndexCount());
}

// Sharing ------------------------------------------------------------------------------------

TEST_F(ModelTest, GetSharesOneModelPerPathWhileItLives) {
  files_.Add("models/tri.mesh", TriangleFile());
  std::shared_ptr<TModel> first = TModel::Get("models/tri.mesh");
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(first, TModel::Get("models/tri.mesh"));
  EXPECT_EQ(first, assets_.GetAsset("models/tri.mesh"));
  EXPECT_STREQ("TModel", first->GetClassName());
  EXPECT_TRUE(first->IsKindOf(TAsset::ClassId()));

  // The key is the path as passed: another spelling of the same file is another model.
  std::shared_ptr<TModel> other = TModel::Get("Models/Tri.mesh");
  ASSERT_NE(nullptr, other);
  EXPECT_NE(first, other);

  // Once every holder let go, the next Get reads the file again.
  first.reset();
  files_.Add("models/tri.mesh", EncodeMesh(QuadVertices(), kQuadIndices));
  std::shared_ptr<TModel> again = TModel::Get("models/tri.mesh");
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(4, again->GetVertexCount());
}

TEST_F(ModelTest, AnotherKindOfAssetUnderThePathIsNotTakenForAModel) {
  files_.Add("models/tri.mesh", TriangleFile());
  auto stranger = std::make_shared<TAsset>();
  assets_.SetAsset("models/tri.mesh", stranger);
  std::shared_ptr<TModel> model = TModel::Get("models/tri.mesh");
  ASSERT_NE(nullptr, model);
  EXPECT_EQ(3, model->GetVertexCount());
  EXPECT_EQ(model, assets_.GetAsset("models/tri.mesh"));
}

TEST_F(ModelTest, WorksWithoutAnAssetManager) {
  files_.Add("models/tri.mesh", TriangleFile());
  platform::Service<TAssetManager>::Install(nullptr);
  std::shared_ptr<TModel> model = TModel::Get("models/tri.mesh");
  ASSERT_NE(nullptr, model);
  EXPECT_NE(model, TModel::Get("models/tri.mesh"));
  platform::Service<TAssetManager>::Install(&assets_);
}

TEST_F(ModelTest, AssetMapsLoadModelsByExtensionUnderTheMapKey) {
  files_.Add("models/box.mesh", EncodeMesh(QuadVertices(), kQuadIndices));
  files_.Add("models/tri.mesh", TriangleFile());
  RegisterModelLoader();
  TAssetMap map;
  ASSERT_TRUE(map.AddAsset("models\\box"));  // found by trying the standard extensions
  ASSERT_TRUE(map.AddAsset("models/tri.mesh"));
  const std::shared_ptr<TModel> box = AssetCast<TModel>(map.Find("models/box"));
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(4, box->GetVertexCount());
  EXPECT_EQ(box, assets_.GetAsset("models/box"));
  EXPECT_EQ(box, assets_.GetAsset("models/box.mesh"));
  EXPECT_EQ(box, TModel::Get("models/box.mesh"));
  EXPECT_EQ(3, AssetCast<TModel>(map.Find("models/tri.mesh"))->GetVertexCount());
  RegisterAssetLoader("mesh", nullptr);
}

TEST_F(ModelTest, RestoreReadsTheFileAgain) {
  files_.Add("models/tri.mesh", TriangleFile());
  std::shared_ptr<TModel> model = TModel::Get("models/tri.mesh");
  ASSERT_NE(nullptr, model);

  // Releasing keeps the mesh: it is not on the device.
  assets_.ReleaseAll();
  EXPECT_EQ(3, model->GetVertexCount());

  files_.Add("models/tri.mesh", EncodeMesh(QuadVertices(), kQuadIndices));
  assets_.RestoreAll();
  EXPECT_EQ(4, model->GetVertexCount());
  EXPECT_EQ(6, model->GetIndexCount());
  EXPECT_STREQ("models/tri.mesh", model->GetMesh()->path.c_str());

  // A file broken meanwhile leaves an empty mesh, logged, and nothing to draw.
  LogCapture log;
  files_.Add("models/tri.mesh", "broken");
  model->RestoreResources();
  EXPECT_EQ(0, model->GetIndexCount());
  EXPECT_EQ(1u, log.Messages().size());
  // With no file to go back to, restoring again does nothing.
  model->RestoreResources();
  EXPECT_EQ(1u, log.Messages().size());
}

// Drawing ------------------------------------------------------------------------------------

// Keeps a copy of every indexed batch the device receives.
class MeshBackEnd : public test_support::RecordingBackEnd {
 public:
  struct Batch {
    int primitive = 0;
    int kind = -1;
    std::vector<TVertex> vertices;
    std::vector<uint16_t> indices;
  };
  std::vector<Batch> batches;

  void DrawIndexedVertices(int primitive, const TVertexSet& set, const uint16_t* indices, int indexCount) override {
    RecordingBackEnd::DrawIndexedVertices(primitive, set, indices, indexCount);
    const auto* vertices = static_cast<const TVertex*>(set.vertices);
    batches.push_back({primitive, set.kind, std::vector<TVertex>(vertices, vertices + set.count),
                       std::vector<uint16_t>(indices, indices + indexCount)});
  }
};

class ModelDrawTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    previousFactory_ = SetDisplayBackEndFactory([this] {
      auto backEnd = std::make_unique<MeshBackEnd>();
      backEnd_ = backEnd.get();
      return backEnd;
    });
    renderer_ = TRenderer::GetInstance();
  }
  void TearDown() override {
    TRenderer::Destroy();
    SetDisplayBackEndFactory(previousFactory_);
    ModelTest::TearDown();
  }

  TDisplayBackEndFactory previousFactory_;
  MeshBackEnd* backEnd_ = nullptr;
  TRenderer* renderer_ = nullptr;
};

TEST_F(ModelDrawTest, DrawHandsTheMeshToTheDeviceAsUnlitIndexedTriangles) {
  files_.Add("models/box.mesh", EncodeMesh(QuadVertices(), kQuadIndices));
  std::shared_ptr<TModel> model = TModel::Get("models/box.mesh");
  ASSERT_NE(nullptr, model);

  ASSERT_TRUE(renderer_->BeginDraw(false));
  ASSERT_TRUE(renderer_->Begin3d());
  model->Draw();
  renderer_->End3d();
  renderer_->EndDraw(false);

  EXPECT_EQ(backEnd_->calls,
            (std::vector<std::string>{"BeginDraw(0)", "Begin3d()", "DrawIndexedVertices(4,4,6)", "End3d()", "EndDraw(0)"}));
  ASSERT_EQ(1u, backEnd_->batches.size());
  const MeshBackEnd::Batch& batch = backEnd_->batches[0];
  EXPECT_EQ(kTriangleList, batch.primitive);
  EXPECT_EQ(TVertexSet::kUnlit, batch.kind);
  EXPECT_EQ(kQuadIndices, batch.indices);
  const std::vector<TMeshVertex> expected = QuadVertices();
  ASSERT_EQ(expected.size(), batch.vertices.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const TVertex& v = batch.vertices[i];
    EXPECT_FLOAT_EQ(expected[i].position.x, v.x);
    EXPECT_FLOAT_EQ(expected[i].position.y, v.y);
    EXPECT_FLOAT_EQ(expected[i].position.z, v.z);
    EXPECT_FLOAT_EQ(expected[i].normal.z, v.nz);
    EXPECT_FLOAT_EQ(expected[i].uv.x, v.u);
    EXPECT_FLOAT_EQ(expected[i].uv.y, v.v);
  }
}

TEST_F(ModelDrawTest, NothingToDrawReachesNoDevice) {
  files_.Add("models/points.mesh", Bytes().Text("TRIS").U16(1).U16(0).Vertex({1, 2, 3, 4, 5, 6, 7, 8}).Take());
  std::shared_ptr<TModel> points = TModel::Get("models/points.mesh");
  ASSERT_NE(nullptr, points);
  TModel unloaded;
  ASSERT_TRUE(renderer_->BeginDraw(false));
  ASSERT_TRUE(renderer_->Begin3d());
  points->Draw();
  unloaded.Draw();
  renderer_->End3d();
  renderer_->EndDraw(false);
  EXPECT_TRUE(backEnd_->batches.empty());
}

TEST_F(ModelDrawTest, DrawingOutsideABlockIsRefusedByTheRenderer) {
  files_.Add("models/tri.mesh", TriangleFile());
  std::shared_ptr<TModel> model = TModel::Get("models/tri.mesh");
  ASSERT_NE(nullptr, model);
  LogCapture log;
  model->Draw();
  EXPECT_TRUE(backEnd_->batches.empty());
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"DrawIndexedVertices called when not in Begin2d or Begin3d state"}));
}

}  // namespace
