#pragma once
// TModel: a triangle mesh read from a ".mesh" file (mesh_file.h), shared through the asset
// manager under the path it was asked for. The mesh lives in ordinary memory, so a change
// of display device costs it nothing; restoring reads the file again.

#include <memory>

#include "core/render/mesh_file.h"
#include "core/asset/asset.h"
#include "core/base/str.h"

class TModel : public TAsset {
 public:
  ASSET_CLASS(TModel, TAsset)

  TModel() = default;
  ~TModel() override;

  // The live model registered under the path (the key is the path as passed), else a new
  // one read from the file and registered only when that succeeds. Empty on failure.
  static std::shared_ptr<TModel> Get(const str& path);

  // Drops any mesh, then reads the file. False, silently, when the name does not contain
  // ".mesh"; false with one log line when the file cannot be opened, is no mesh, is
  // truncated or names a vertex it lacks. After a failure past the opening the model
  // holds an empty mesh.
  bool Init(const str& path);
  // Frees the mesh; the model holds none afterwards.
  void Unload();

  void ReleaseResources() override {}
  // Reads the mesh again from the file it came from.
  void RestoreResources() override;

  // The mesh, or null when none is loaded.
  const TMesh* GetMesh() const { return mesh_.get(); }
  const TMeshVertex* GetVertices() const { return mesh_ ? mesh_->vertices.data() : nullptr; }
  int GetVertexCount() const { return mesh_ ? mesh_->vertexCount : 0; }
  const uint16_t* GetIndices() const { return mesh_ ? mesh_->indices.data() : nullptr; }
  int GetIndexCount() const { return mesh_ ? mesh_->indexCount : 0; }

  // Hands the mesh to the renderer as one indexed triangle list of unlit vertices, with
  // whatever texture, transforms and states are set. Belongs inside a 3-D block; a model
  // without triangles draws nothing.
  void Draw() const;

 private:
  std::unique_ptr<TMesh> mesh_;
};

// Registers the "mesh" loader of asset maps.
void RegisterModelLoader();
