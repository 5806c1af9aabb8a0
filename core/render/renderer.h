#pragma once
// TRenderer: the one drawing interface of the engine. Windows, sprites, textures, text
// and particles draw only through it. It keeps the protocol of nested blocks (a frame or
// a render target, inside it one 2-D or 3-D block at a time), the clip-rectangle stack,
// the current texture, the frames-per-second measure and the statistics overlay, and
// forwards the rest to the display back end (display_back_end.h). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/app/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class TDisplayBackEnd;
class TTexture;
struct TSpriteQuad;
struct TVertexSet;

// The text of the statistics overlay. Text layout lives above the renderer, so it
// registers how overlay text is made (SetOverlayTextFactory): an empty 512 x 512 text
// block, flags 0, the default font at size 16, colour (1, 0, 0, 1). The text is markup
// with "<br>" and "<tab pos='150'>".
class TOverlayText {
 public:
  virtual ~TOverlayText() = default;
  virtual void SetText(const str& markup) = 0;
  // Draws the text into the rectangle (0, 0, 512, 512) at scale 1, line gap 0, alpha 1,
  // on the screen (no render target).
  virtual void Draw() = 0;
};
using TOverlayTextFactory = std::function<std::unique_ptr<TOverlayText>()>;

class TRenderer {
 public:
  // The frame ring behind the frames-per-second figure.
  static constexpr int kFrameRing = 15;

  // A renderer with a new back end from the installed factory (display_back_end.h). It is
  // the installed renderer (platform::Service<TRenderer>) until it is deleted; the runner's
  // engine makes and owns the program's one.
  TRenderer();
  ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  // The installed renderer. Without one, one is made on the first call and kept until
  // Destroy (code that runs without the engine, such as a test, draws on that one).
  static TRenderer* GetInstance();
  // True while a renderer is installed.
  static bool Exists();
  // Deletes the renderer GetInstance made, if any; an owned one stays with its owner.
  static void Destroy();

  // How the overlay's text is made; without a factory the overlay draws only its panel.
  static void SetOverlayTextFactory(TOverlayTextFactory factory);

  // Blocks.
  bool BeginDraw(bool wait);
  void EndDraw(bool present);
  bool BeginRenderTarget(const std::shared_ptr<TTexture>& texture, int mode);
  void EndRenderTarget();
  bool Begin2d();
  void End2d();
  bool Begin3d();
  void End3d();
  bool IsIn2d() const { return in2d_; }
  bool IsIn3d() const { return in3d_; }
  // In a frame or a render-target block.
  bool IsDrawing() const { return inDraw_ || inRenderTarget_; }

  // Ends a 2-D block only when its own Begin succeeded, and only once.
  class Begin2dScope {
   public:
    Begin2dScope() = default;
    ~Begin2dScope() { End(); }
    Begin2dScope(const Begin2dScope&) = delete;
    Begin2dScope& operator=(const Begin2dScope&) = delete;
    bool Begin();
    void End();

   private:
    bool begun_ = false;
  };

  // Drawing, forwarded only inside a 2-D or 3-D block.
  void DrawVertices(int primitive, const TVertexSet& vertices);
  void DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices, int indexCount);
  // Upright rectangles, each drawn as the two indexed triangles of its kind-2 quad
  // (vertex_set.h), without the caller building the vertices.
  void DrawSprites(const TSpriteQuad* sprites, int count);
  // Without a texture the rectangle is relative to the viewport and clipped to it; with
  // one it is in the texture's pixels.
  void FillRect(const TRect& rect, const TColor& color, const std::shared_ptr<TTexture>& texture);
  // A simple texture is never bound: it becomes no texture.
  void SetTexture(const std::shared_ptr<TTexture>& texture);
  std::shared_ptr<TTexture> GetTexture() const { return texture_; }
  void SetBlendMode(int mode);
  void SetCullMode(int mode);
  void SetFilteringMode(int mode);

  // Viewport (kept by the back end) and the clip stack.
  TRect GetViewport();
  void PushViewport(const TRect& rect);
  void PopViewport();
  // Pushes the rectangle as it is (not intersected with the previous top).
  void PushClipRect(const TRect& rect);
  // The bottom entry is never removed.
  void PopClipRect();
  // The top entry, or (0, 0, 0, 0) when the stack is empty.
  TRect GetClipRect() const;
  size_t GetClipDepth() const { return clipStack_.size(); }

  // Options and device facts.
  void SetRendererOption(const str& key, const str& value);
  str GetRendererOption(const str& key);
  bool IsSquareTexturesOnly();
  // Flips the statistics overlay; answers the state it had before.
  bool ToggleStatistics();
  bool IsStatisticsOn() const { return overlayOn_; }
  float GetFramesPerSecond() const { return framesPerSecond_; }

  // The display back end, for the services the application object forwards to it.
  TDisplayBackEnd* GetBackEnd() const { return backEnd_.get(); }

  // The overlay's text for the given figures (exposed for its format).
  static str FormatStatistics(float framesPerSecond, int sprites, int memory, int textureMemory, int maxMemory,
                              int maxTextureMemory);

 private:
  void MeasureFrame();
  void DrawStatistics();

  uint32_t frameIndex_ = 0;
  float framesPerSecond_ = 0.0f;
  uint32_t frameTimes_[kFrameRing] = {};
  bool overlayOn_ = false;
  std::unique_ptr<TOverlayText> overlayText_;
  std::shared_ptr<TTexture> texture_;
  std::vector<TRect> clipStack_;
  bool in2d_ = false;
  bool in3d_ = false;
  bool inDraw_ = false;
  bool inRenderTarget_ = false;
  std::unique_ptr<TDisplayBackEnd> backEnd_;
};
