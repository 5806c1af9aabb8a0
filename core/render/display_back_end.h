#pragma once
// TDisplayBackEnd: what the renderer front end asks of the display back end. The back
// end owns the device: it begins and presents frames, keeps the viewport stack, applies
// clip rectangles, blend, cull and filtering modes, and draws batches and fills.
//
// The back end is plugged in from outside the engine's core (SetDisplayBackEndFactory);
// without one the renderer runs on a null back end that draws nothing and never begins
// a frame.

#include <functional>
#include <memory>

#include "core/app/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class TTexture;
class TTextureData;
struct TSpriteQuad;
struct TVertexSet;

class TDisplayBackEnd {
 public:
  virtual ~TDisplayBackEnd() = default;

  // Frames and blocks. BeginDraw fails while the display is lost or the previous frame is
  // still being presented; EndDraw ends the scene and presents when asked.
  virtual bool BeginDraw(bool wait) = 0;
  virtual void EndDraw(bool present) = 0;
  virtual bool BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int mode) = 0;
  virtual void EndRenderTarget() = 0;
  virtual bool Begin2d() = 0;
  virtual void End2d() = 0;
  virtual bool Begin3d() = 0;
  virtual void End3d() = 0;

  // Drawing.
  virtual void DrawVertices(int primitive, const TVertexSet& vertices) = 0;
  virtual void DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                   int indexCount) = 0;
  // Sprites in order, each as the two indexed triangles of its quad (vertex_set.h). The
  // default builds their vertices and makes one indexed draw of them all (at most 16384,
  // the reach of 16-bit indices, a draw).
  virtual void DrawSprites(const TSpriteQuad* sprites, int count);
  // The rectangle is in target pixels without a texture, in the texture's pixels with one.
  virtual void FillRect(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& texture) = 0;
  virtual void SetTexture(const std::shared_ptr<TTexture>& texture) = 0;
  virtual void SetBlendMode(int mode) = 0;
  virtual void SetCullMode(int mode) = 0;
  virtual void SetFilteringMode(int mode) = 0;

  // Viewport (in target pixels) and clipping.
  virtual TRect GetViewport() = 0;
  virtual void PushViewport(const TRect& rect) = 0;
  virtual void PopViewport() = 0;
  virtual void SetClipRect(const TRect& rect) = 0;

  // Options and device facts.
  virtual void SetRendererOption(const str& key, const str& value) = 0;
  virtual str GetRendererOption(const str& key) = 0;
  virtual bool IsSquareTexturesOnly() = 0;

  // Services the application object forwards.
  virtual void ShowPointer(bool show) = 0;
  virtual bool IsPresentDone() = 0;
  virtual void OnOutOfVideoMemory() = 0;
  // A movie shows over the frames: full screen, the desktop's own surface comes to the front.
  virtual void FlipToGdi() {}
  // The software pointer forgets where it was drawn and whether it shows.
  virtual void ResetPointer() {}

  // A new, empty texture-data object for a texture being made. The default keeps no
  // surface (a back end without a device).
  virtual std::unique_ptr<TTextureData> CreateTextureData();
};

using TDisplayBackEndFactory = std::function<std::unique_ptr<TDisplayBackEnd>()>;

// Chooses how the renderer makes its back end when it is created; an empty factory goes
// back to the null back end. Returns the previous factory.
TDisplayBackEndFactory SetDisplayBackEndFactory(TDisplayBackEndFactory factory);

// A new back end from the installed factory, or the null back end.
std::unique_ptr<TDisplayBackEnd> CreateDisplayBackEnd();
