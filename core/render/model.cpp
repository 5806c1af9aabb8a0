#include "core/render/model.h"

#include <algorithm>
#include <string>

#include "core/render/renderer.h"
#include "core/render/vertex_set.h"
#include "core/asset/asset_loader.h"
#include "core/asset/asset_manager.h"
#include "core/base/log.h"
#include "core/io/file.h"

TModel::~TModel() = default;

std::shared_ptr<TModel> TModel::Get(const str& path) {
  TAssetManager* assets = GetAssetManager();
  if (assets) {
    // Another kind of asset under the same key is not a model: read the file anew.
    if (std::shared_ptr<TModel> found = AssetCast<TModel>(assets->GetAsset(path))) return found;
  }
  std::shared_ptr<TModel> model = std::make_shared<TModel>();
  if (!model->Init(path)) return nullptr;
  if (assets) assets->SetAsset(path, model);
  return model;
}

bool TModel::Init(const str& path) {
  Unload();
  if (path.Find(".mesh") < 0) return false;

  TFile file;
  if (!file.Open(path, kFileReadBinary)) {
    DebugLog("TModel::Init: Failed to load %s", path.c_str());
    return false;
  }
  mesh_ = std::make_unique<TMesh>();
  // No mesh is larger than its counts allow; what lies beyond is never looked at.
  const int32_t length = std::max<int32_t>(0, file.Length());
  std::string bytes(std::min<size_t>(static_cast<size_t>(length), kMeshMaxFileSize), '\0');
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  file.Close();

  std::string problem;
  if (ParseMesh(bytes.data(), bytes.size(), *mesh_, &problem) != TMeshParseResult::kOk) {
    DebugLog("TModel::Init: %s is not a usable mesh: %s", path.c_str(), problem.c_str());
    return false;
  }
  mesh_->path = path;
  return true;
}

void TModel::Unload() { mesh_.reset(); }

void TModel::RestoreResources() {
  if (!mesh_ || mesh_->path.length() == 0) return;
  const str path = mesh_->path;  // Init drops the mesh that holds it
  Init(path);
}

void TModel::Draw() const {
  if (!mesh_ || mesh_->indexCount == 0) return;
  TVertexSet set;
  set.kind = TVertexSet::kUnlit;
  // The device only reads the vertices.
  set.vertices = const_cast<TMeshVertex*>(mesh_->vertices.data());
  set.count = mesh_->vertexCount;
  TRenderer::GetInstance()->DrawIndexedVertices(kTriangleList, set, mesh_->indices.data(), mesh_->indexCount);
}

void RegisterModelLoader() {
  RegisterAssetLoader("mesh", [](const TAssetRequest& request) {
    TAssetLoad load;
    load.asset = TModel::Get(request.fileName);
    load.managerKey = request.mapKey;
    return load;
  });
}
