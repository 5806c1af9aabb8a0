#pragma once
// The render module's part in building the engine: the asset loaders for pictures,
// animations and models, and TRenderServices, the display work the application object
// forwards (TEngineServices), done on the renderer and its display back end. It owns the
// glyph rasterizer, which it makes when the display is first set.
//
// The runner's engine holds one and passes the display work on to it; a test that runs the
// application object without the runner attaches one itself.

#include <functional>
#include <memory>

#include "core/app/engine_services.h"

class TPlatform;
class TQzMiniVecDraw;

// Asset maps load pictures ("png", "jpg"), animations and models through these loaders.
void RegisterRenderAssetLoaders();

class TRenderServices : public TEngineServices {
 public:
  // Works on the application's record and attaches the glyph rasterizer to the application
  // once it is made.
  explicit TRenderServices(TPlatform& application);
  // Detaches the glyph rasterizer from the application, then deletes it.
  ~TRenderServices() override;
  TRenderServices(const TRenderServices&) = delete;
  TRenderServices& operator=(const TRenderServices&) = delete;

  // No sound here: false.
  bool StartSoundManager() override { return false; }
  // Sets the record's display; the first call makes the glyph rasterizer; then the clip
  // rectangle becomes (0, 0, width, height) (the first screen's stays at the bottom).
  void SetDisplay(int width, int height, bool fullScreen) override;
  void ShowPointer(bool show) override;
  bool IsPresentDone() override;
  void OnOutOfVideoMemory() override;

  TQzMiniVecDraw* GetGlyphRasterizer() const { return glyphRasterizer_.get(); }
  // What the glyph rasterizer asks when it has drawn into a texture: the window manager's
  // redraw, so the screen shows the new pixels. Set before the display is first set.
  void SetRedrawRequest(std::function<void()> request) { redrawRequest_ = std::move(request); }

 private:
  TPlatform& application_;
  std::function<void()> redrawRequest_;
  std::unique_ptr<TQzMiniVecDraw> glyphRasterizer_;
};
